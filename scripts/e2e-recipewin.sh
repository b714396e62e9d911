#!/usr/bin/env bash
# The recipe window as a new brewer uses it, driven from outside under a virtual X server:
# four grain rows copied with Ctrl+C and pasted into a second recipe with Ctrl+V (the
# gravity follows, one Undo takes the paste back); a 3 x 2 block with line-feed line ends
# pasted from the system clipboard into the hop grid; Cut from a grid's right-button menu;
# water profiles and a salt, then Calculate Treatment; kegging at "12 psi" and back to
# bottling; a "Pitched Yeast" log row that sets the finished gravity and the alcohol; a
# date picked in the calendar. Screenshots go to the build folder.
# The program reports what it shows to MALTWRIGHT_STATE_FILE; settings and the user's
# database live in a temporary HOME, and the program runs from a temporary copy.
# Every step waits for the program to report its effect, each wait bounded by
# E2E_WAIT seconds (default 30, room for a slow, loaded machine).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${MW_BUILD_DIR:-$root/build}
shots=$build/e2e-recipewin
exe=$build/bin/Maltwright
limit=${E2E_WAIT:-30}
[ -x "$exe" ] && [ -f "$build/bin/Maltwright.db" ] || { echo "FAIL: $exe or its database is missing (build first)"; exit 1; }
for tool in Xvfb xdotool xclip import; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed"; exit 1; }
done

tmp=$(mktemp -d)
mkdir -p "$tmp/app" "$tmp/home/Quellmoor" "$shots"
rm -f "$shots"/*.png
cp "$exe" "$build/bin/Maltwright.db" "$tmp/app/"
state=$tmp/state.txt
xvfb_pid=""
app_pid=""
clip_pid=""
cleanup() {
  [ -n "$clip_pid" ] && kill "$clip_pid" 2>/dev/null || true
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  import -window root "$shots/failure.png" 2>/dev/null || true
  [ -f "$state" ] && grep -v '\.at\.' "$state" | sed 's/^/  state: /'
  [ -s "$tmp/app.log" ] && sed 's/^/  log: /' "$tmp/app.log"
  exit 1
}

# A window big enough for the document; documents open maximised; no assistant.
cat > "$tmp/home/Quellmoor/Maltwright.ini" <<'EOF'
[Settings]
MainLeft=0
MainTop=0
MainWidth=18000
MainHeight=14000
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
differs() { local v; v=$(value "$1"); [ -n "$v" ] && [ "$v" != "$2" ]; }
# wait_for KEY VALUE: until the program reports exactly VALUE for KEY.
wait_for() {
  until_ok "$limit" is "$1" "$2" || fail "waited ${limit}s for $1=$2, have '$(value "$1")'"
}
# wait_match KEY PATTERN: until the value matches the glob PATTERN.
wait_match() {
  until_ok "$limit" matches "$1" "$2" || fail "waited ${limit}s for $1 like '$2', have '$(value "$1")'"
}
# wait_change KEY OLD: until the value is set and no longer OLD.
wait_change() {
  until_ok "$limit" differs "$1" "$2" || fail "waited ${limit}s for $1 to change from '$2'"
}

main_window=""
find_main() {
  main_window=$(xdotool search --onlyvisible --name '^Maltwright$' 2>/dev/null | head -1 || true)
  [ -n "$main_window" ]
}

# Without a window manager nobody gives the focus back when a pop-up closes: ask for it
# until X and the program agree that the main window has it.
main_has_focus() {
  [ "$(xdotool getwindowfocus 2>/dev/null || true)" = "$main_window" ] && is active frmMain && return 0
  xdotool windowfocus "$main_window" 2>/dev/null || true
  return 1
}
focus_main() {
  until_ok "$limit" main_has_focus || fail "the main window did not get the focus within ${limit}s"
}

# click_at KEY [BUTTON]: click the centre of what the program reports under KEY.
click_at() {
  until_ok "$limit" matches "$1" "*,*" || fail "no position for $1 within ${limit}s"
  local at
  at=$(value "$1")
  xdotool mousemove "${at%,*}" "${at#*,}" click "${2:-1}"
}

# type_cell DOC GRID ROW COL TEXT: a click on the cell, the text typed, Return.
type_cell() {
  click_at "$1.at.$2$3_$4"
  wait_for "$1.$2Current" "$3,$4"
  xdotool type --delay 20 "$5"
  xdotool key Return
  wait_for "$1.$2Editing" 0
}

# type_field DOC KEY TEXT: a click on a field, the text typed, Tab to take it over.
type_field() {
  click_at "$1.at.txt$2"
  wait_for focus "txt$2"
  xdotool key ctrl+a
  xdotool type --delay 20 "$3"
  wait_for focusText "$3"
  xdotool key Tab
  wait_for "$1.$2" "$3"
}

# page DOC TAB: show a tab page of the document.
page() {
  click_at "$1.at.tab$2"
  wait_for "$1.tab" "$2"
}

# insert_rows DOC KEY COUNT: Ctrl++ COUNT times on the page's grid, whose rows KEY reports.
insert_rows() {
  local rows
  rows=$(value "$1.$2")
  for _ in $(seq "$3"); do xdotool key ctrl+equal; done
  wait_for "$1.$2" $((rows + $3))
}

# The system clipboard, as another program leaves it (xclip serves it in the background).
set_clipboard() {
  [ -n "$clip_pid" ] && kill "$clip_pid" 2>/dev/null || true
  printf "$1" >"$tmp/clip.txt"
  xclip -quiet -selection clipboard -i "$tmp/clip.txt" >/dev/null 2>&1 &
  clip_pid=$!
  until_ok "$limit" eval 'xclip -o -selection clipboard 2>/dev/null | cmp -s - "$tmp/clip.txt"' \
    || fail "the clipboard did not take the text"
}

QT_QPA_PLATFORM=xcb HOME=$tmp/home XDG_CONFIG_HOME=$tmp/home XDG_DATA_HOME=$tmp/data \
  MALTWRIGHT_SPLASH_MS=100 MALTWRIGHT_STATE_FILE=$state \
  "$tmp/app/Maltwright" >"$tmp/app.log" 2>&1 &
app_pid=$!
wait_for started 1
until_ok "$limit" find_main || fail "no main window within ${limit}s"
focus_main
import -window root "$shots/1-started.png"

# ---- Four grain rows typed into a first recipe, copied with Ctrl+C ------------------------
xdotool key ctrl+n
wait_for documents 1
type_field doc0 TotalVol "5 gal"
page doc0 1
insert_rows doc0 grainRows 4
grains=("2-Row Pale Malt" "Caramel Malt 60L" "Light Munich Malt" "Chocolate Malt")
amounts=("8 lb" "1 lb" "2 lb" "4 oz")
for i in 0 1 2 3; do
  r=$((i + 1))
  click_at "doc0.at.grain${r}_0"
  wait_for doc0.grainCurrent "$r,0"
  xdotool type --delay 20 "${grains[$i]}"
  xdotool key Return
  wait_match "doc0.grain$r" "${grains[$i]}|*"
  # The current cell stays where the edit was; the next column is one key away.
  wait_for doc0.grainCurrent "$r,0"
  xdotool key Right
  wait_for doc0.grainCurrent "$r,1"
  xdotool type --delay 20 "${amounts[$i]}"
  xdotool key Return
  wait_match "doc0.grain$r" "${grains[$i]}|${amounts[$i]}|*"
done
wait_match doc0.OG "1.0[0-9][0-9]"
og=$(value doc0.OG)
click_at doc0.at.grain1_0
wait_for doc0.grainCurrent "1,0"
xdotool key shift+Down shift+Down shift+Down shift+End
xdotool key ctrl+c
until_ok "$limit" eval '[ "$(xclip -o -selection clipboard 2>/dev/null | tr -cd "\r" | wc -c)" = 3 ]' \
  || fail "Ctrl+C did not put four rows on the clipboard"
xclip -o -selection clipboard | tr -cd '\n' | wc -c | grep -qx 0 || fail "the clipboard block holds line feeds"
import -window root "$shots/2-four-rows-copied.png"

# ---- Pasted into a second recipe: the gravity follows; one Undo takes it back --------------
xdotool key ctrl+n
wait_for documents 2
wait_for doc1.active 1
type_field doc1 TotalVol "5 gal"
page doc1 1
insert_rows doc1 grainRows 4
click_at doc1.at.grain1_0
wait_for doc1.grainCurrent "1,0"
xdotool key ctrl+v
wait_for doc1.OG "$og"
wait_match doc1.grain4 "Chocolate Malt|4 oz|*"
wait_for doc1.undo "&Undo Paste"
import -window root "$shots/3-pasted-into-second-recipe.png"
xdotool key ctrl+z
wait_for doc1.OG ""
wait_match doc1.grain1 "|*"
import -window root "$shots/4-paste-undone.png"
xdotool key ctrl+y
wait_for doc1.OG "$og"

# ---- A block from another program, lines ended by line feeds, into the hop grid -----------
page doc1 3
insert_rows doc1 gridHopsRows 3
set_clipboard 'Cascade\t5.5\nCentennial\t10\nSaaz\t3.5\n'
click_at doc1.at.gridHops1_0
wait_for doc1.gridHopsCurrent "1,0"
xdotool key ctrl+v
wait_match doc1.gridHops1 "Cascade|5.5|*"
wait_match doc1.gridHops2 "Centennial|10|*"
wait_match doc1.gridHops3 "Saaz|3.5|*"
import -window root "$shots/5-hops-pasted-from-clipboard.png"

# ---- Cut from the right-button menu of a grid ---------------------------------------------
# (Inside a selection the right button keeps it, so one cell is chosen first.)
click_at doc1.at.gridHops3_0
wait_for doc1.gridHopsCurrent "3,0"
click_at doc1.at.gridHops3_0 3
wait_for popup mnuEdit
import -window root "$shots/6-grid-pop-up-menu.png"
xdotool key t
wait_match doc1.gridHops3 "|3.5|*"
wait_for doc1.undo "&Undo Cut"
focus_main

# ---- Water profiles, a salt, Calculate Treatment ------------------------------------------
page doc1 4
type_cell doc1 gridWater 1 1 "Pilsen"
wait_match doc1.gridWater1 "Source Water|Pilsen|*"
type_cell doc1 gridWater 2 1 "Burton-on-Trent"
wait_match doc1.gridWater2 "Target Water|Burton-on-Trent|*"
insert_rows doc1 gridTreatmentRows 1
type_cell doc1 gridTreatment 1 0 "Gypsum"
wait_match doc1.gridTreatment1 "Gypsum|*"
click_at doc1.at.cmdCalcTreatment
wait_for doc1.undo "&Undo Calculation"
wait_match doc1.gridTreatment1 "?*|?*|*"
import -window root "$shots/7-treatment-calculated.png"

# ---- Kegging at 12 psi, then bottling again ------------------------------------------------
page doc1 5
wait_for focus txtTemp
type_field doc1 Temp "38 F"
click_at doc1.at.optKeg
wait_for doc1.packaging keg
wait_for doc1.co2Label Pressure
type_cell doc1 gridPressure 1 0 "12 psi"
wait_match doc1.gridPressure1 "12 psi|2.57*"
wait_for doc1.CO2 "2.57 volumes"
import -window root "$shots/8-kegged-at-12-psi.png"
click_at doc1.at.optBottle
wait_for doc1.packaging bottle
wait_for doc1.co2Label Priming

# ---- A pitched yeast sets the finished gravity and the alcohol ------------------------------
page doc1 7
insert_rows doc1 gridLogRows 1
fg=$(value doc1.FG)
abv=$(value doc1.ABV)
type_cell doc1 gridLog 1 1 "Pitched Yeast"
wait_match doc1.gridLog1 "|Pitched Yeast|*"
type_cell doc1 gridLog 1 2 "Clean American Ale"
wait_change doc1.FG "$fg"
wait_change doc1.ABV "$abv"
import -window root "$shots/9-pitched-yeast.png"

# ---- A date from the calendar ---------------------------------------------------------------
# A double-click on the date cell (its first click makes it the current cell).
until_ok "$limit" matches doc1.at.gridLog1_0 "*,*" || fail "no position for the date cell"
at=$(value doc1.at.gridLog1_0)
xdotool mousemove "${at%,*}" "${at#*,}" click --repeat 2 --delay 120 1
wait_for doc1.calendar 1
wait_for doc1.gridLogCurrent "1,0"
import -window root "$shots/10-calendar.png"
click_at doc1.at.calendarDay15
wait_for doc1.calendar 0
wait_match doc1.gridLog1 "*15*|Pitched Yeast|*"
wait_for doc1.undo "&Undo Selection"
import -window root "$shots/11-date-picked.png"

kill -0 "$app_pid" 2>/dev/null || fail "Maltwright ended during the run"
echo "e2e-recipewin: passed (OG $og, FG $(value doc1.FG), ABV $(value doc1.ABV))"
echo "screenshots: $shots"
