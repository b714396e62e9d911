#!/usr/bin/env bash
# The main window's periphery as a new user meets it, driven from outside under a virtual
# X server: the first start shows the assistant and New is chosen in it; the toolbar's
# buttons (New, Save, Undo, Redo, Insert, Delete, Open); Tools > Options switches the
# icon set and the button style, new default volumes, the grid colours reset (the open
# recipes repaint) and auto-save every minute (MALTWRIGHT_MINUTE_MS shortens the minute):
# a changed recipe is saved with its undo history intact; Window > Tile Vertical with
# three recipes; F1 on the Hops tab opens the hops page (MALTWRIGHT_URL_FILE records
# what would go to the browser); Help > Contents; Help > About shows the version.
# Screenshots go to the build folder. Set-up as in e2e-reopen.sh.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${MW_BUILD_DIR:-$root/build}
shots=$build/e2e-shell
exe=$build/bin/Maltwright
limit=${E2E_WAIT:-30}
[ -x "$exe" ] && [ -f "$build/bin/Maltwright.db" ] && [ -f "$build/bin/help.db" ] ||
  { echo "FAIL: $exe, its database or its help is missing (build first)"; exit 1; }
for tool in Xvfb xdotool import; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed"; exit 1; }
done

tmp=$(mktemp -d)
mkdir -p "$tmp/app" "$tmp/home/Quellmoor" "$shots"
rm -f "$shots"/*.png
cp -r "$exe" "$build/bin/Maltwright.db" "$build/bin/help.db" "$build/bin/index_template.dat" \
  "$build/bin/OnlineHelp" "$tmp/app/"
state=$tmp/state.txt
urls=$tmp/urls.txt
xvfb_pid=""
app_pid=""
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  import -window root "$shots/failure.png" 2>/dev/null || true
  [ -f "$state" ] && sed 's/^/  state: /' "$state"
  [ -s "$tmp/app.log" ] && sed 's/^/  log: /' "$tmp/app.log"
  exit 1
}

# A first start (the assistant shows), normal document windows, and total rows painted
# red so that resetting the grid colours shows in the open recipes.
cat > "$tmp/home/Quellmoor/Maltwright.ini" <<'EOF'
[Settings]
MainLeft=0
MainTop=0
MainWidth=16500
MainHeight=12600
ChildState=0
GridTotalBg=255
EOF

disp=""
for d in $(seq 141 190); do
  if [ ! -e "/tmp/.X$d-lock" ] && [ ! -e "/tmp/.X11-unix/X$d" ]; then disp=$d; break; fi
done
[ -n "$disp" ] || fail "no free X display"
Xvfb ":$disp" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY=":$disp"

until_ok() {
  local seconds=$1 end
  shift
  end=$((SECONDS + seconds))
  until "$@"; do
    [ "$SECONDS" -lt "$end" ] || return 1
    [ -z "$app_pid" ] || kill -0 "$app_pid" 2>/dev/null || return 1
    sleep 0.1
  done
}
until_ok "$limit" xdotool getdisplaygeometry >/dev/null 2>&1 || fail "Xvfb did not start within ${limit}s"

value() { [ -f "$state" ] && sed -n "s/^$1=//p" "$state" | head -1; }
is() { [ "$(value "$1")" = "$2" ]; }
matches() { [[ "$(value "$1")" == $2 ]]; }
wait_for() {
  until_ok "$limit" is "$1" "$2" || fail "waited ${limit}s for $1=$2, have '$(value "$1")'"
}
wait_match() {
  until_ok "$limit" matches "$1" "$2" || fail "waited ${limit}s for $1 like '$2', have '$(value "$1")'"
}

main_window=""
find_main() {
  main_window=$(xdotool search --onlyvisible --name '^Maltwright$' 2>/dev/null | head -1 || true)
  [ -n "$main_window" ]
}
main_has_focus() {
  [ "$(xdotool getwindowfocus 2>/dev/null || true)" = "$main_window" ] && is active frmMain && return 0
  xdotool windowfocus "$main_window" 2>/dev/null || true
  return 1
}
focus_main() {
  until_ok "$limit" main_has_focus || fail "the main window did not get the focus within ${limit}s"
}
menu() {
  focus_main
  xdotool key "alt+$1"
  wait_for popup "$2"
  xdotool key "$3"
}
# click_at KEY [BUTTON]: click the centre of what the program reports under KEY.
click_at() {
  until_ok "$limit" matches "$1" "*,*" || fail "no position for $1 within ${limit}s"
  local at
  at=$(value "$1")
  # Two moves, so the window under the pointer sees it arrive.
  xdotool mousemove "${at%,*}" "$((${at#*,} + 1))" mousemove "${at%,*}" "${at#*,}" click "${2:-1}"
}
# type_into KEY TEXT: click a box of the modal window and replace its text.
type_into() {
  click_at "modal.at.$1"
  wait_for focus "$1"
  xdotool key ctrl+a
  xdotool type --delay 30 "$2"
  wait_for "modal.text.$1" "$2"
}
# The document window that is active, by its number in the report.
active_doc() {
  local i=0
  while [ -n "$(value "doc$i.title")" ]; do
    is "doc$i.active" 1 && { echo "$i"; return; }
    i=$((i + 1))
  done
}

QT_QPA_PLATFORM=xcb HOME=$tmp/home XDG_CONFIG_HOME=$tmp/home XDG_DATA_HOME=$tmp/data \
  MALTWRIGHT_SPLASH_MS=100 MALTWRIGHT_STATE_FILE=$state MALTWRIGHT_MINUTE_MS=1500 MALTWRIGHT_URL_FILE=$urls \
  "$tmp/app/Maltwright" >"$tmp/app.log" 2>&1 &
app_pid=$!

# ---- The assistant at the first start; New from it ----------------------------------------------
wait_for started 1
wait_for modal frmAssistant
wait_match modal.at.lblNew "*,*"
import -window root "$shots/1-assistant.png"
click_at modal.at.lblNew
wait_for modal ""
wait_for documents 1
until_ok "$limit" find_main || fail "no main window within ${limit}s"
focus_main

# ---- Toolbar --------------------------------------------------------------------------------------
wait_for tb.Save 0
wait_for tb.Save.tag SaveTransparent
click_at at.tbNew
wait_for documents 2
d=$(active_doc)
click_at "doc$d.at.txtTotalVol"
wait_for focus txtTotalVol
xdotool type --delay 30 "5 gal"
xdotool key Tab
wait_for "doc$d.TotalVol" "5 gal"
wait_for tb.Save 1
wait_for tb.Save.tag Save
wait_for tb.Undo 1
click_at at.tbUndo
wait_for "doc$d.TotalVol" ""
wait_for tb.Redo 1
click_at at.tbRedo
wait_for "doc$d.TotalVol" "5 gal"
click_at "doc$d.at.tab1"
wait_for "doc$d.tab" 1
rows=$(value "doc$d.grainRows")
wait_for tb.Insert 1
click_at at.tbInsert
wait_for "doc$d.grainRows" $((rows + 1))
wait_for tb.Delete 1
click_at at.tbDelete
wait_for "doc$d.grainRows" "$rows"
import -window root "$shots/2-toolbar.png"

name="E2E Toolbar Ale"
click_at at.tbSave   # an untitled recipe goes through Save As
wait_for modal frmOpenSave
wait_for focus txtName
xdotool key ctrl+a
xdotool type --delay 30 "$name"
wait_for focusText "$name"
xdotool key Return
wait_for modal ""
wait_for "doc$d.title" "$name"
wait_for "doc$d.changed" 0
wait_for tb.Open 1
click_at at.tbOpen
wait_for modal frmOpenSave
xdotool key Escape
wait_for modal ""
saved=$d

# ---- Tools > Options: look, defaults, grid colours, auto-save ------------------------------------------
focus_main
xdotool key F6
wait_for modal frmOptions
wait_for "doc0.totalBg" "#ff0000"
type_into txtBoilVol "6 gal"
type_into txtTotalVol "5.5 gal"
click_at modal.at.SSTab1.tab1
wait_match modal.at.chkAutoSave "*,*"
click_at modal.at.chkAutoSave
wait_for modal.checked.chkAutoSave 1
type_into txtSaveInc 1
click_at modal.at.SSTab1.tab2
wait_match modal.at.optIcons2 "*,*"
click_at modal.at.optIcons2
wait_for modal.checked.optIcons2 1
click_at modal.at.optButtons1
wait_for modal.checked.optButtons1 1
click_at modal.at.Frame7 3   # the Grid Colors pop-up: Reset
wait_for popup mnuPopup
xdotool key r
wait_for popup ""
import -window root "$shots/3-options.png"
click_at modal.at.cmdOK
wait_for modal ""
wait_for tb.iconSize 24
wait_for tb.flat 1
wait_for defaultBoilVol "6 gal"
wait_for autoSave 1
wait_for "doc0.totalBg" "#00ff00"   # the open recipes repaint
wait_for "doc$saved.totalBg" "#00ff00"
focus_main
xdotool key ctrl+n
wait_for documents 3
wait_for doc2.TotalVol "5.5 gal"      # a new recipe takes the new defaults
import -window root "$shots/4-after-options.png"

# ---- Auto-save: the titled recipe, changed, is saved at the next minute with its undo steps ---------------
menu w mnuWindow $((saved + 1))   # the Window menu's list: the saved recipe
wait_for "doc$saved.active" 1
click_at "doc$saved.at.tab0"
wait_for "doc$saved.tab" 0
click_at "doc$saved.at.txtTotalVol"
wait_for focus txtTotalVol
xdotool key ctrl+a
xdotool type --delay 30 "4 gal"
xdotool key Tab
wait_for "doc$saved.TotalVol" "4 gal"
wait_for "doc$saved.changed" 0      # auto-saved (the database is read at the end)
wait_for modal ""
focus_main
wait_for undo 1                      # the undo history is still there
import -window root "$shots/5-auto-saved.png"

# ---- F1 on the Hops tab ----------------------------------------------------------------------------------
d=$(active_doc)
click_at "doc$d.at.tab3"
wait_for "doc$d.tab" 3
focus_main
xdotool key shift+F1   # with a modifier F1 does nothing
xdotool key F1
until_ok "$limit" grep -q temp_index.html "$urls" 2>/dev/null || fail "F1 opened no page"
[ "$(wc -l <"$urls")" -eq 1 ] || fail "Shift+F1 opened a page too: $(cat "$urls")"
grep -q "recipe-hops.html" "$tmp/app/OnlineHelp/temp_index.html" || fail "F1 on the Hops tab did not show the hops page"

# ---- Window > Tile Vertical with three recipes ---------------------------------------------------------
menu w mnuWindow v
area=$(value frameArea)
until_ok "$limit" eval '[[ "$(value doc0.frame)" == 0,0,*,"${area#*,}" ]]' || fail "not tiled: $(value doc0.frame) in $area"
f0=$(value doc0.frame); f1=$(value doc1.frame); f2=$(value doc2.frame)
IFS=, read -r x0 _ w0 h0 <<<"$f0"
IFS=, read -r x1 y1 w1 h1 <<<"$f1"
IFS=, read -r x2 y2 w2 h2 <<<"$f2"
[ "$x1" -eq $((x0 + w0)) ] && [ "$x2" -eq $((x1 + w1)) ] && [ $((x2 + w2)) -eq "${area%,*}" ] &&
  [ "$y1" -eq 0 ] && [ "$y2" -eq 0 ] && [ "$h1" -eq "$h0" ] && [ "$h2" -eq "$h0" ] ||
  fail "recipes not side by side: $f0 / $f1 / $f2 in $area"
import -window root "$shots/6-tiled-vertically.png"

# ---- Help > Contents, Help > About ----------------------------------------------------------------------
menu h mnuHelp c
wait_for modal frmHelpContents
import -window root "$shots/7-help-contents.png"
xdotool key Escape
wait_for modal ""
menu h mnuHelp a
wait_for modal frmAbout
wait_for modal.text.lblVersion "Version 1.0.6"
import -window root "$shots/8-about.png"
xdotool key Return
wait_for modal ""

# ---- Exit; the auto-saved recipe is in the user's database ---------------------------------------------------
menu f mnuFile x
until_ok "$limit" eval '! kill -0 "$app_pid" 2>/dev/null' || fail "Maltwright did not end within ${limit}s of File > Exit"
code=0
wait "$app_pid" || code=$?
app_pid=""
[ "$code" -eq 0 ] || fail "Maltwright ended with code $code"
grep -q '^DoAutoSave=True$' "$tmp/home/Quellmoor/Maltwright.ini" || fail "auto-save setting not stored"
grep -q '^IconStyle=2$' "$tmp/home/Quellmoor/Maltwright.ini" || fail "icon style not stored"
if command -v sqlite3 >/dev/null; then
  tv=$(sqlite3 "$tmp/data/Quellmoor/Maltwright/Maltwright.db" "SELECT TV FROM RECIPES WHERE NAME = '$name'")
  [ "$tv" = "4 gal" ] || fail "the auto-saved recipe holds '$tv'"
fi

echo "e2e-shell: passed"
echo "screenshots: $shots"
