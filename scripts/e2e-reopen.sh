#!/usr/bin/env bash
# Start to reopen, driven from outside under a virtual X server: start Maltwright, File >
# New, fill a field and a grain row (name and amount, so OG appears), File > Save As with
# a name, Exit; start again, open the recipe through File > Open and through the recent
# list, and check that its figures (OG included) came back. Screenshots go to the build folder.
# Between the runs the database beside the program (the template) is replaced, as a
# rebuild does: the recipe lives in the user's own database and must survive that.
# The program reports what it shows to MALTWRIGHT_STATE_FILE; settings and the user's
# database live in a temporary HOME, and the program runs from a temporary copy.
# Every step waits for the program to report its effect, each wait bounded by
# E2E_WAIT seconds (default 30, room for a slow, loaded machine).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${MW_BUILD_DIR:-$root/build}
shots=$build/e2e-reopen
exe=$build/bin/Maltwright
limit=${E2E_WAIT:-30}
[ -x "$exe" ] && [ -f "$build/bin/Maltwright.db" ] || { echo "FAIL: $exe or its database is missing (build first)"; exit 1; }
for tool in Xvfb xdotool import; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed"; exit 1; }
done

tmp=$(mktemp -d)
mkdir -p "$tmp/app" "$tmp/home/Quellmoor" "$shots"
rm -f "$shots"/*.png
cp "$exe" "$build/bin/Maltwright.db" "$tmp/app/"
state=$tmp/state.txt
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

# A window big enough for the document; documents open maximised; no assistant.
cat > "$tmp/home/Quellmoor/Maltwright.ini" <<'EOF'
[Settings]
MainLeft=0
MainTop=0
MainWidth=15000
MainHeight=12000
ChildState=2
ShowAssistantAtStartup=False
EOF

# A free display.
disp=""
for d in $(seq 91 140); do
  if [ ! -e "/tmp/.X$d-lock" ] && [ ! -e "/tmp/.X11-unix/X$d" ]; then disp=$d; break; fi
done
[ -n "$disp" ] || fail "no free X display"
Xvfb ":$disp" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY=":$disp"

# until_ok SECONDS COMMAND...: run COMMAND every 0.1 s until it succeeds; false after SECONDS.
until_ok() {
  local seconds=$1 end
  shift
  end=$((SECONDS + seconds))
  until "$@"; do
    [ "$SECONDS" -lt "$end" ] || return 1
    # No point waiting for a program that has ended.
    [ -z "$app_pid" ] || kill -0 "$app_pid" 2>/dev/null || return 1
    sleep 0.1
  done
}
until_ok "$limit" xdotool getdisplaygeometry >/dev/null 2>&1 || fail "Xvfb did not start within ${limit}s"

# value KEY: the value the program last reported for KEY.
value() { [ -f "$state" ] && sed -n "s/^$1=//p" "$state" | head -1; }
is() { [ "$(value "$1")" = "$2" ]; }
matches() { [[ "$(value "$1")" == $2 ]]; }
# wait_for KEY VALUE: until the program reports exactly VALUE for KEY.
wait_for() {
  until_ok "$limit" is "$1" "$2" || fail "waited ${limit}s for $1=$2, have '$(value "$1")'"
}
# wait_match KEY PATTERN: until the value matches the glob PATTERN.
wait_match() {
  until_ok "$limit" matches "$1" "$2" || fail "waited ${limit}s for $1 like '$2', have '$(value "$1")'"
}

main_window=""
find_main() {
  main_window=$(xdotool search --onlyvisible --name '^Maltwright$' 2>/dev/null | head -1 || true)
  [ -n "$main_window" ]
}

start_app() {
  rm -f "$state"
  QT_QPA_PLATFORM=xcb HOME=$tmp/home XDG_CONFIG_HOME=$tmp/home XDG_DATA_HOME=$tmp/data \
    MALTWRIGHT_SPLASH_MS=100 MALTWRIGHT_STATE_FILE=$state \
    "$tmp/app/Maltwright" >"$tmp/app.log" 2>&1 &
  app_pid=$!
  wait_for started 1
  until_ok "$limit" find_main || fail "no main window within ${limit}s"
  focus_main
}

# Without a window manager nobody gives the focus back when a dialog closes: ask for it
# until X and the program agree that the main window has it.
main_has_focus() {
  [ "$(xdotool getwindowfocus 2>/dev/null || true)" = "$main_window" ] && is active frmMain && return 0
  xdotool windowfocus "$main_window" 2>/dev/null || true
  return 1
}
focus_main() {
  until_ok "$limit" main_has_focus || fail "the main window did not get the focus within ${limit}s"
}

# menu LETTER MENU ITEM: open a menu of the main window with Alt+LETTER, wait until it
# shows, then choose the entry with the key ITEM.
menu() {
  focus_main
  xdotool key "alt+$1"
  wait_for popup "$2"
  xdotool key "$3"
}

# click_at KEY: click the centre of what the program reports under KEY.
click_at() {
  until_ok "$limit" matches "$1" "*,*" || fail "no position for $1 within ${limit}s"
  local at
  at=$(value "$1")
  xdotool mousemove "${at%,*}" "${at#*,}" click 1
}

quit_app() {
  menu f mnuFile x
  until_ok "$limit" eval '! kill -0 "$app_pid" 2>/dev/null' || fail "Maltwright did not end within ${limit}s of File > Exit"
  local code=0
  wait "$app_pid" || code=$?
  app_pid=""
  [ "$code" -eq 0 ] || fail "Maltwright ended with code $code"
}

name="E2E Pale Ale"

# ---- First run: new recipe, figures, save under a name ------------------------------------------
start_app
import -window root "$shots/1-started.png"
xdotool key ctrl+n
wait_for documents 1
wait_for doc0.title "Untitled 1"

# Total Volume on the General page.
click_at doc0.at.txtTotalVol
wait_for focus txtTotalVol
xdotool type --delay 30 "5 gal"
wait_for focusText "5 gal"
xdotool key Tab
wait_for doc0.TotalVol "5 gal"

# A grain row: Malts & Grains page, Edit > Insert Row, then name and amount typed into
# the cells as a brewer would (a click on the cell, the text, Return).
click_at doc0.at.tab1
wait_for doc0.tab 1
rows=$(value doc0.grainRows)
menu e mnuEdit i
wait_for doc0.grainRows $((rows + 1))
wait_match doc0.grain2 "Total|*"   # the new row is above the total row

click_at doc0.at.grain1_0
wait_for doc0.grainCurrent "1,0"
wait_for focus gridGrain
xdotool type --delay 30 "2-Row Pale Malt"
wait_for doc0.grainEditing 1
wait_for doc0.grainEditText "2-Row Pale Malt"
xdotool key Return
wait_for doc0.grainEditing 0
wait_match doc0.grain1 "2-Row Pale Malt|*"

click_at doc0.at.grain1_1
wait_for doc0.grainCurrent "1,1"
xdotool type --delay 30 "8 lb"
wait_for doc0.grainEditText "8 lb"
xdotool key Return
wait_for doc0.grainEditing 0
wait_match doc0.grain1 "2-Row Pale Malt|8*"
wait_match doc0.OG "1.0[0-9][0-9]"
og=$(value doc0.OG)
import -window root "$shots/2-edited.png"

# The open/save dialog: wait for it, then type the recipe name into its name box.
type_name_in_dialog() {
  wait_for modal frmOpenSave
  wait_for active frmOpenSave
  wait_for focus txtName
  xdotool key ctrl+a
  xdotool type --delay 30 "$name"
  wait_for focusText "$name"
}

menu f mnuFile a   # File > Save As
type_name_in_dialog
import -window root "$shots/3-save-as-dialog.png"
xdotool key Return
wait_for modal ""
wait_for doc0.title "$name"
wait_for doc0.changed 0
wait_for mru0 "$name"
focus_main
import -window root "$shots/4-saved.png"
quit_app
grep -q "^File0=$name\$" "$tmp/home/Quellmoor/Maltwright.ini" || fail "recent list not stored at exit"

# The recipe went into the user's database; the template beside the program is untouched.
userdb=$tmp/data/Quellmoor/Maltwright/Maltwright.db
[ -f "$userdb" ] || fail "no user database at $userdb"
cmp -s "$build/bin/Maltwright.db" "$tmp/app/Maltwright.db" || fail "the template beside the program was changed"
# The standard shell reads and queries it, when it is installed.
if command -v sqlite3 >/dev/null; then
  out=$(sqlite3 "$userdb" "SELECT count(*) FROM YEAST; SELECT NAME FROM STYLES ORDER BY NAME LIMIT 3; SELECT NAME FROM RECIPES") \
    || fail "the sqlite3 shell cannot query the user database"
  grep -qx "$name" <<<"$out" || fail "the sqlite3 shell does not list the saved recipe"
fi
# A rebuild replaces the template.
rm -f "$tmp/app/Maltwright.db"
cp "$build/bin/Maltwright.db" "$tmp/app/"

# ---- Second run: File > Open, then the recent list -----------------------------------------------
start_app
wait_for mru0 "$name"
xdotool key ctrl+o
type_name_in_dialog
xdotool key Return
wait_for modal ""
wait_for documents 1
wait_for doc0.title "$name"
wait_for doc0.TotalVol "5 gal"
wait_for doc0.OG "$og"
wait_match doc0.grain1 "2-Row Pale Malt|8*"
focus_main
import -window root "$shots/5-opened.png"

menu f mnuFile c   # File > Close
wait_for documents 0
menu f mnuFile 1   # the first recent recipe
wait_for documents 1
wait_for doc0.title "$name"
wait_for doc0.TotalVol "5 gal"
wait_for doc0.OG "$og"
wait_match doc0.grain1 "2-Row Pale Malt|8*"
import -window root "$shots/6-reopened-from-recent.png"
quit_app

echo "e2e-reopen: passed (OG $og)"
echo "screenshots: $shots"
