#!/usr/bin/env bash
# The ingredient database, driven from outside under a virtual X server as a new user
# would: in a new recipe, double-click a grain name cell and choose "Light Munich Malt"
# (the shipped grains have no plain "Munich Malt"; the row fills, OG changes); "..."
# beside the style box, browse a style folder, choose a style (its ranges appear). Tools > Database Setup: every category, sorting by a header,
# deleting a hop after the question; a new grain "Test Munich" with a new grain type, PPG
# 37 and colour 9; a hop's alpha acids edited to 6.5; a new yeast at "20 C"; a new style
# in a style folder; stepping through the hops with the navigator; an editor closed by
# its close box storing nothing. Then "Test Munich" in the recipe. The database is checked
# with the sqlite3 shell afterwards. Screenshots go to the build folder.
# The program reports what it shows to MALTWRIGHT_STATE_FILE (the modal dialog in front
# under "dlg."); settings and the user's database live in a temporary HOME, and the
# program runs from a temporary copy. Every wait is bounded by E2E_WAIT seconds.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${MW_BUILD_DIR:-$root/build}
shots=$build/e2e-ingredients
exe=$build/bin/Maltwright
limit=${E2E_WAIT:-30}
[ -x "$exe" ] && [ -f "$build/bin/Maltwright.db" ] || { echo "FAIL: $exe or its database is missing (build first)"; exit 1; }
for tool in Xvfb xdotool import sqlite3 cc; do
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
  [ -f "$state" ] && grep -v '\.at' "$state" | grep -v '\.row[0-9]' | sed 's/^/  state: /'
  [ -s "$tmp/app.log" ] && sed 's/^/  log: /' "$tmp/app.log"
  exit 1
}

# A window's close box, as a window manager reports a click on it: WM_DELETE_WINDOW.
cat > "$tmp/closebox.c" <<'EOF'
#include <X11/Xlib.h>
#include <stdlib.h>
int main(int argc, char **argv)
{
    Display *d = XOpenDisplay(NULL);
    if (!d || argc < 2)
        return 1;
    XEvent e = {0};
    e.xclient.type = ClientMessage;
    e.xclient.window = (Window)strtoul(argv[1], NULL, 0);
    e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = (long)XInternAtom(d, "WM_DELETE_WINDOW", False);
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, e.xclient.window, False, NoEventMask, &e);
    XCloseDisplay(d);
    return 0;
}
EOF
cc -o "$tmp/closebox" "$tmp/closebox.c" -lX11 || fail "cannot build the close-box helper"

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
for d in $(seq 141 190); do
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
    [ -z "$app_pid" ] || kill -0 "$app_pid" 2>/dev/null || return 1
    sleep 0.1
  done
}
until_ok "$limit" xdotool getdisplaygeometry >/dev/null 2>&1 || fail "Xvfb did not start within ${limit}s"

# value KEY: the value the program last reported for KEY (KEY taken literally).
value() { [ -f "$state" ] && awk -v k="$1=" 'index($0, k) == 1 { print substr($0, length(k) + 1); exit }' "$state"; }
is() { [ "$(value "$1")" = "$2" ]; }
isnt() { [ "$(value "$1")" != "$2" ]; }
matches() { [[ "$(value "$1")" == $2 ]]; }
wait_for() {
  until_ok "$limit" is "$1" "$2" || fail "waited ${limit}s for $1=$2, have '$(value "$1")'"
}
wait_match() {
  until_ok "$limit" matches "$1" "$2" || fail "waited ${limit}s for $1 like '$2', have '$(value "$1")'"
}
wait_change() {
  until_ok "$limit" isnt "$1" "$2" || fail "waited ${limit}s for $1 to change from '$2'"
}
# row_of LIST TEXT: the number of the row of a dialog list that shows TEXT.
row_of() {
  awk -v p="dlg.$1.row" -v t="$2" 'index($0, p) == 1 { s = substr($0, length(p) + 1); n = index(s, "=");
    if (substr(s, n + 1) == t) { print substr(s, 1, n - 1); exit } }' "$state"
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
click_at() {
  until_ok "$limit" matches "$1" "*,*" || fail "no position for $1 within ${limit}s"
  local at
  at=$(value "$1")
  xdotool mousemove "${at%,*}" "${at#*,}" click 1
}
double_click_at() {
  until_ok "$limit" matches "$1" "*,*" || fail "no position for $1 within ${limit}s"
  local at
  at=$(value "$1")
  xdotool mousemove "${at%,*}" "${at#*,}" click --repeat 2 --delay 80 1
}
# A modal window in front, active and holding the keys. Without a window manager nobody
# gives the focus back to a window when the one above it closes: ask for it by its title.
dialog_has_focus() {
  is active "$1" && return 0
  local w
  w=$(xdotool search --onlyvisible --name "^$(value dlg.title)\$" 2>/dev/null | head -1 || true)
  [ -n "$w" ] && xdotool windowfocus "$w" 2>/dev/null || true
  return 1
}
wait_modal() {
  wait_for modal "$1"
  until_ok "$limit" dialog_has_focus "$1" || fail "$1 did not get the focus within ${limit}s"
}
# type_in_cell GRID ROW_COL TEXT: click a grid cell of the dialog, type, Return.
type_in_cell() {
  click_at "dlg.$1.at.$2"
  xdotool type --delay 30 "$3"
  wait_for "dlg.$1.editing" 1
  xdotool key Return
  wait_for "dlg.$1.editing" 0
  wait_for "dlg.$1.$2" "$3"
}
# category INDEX NAME: the set-up window's category list, as the user picks from it.
category() {
  click_at dlg.at.Combo1
  wait_for dlg.popup QComboBoxPrivateContainer
  xdotool key Home
  for ((i = 0; i < $1; ++i)); do xdotool key Down; done
  xdotool key Return
  wait_for dlg.popup ""
  wait_for dlg.Combo1 "$2"
}
# pick_row TEXT: in the dialog's list (lvItems), type TEXT as the user does to find a row.
pick_row() {
  if ! is focus lvItems; then
    local row
    row=$(row_of lvItems "$(value dlg.lvItems.current)")
    [ -n "$row" ] || row=0
    click_at "dlg.lvItems.at$row"
    wait_for focus lvItems
  fi
  xdotool type --delay 40 "$1"
  wait_for dlg.lvItems.current "$1"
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

start_app

# ---- A recipe: one grain row with an amount, so OG shows -------------------------------------
xdotool key ctrl+n
wait_for documents 1
click_at doc0.at.txtTotalVol
wait_for focus txtTotalVol
xdotool type --delay 30 "5 gal"
wait_for focusText "5 gal"
xdotool key Tab
wait_for doc0.TotalVol "5 gal"
click_at doc0.at.tab1
wait_for doc0.tab 1
menu e mnuEdit i
wait_match doc0.grain2 "Total|*"
click_at doc0.at.grain1_0
wait_for doc0.grainCurrent "1,0"
xdotool type --delay 30 "2-Row Pale Malt"
wait_for doc0.grainEditText "2-Row Pale Malt"
xdotool key Return
wait_for doc0.grainEditing 0
click_at doc0.at.grain1_1
wait_for doc0.grainCurrent "1,1"
xdotool type --delay 30 "8 lb"
wait_for doc0.grainEditText "8 lb"
xdotool key Return
wait_match doc0.grain1 "2-Row Pale Malt|8 lb|*"
wait_match doc0.OG "1.0[0-9][0-9]"
og=$(value doc0.OG)

# ---- Double-click the grain's name: the chooser, "Light Munich Malt" ---------------------------
double_click_at doc0.at.grain1_0
wait_modal frmLvShow
wait_for dlg.title "Select Grain"
wait_for dlg.lvItems.current "2-Row Pale Malt"
import -window root "$shots/01-grain-chooser.png"
pick_row "Light Munich Malt"
xdotool key Return
wait_for modal ""
wait_match doc0.grain1 "Light Munich Malt|8 lb|*"
wait_change doc0.OG "$og"
focus_main
import -window root "$shots/02-munich-chosen.png"
echo "grain: $(value doc0.grain1), OG $og -> $(value doc0.OG)"

# ---- "..." beside the style box: a style folder, a style, its ranges ------------------------------
click_at doc0.at.tab0
wait_for doc0.tab 0
click_at doc0.at.cmdBrowseStyles
wait_modal frmLvShow
wait_for dlg.title "Select Style"
folder_key="G:8"   # British Bitters and Pale Ales
click_at "dlg.treeFolders.at.$folder_key"
wait_for dlg.treeFolders.current "British Bitters and Pale Ales"
wait_for dlg.lvItems.row0 "Best Bitter"
pick_row "Best Bitter"
import -window root "$shots/03-style-chooser.png"
xdotool key Return
wait_for modal ""
wait_for doc0.style "Best Bitter"
wait_for doc0.styleOG "1.040 - 1.048"
focus_main
import -window root "$shots/04-style-chosen.png"
styles_before=$(value doc0.styles)

# ---- Tools > Database Setup: every category ------------------------------------------------------
menu t mnuTools d
wait_modal frmDBSetup
wait_for dlg.title "Database Setup"
wait_for dlg.Combo1 Styles
categories=("Styles" "Grains" "Extracts" "Hops" "Yeasts" "Priming Sugars" "Water Profiles" "Treatment Salts")
first_columns=("Style Name" "Grain Name" "Extract Name" "Hop Variety Name" "Yeast Name" "Priming Sugar Name"
               "Water Profile Name" "Treatment Salt Name")
for i in "${!categories[@]}"; do
  category "$i" "${categories[$i]}"
  until_ok "$limit" eval '[ "$(value dlg.lvItems.rows)" -gt 0 ]' || fail "no ${categories[$i]} listed"
  echo "category ${categories[$i]}: $(value dlg.lvItems.rows) rows"
done
import -window root "$shots/05-setup-salts.png"

# ---- Sorting by a header, and deleting a hop after the question ---------------------------------------
category 3 Hops
hops=$(value dlg.lvItems.rows)
first=$(value dlg.lvItems.row0)
last=$(value "dlg.lvItems.row$((hops - 1))")
click_at dlg.lvItems.at.header0          # the sort column already: the order turns round
wait_for dlg.lvItems.row0 "$last"
import -window root "$shots/06-hops-sorted-descending.png"
sleep 0.5                                 # a second click, not a double-click
click_at dlg.lvItems.at.header0
wait_for dlg.lvItems.row0 "$first"
click_at dlg.lvItems.at0
wait_for dlg.lvItems.current "$first"
wait_for focus lvItems
xdotool key Delete
wait_for dlg.class QMessageBox
wait_for dlg.text "Are you sure you want to delete the hop variety '$first'?"
deleted_hop=$first
import -window root "$shots/07-delete-question.png"
xdotool key Return                        # Yes is the default answer
wait_modal frmDBSetup
wait_for dlg.lvItems.rows $((hops - 1))
[ "$(row_of lvItems "$first")" = "" ] || fail "$first is still listed"

# ---- A new grain "Test Munich" with a new grain type, PPG 37, colour 9 ----------------------------
category 1 Grains
click_at dlg.at.cmdNew
wait_modal frmGrain
wait_for focus Text1
xdotool type --delay 30 "Test Munich"
wait_for dlg.Text1 "Test Munich"
xdotool key Tab
wait_for focus Combo1
xdotool key ctrl+a
xdotool type --delay 30 "E2E Kilned Malts"
wait_for dlg.Combo1 "E2E Kilned Malts"
type_in_cell gridInfo 1_1 37
type_in_cell gridInfo 2_1 9
import -window root "$shots/08-new-grain.png"
click_at dlg.at.cmdOK
wait_modal frmDBSetup
wait_for dlg.lvItems.current "Test Munich"

# ---- A hop's alpha acids to 6.5 -------------------------------------------------------------------
hop=Cascade
category 3 Hops
pick_row "$hop"
xdotool key Return                        # Edit is the default button
wait_modal frmHop
wait_for dlg.Text1 "$hop"
type_in_cell gridInfo 1_1 6.5
click_at dlg.at.cmdOK
wait_modal frmDBSetup

# ---- A new yeast at "20 C" ---------------------------------------------------------------------------
category 4 Yeasts
click_at dlg.at.cmdNew
wait_modal frmYeast
wait_for focus Text1
xdotool type --delay 30 "E2E Yeast"
wait_for dlg.Text1 "E2E Yeast"
type_in_cell gridInfo 2_1 "20 C"
click_at dlg.at.cmdOK
wait_modal frmDBSetup
wait_for dlg.lvItems.current "E2E Yeast"

# ---- A new style in a style folder ---------------------------------------------------------------------
category 0 Styles
click_at dlg.at.cmdNew
wait_modal frmStyle
wait_for focus Text1
xdotool type --delay 30 "E2E Session Bitter"
wait_for dlg.Text1 "E2E Session Bitter"
wait_for dlg.Combo1 Ale
click_at "dlg.treeFolders.at.$folder_key"
wait_for dlg.lblFolderName "British Bitters and Pale Ales"
type_in_cell gridInfo 1_1 1.034
import -window root "$shots/09-new-style.png"
click_at dlg.at.cmdOK
wait_modal frmDBSetup
wait_for dlg.lvItems.current "E2E Session Bitter"

# ---- Stepping through the hops with the navigator ------------------------------------------------------
category 3 Hops
second=$(value dlg.lvItems.row1)
third=$(value dlg.lvItems.row2)
first=$(value dlg.lvItems.row0)
click_at dlg.lvItems.at0
wait_for dlg.lvItems.current "$first"
xdotool key Return
wait_modal frmHop
wait_for dlg.Text1 "$first"
click_at dlg.at.cmdNext
wait_for dlg.Text1 "$second"
click_at dlg.at.cmdNext
wait_for dlg.Text1 "$third"
import -window root "$shots/10-navigator.png"
click_at dlg.at.cmdPrev
wait_for dlg.Text1 "$second"
xdotool key Escape
wait_modal frmDBSetup

# ---- An editor closed by its close box stores nothing ------------------------------------------------
pick_row "$hop"
xdotool key Return
wait_modal frmHop
wait_for dlg.Text1 "$hop"
wait_for dlg.gridInfo.1_1 6.5
type_in_cell gridInfo 1_1 9.9
hop_window=$(xdotool search --onlyvisible --name '^Hop Details$' | head -1)
[ -n "$hop_window" ] || fail "no Hop Details window"
"$tmp/closebox" "$hop_window"
wait_modal frmDBSetup
xdotool key Escape
wait_for modal ""
wait_for doc0.styles $((styles_before + 1))   # the style list follows the set-up window

# ---- "Test Munich" in the recipe ------------------------------------------------------------------------
focus_main
click_at doc0.at.tab1
wait_for doc0.tab 1
menu e mnuEdit i
wait_match doc0.grain3 "Total|*"
new_row=1                                  # the new row stands where the current one was
matches doc0.grain1 "|*" || new_row=2
og=$(value doc0.OG)
click_at "doc0.at.grain${new_row}_0"
wait_for doc0.grainCurrent "$new_row,0"
xdotool type --delay 30 "Test Munich"
wait_for doc0.grainEditText "Test Munich"
xdotool key Return
wait_for doc0.grainEditing 0
wait_match "doc0.grain$new_row" "Test Munich||37|*|9|*"
click_at "doc0.at.grain${new_row}_1"
wait_for doc0.grainCurrent "$new_row,1"
xdotool type --delay 30 "1 lb"
xdotool key Return
wait_match "doc0.grain$new_row" "Test Munich|1 lb|37|*|9|*"
wait_change doc0.OG "$og"
import -window root "$shots/11-test-munich-in-recipe.png"
echo "Test Munich: $(value "doc0.grain$new_row"), OG $og -> $(value doc0.OG)"

# ---- Leave without saving the recipe; check what was stored ----------------------------------------------
menu f mnuFile c
wait_for dlg.class QMessageBox
xdotool key n
until_ok "$limit" is documents 0 || fail "the recipe window did not close"
menu f mnuFile x
until_ok "$limit" eval '! kill -0 "$app_pid" 2>/dev/null' || fail "Maltwright did not end within ${limit}s of File > Exit"
code=0
wait "$app_pid" || code=$?
app_pid=""
[ "$code" -eq 0 ] || fail "Maltwright ended with code $code"

db=$tmp/data/Quellmoor/Maltwright/Maltwright.db
q() { sqlite3 "$db" "$1"; }
check() { [ "$(q "$1")" = "$2" ] || fail "database: $1 gives '$(q "$1")', not '$2'"; }
check "SELECT COUNT(*) FROM HOPS WHERE NAME = '$deleted_hop'" 0
check "SELECT T.NAME || '|' || G.PPG_LO || '|' || G.PPG_HI || '|' || G.COLOR_LO || '|' || G.COLOR_HI || '|' || G.GRAIN
       FROM GRAINS G JOIN GRAIN_TYPES T ON T.ID = G.GRAIN_TYPE WHERE G.NAME = 'Test Munich'" "E2E Kilned Malts|37.0|37.0|9.0|9.0|1"
check "SELECT AA_LO FROM HOPS WHERE NAME = '$hop'" 6.5
check "SELECT TEMP_LO || '|' || TEMP_HI FROM YEAST WHERE NAME = 'E2E Yeast'" "68.0|68.0"
check "SELECT FOLDER_ID || '|' || TYPE || '|' || OG_LO || '|' || IFNULL(OG_HI, 'NULL') FROM STYLES WHERE NAME = 'E2E Session Bitter'" \
      "8|0|1.034|NULL"
check "SELECT COUNT(*) FROM RECIPES" 0

echo "e2e-ingredients: passed"
echo "screenshots: $shots"
