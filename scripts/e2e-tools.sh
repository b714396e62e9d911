#!/usr/bin/env bash
# The brewing tools, driven from outside under a virtual X server as a brewer would use
# them: a new 5-gallon recipe (a grain, a hop, a priming sugar), Tools > Resize Recipe to
# "19 L" with Preserve IBUs (both questions answered, the Edit menu's Undo disabled after),
# Adjust Strength to 1.060, Adjust Bitterness to 40, Adjust Carbonation to 2.8 volumes
# while bottling and while kegging, the three "More Info" pop-ups, Convert Units with
# "1 1/2" gallons, Hydrometer Correction of 1.040 at 80 F, the hop utilisation slider and
# both colour scales. Screenshots go to the build folder.
# The program reports what it shows to MALTWRIGHT_STATE_FILE; settings and the user's
# database live in a temporary HOME. Every step waits for the program to report its
# effect, each wait bounded by E2E_WAIT seconds (default 30).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${MW_BUILD_DIR:-$root/build}
shots=$build/e2e-tools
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
  [ -f "$state" ] && grep -v '\.at\.\|^act\.\|^doc\.Label\|^doc\.FancyLabel' "$state" | sed 's/^/  state: /'
  [ -s "$tmp/app.log" ] && sed 's/^/  log: /' "$tmp/app.log"
  exit 1
}

# A window big enough for the document; documents open maximised; no assistant. New
# recipes start at 5 gallons, boiled in 6, at 75 % extraction.
cat > "$tmp/home/Quellmoor/Maltwright.ini" <<'EOF'
[Settings]
MainLeft=0
MainTop=0
MainWidth=15000
MainHeight=12000
ChildState=2
ShowAssistantAtStartup=False
TotalVol=5 gal
BoilVol=6 gal
GrainExtraction=75%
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

value() { [ -f "$state" ] && sed -n "s/^$1=//p" "$state" | head -1; }
is() { [ "$(value "$1")" = "$2" ]; }
matches() { [[ "$(value "$1")" == $2 ]]; }
differs() { [ -n "$(value "$1")" ] && [ "$(value "$1")" != "$2" ]; }
wait_for() {
  until_ok "$limit" is "$1" "$2" || fail "waited ${limit}s for $1=$2, have '$(value "$1")'"
}
wait_match() {
  until_ok "$limit" matches "$1" "$2" || fail "waited ${limit}s for $1 like '$2', have '$(value "$1")'"
}
wait_change() {
  until_ok "$limit" differs "$1" "$2" || fail "waited ${limit}s for $1 to change from '$2'"
}
shot() { import -window root "$shots/$1.png"; }

main_window=""
find_main() {
  main_window=$(xdotool search --onlyvisible --name '^Maltwright$' 2>/dev/null | head -1 || true)
  [ -n "$main_window" ]
}
# Without a window manager nobody gives the focus back when a dialog closes.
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
# The modal window NAME is up and has the keyboard.
dialog_up() {
  wait_for modal "$1"
  wait_for active "$1"
}
dialog_gone() {
  wait_for modal ""
}

# type_cell GRID ROW COL TEXT: a click on the cell, the text, Return.
type_cell() {
  click_at "doc.at.$1$2_$3"
  wait_for focus "$1"
  xdotool type --delay 30 "$4"
  xdotool key Return
}
# type_field NAME TEXT: a click in the field, the text over what it held, Tab.
type_field() {
  click_at "doc.at.$1"
  wait_for focus "$1"
  xdotool key ctrl+a
  xdotool type --delay 30 "$2"
  wait_for focusText "$2"
  xdotool key Tab
  wait_for "doc.$1" "$2"
}
show_tab() {
  click_at "doc0.at.tab$1"
  wait_for doc0.tab "$1"
}
insert_row() {
  local rows
  rows=$(grep -c "^doc\.$1[0-9]*=" "$state" || true)
  menu e mnuEdit i
  until_ok "$limit" eval "[ \"\$(grep -c '^doc\.$1[0-9]*=' \"$state\")\" -gt $rows ]" || fail "no new row in $1"
}

# Each "cannot be undone" question is its own window: answer Yes to each as it comes, and
# to a second one (a resize that keeps the carbonation) only when it is a new window.
question_window() {
  xdotool search --onlyvisible --name '^Cannot Undo Change - Continue\?$' 2>/dev/null | head -1 || true
}
answer_yes() {
  dialog_up frmCannotUndo
  wait_for focus cmdYes
  local first
  first=$(question_window)
  [ -n "$1" ] && shot "$1"
  xdotool key Return
  if [ "${2:-1}" -eq 2 ]; then
    until_ok "$limit" eval '[ -n "$(question_window)" ] && [ "$(question_window)" != "$first" ]' \
      || fail "no second question"
    wait_for focus cmdYes
    xdotool key Return
  fi
  dialog_gone
}

# new_value MENU_KEY DIALOG BOX TEXT: opens an adjustment, types the new value.
new_value() {
  menu t mnuTools "$1"
  dialog_up "$2"
  wait_for focus "$3"
  xdotool type --delay 30 "$4"
  wait_for focusText "$4"
}

# ---- A 5-gallon recipe ------------------------------------------------------------------------
QT_QPA_PLATFORM=xcb HOME=$tmp/home XDG_CONFIG_HOME=$tmp/home XDG_DATA_HOME=$tmp/data \
  MALTWRIGHT_SPLASH_MS=100 MALTWRIGHT_STATE_FILE=$state \
  "$tmp/app/Maltwright" >"$tmp/app.log" 2>&1 &
app_pid=$!
wait_for started 1
until_ok "$limit" find_main || fail "no main window within ${limit}s"
focus_main
xdotool key ctrl+n
wait_for documents 1
wait_for doc0.TotalVol "5 gal"
for item in mnuToolsUnits mnuToolsHydrometer mnuToolsColorScale mnuToolsHopUtil mnuToolsResizeRecipe; do
  wait_for "act.$item" 1
done
type_field txtFG "1.012"

show_tab 1
insert_row gridGrain
type_cell gridGrain 1 0 "2-Row Pale Malt"
wait_match doc.gridGrain1 "2-Row Pale Malt|*"
type_cell gridGrain 1 1 "9 lb"
wait_match doc0.OG "1.0[0-9][0-9]"

show_tab 3
insert_row gridHops
type_cell gridHops 1 0 "Cascade"
wait_match doc.gridHops1 "Cascade|[0-9]*"
type_cell gridHops 1 4 "1.5 oz"
type_cell gridHops 1 6 "60"
wait_match doc.txtIBU "[1-9]*"

show_tab 5
type_field txtTemp "68"
insert_row gridPriming
type_cell gridPriming 1 0 "Corn Sugar"
wait_match doc.gridPriming1 "Corn Sugar|91*"
type_cell gridPriming 1 2 "4 oz"
wait_match doc.gridPriming1 "Corn Sugar|91|4 oz|[0-9]*"
wait_match doc.txtCO2 "2.* volumes"
co2=$(value doc.txtCO2)
show_tab 0
og=$(value doc0.OG)
ibu=$(value doc.txtIBU)
shot 01-recipe

# ---- Resize to 19 L, keeping the bitterness -----------------------------------------------------
new_value r frmResizeRecipe txtNewSize "19 L"
wait_for m.lblCurSize "5 gal"
xdotool key Tab Tab   # past Scale Boil Volume to Preserve IBUs
wait_for focus chkPreserveIBU
xdotool key space
wait_for m.chkPreserveIBU 1
shot 02-resize-dialog
xdotool key Return
answer_yes 03-cannot-undo 2
wait_for doc0.TotalVol "19 L"
wait_match doc.gridGrain1 "2-Row Pale Malt|9.04 lbs.|*"   # 9 lb x 19 L / 5 gal
wait_match doc.gridHops1 "Cascade|*|1.5[1-9]* oz.|*"
[ "$(value doc0.OG)" = "$og" ] || fail "the resize changed the gravity: $(value doc0.OG), was $og"
[ "$(value doc.txtIBU)" = "$ibu" ] || fail "the bitterness was not kept: $(value doc.txtIBU), was $ibu"
[ "$(value doc.txtCO2)" = "$co2" ] || fail "the carbonation was not kept: $(value doc.txtCO2), was $co2"
wait_for doc0.changed 1
wait_for act.mnuEditUndo 0
focus_main
xdotool key alt+e
wait_for popup mnuEdit
shot 04-resized-undo-disabled
xdotool key Escape
wait_for popup ""

# ---- Strength, bitterness ------------------------------------------------------------------------
new_value s frmChangeOG txtNewOG "1.060"
xdotool key Return
answer_yes ""
wait_for doc0.OG "1.060"
wait_match doc.gridGrain1 "2-Row Pale Malt|1[01]* lbs.|*"
shot 05-strength

new_value b frmChangeIBU txtNewIBU "40"
xdotool key Return
answer_yes ""
wait_for doc.txtIBU "40"
shot 06-bitterness

# ---- Carbonation while bottling, then while kegging ----------------------------------------------------
show_tab 5
new_value c frmChangeCO2 txtNewCO2 "2.8"
wait_for m.lblCurCO2 "$co2"
xdotool key Return
answer_yes ""
wait_for doc.txtCO2 "2.80 volumes"
shot 07-carbonation-bottled

click_at doc.at.optKeg
wait_for doc.optKeg 1
wait_for doc.txtCO2 ""
new_value c frmChangeCO2 txtNewCO2 "2.8"
wait_for m.lblCurCO2 "0 volumes"
xdotool key Return
answer_yes ""
wait_for doc.txtCO2 "2.80 volumes"
wait_match doc.gridPressure1 "32.35 psi|2.[78]*"   # at 68 F
shot 08-carbonation-kegged

# ---- The "More Info" pop-ups ------------------------------------------------------------------------------
popup_details() {
  click_at "doc.at.$1"
  dialog_up "$2"
  wait_match "$3" "$4"
  shot "$5"
  xdotool key Escape
  dialog_gone
  focus_main
}
popup_details cmdFinalVolDetails frmFinalVolDetails m.lblTotalVol "5.02 gal." 09-final-volume-details
show_tab 0
popup_details cmdStrengthDetails frmStrengthDetails m.lblOE "*Plato (1.060)" 10-strength-details
popup_details cmdIBUDetails frmHopDetails m.lblRatio "0.66?" 11-bitterness-details   # 40 IBU over 60 GU

# ---- Calculators ---------------------------------------------------------------------------------------------
menu t mnuTools u
dialog_up frmConvertUnits
wait_for focus cmbType
xdotool key Down
wait_for m.cmbType "Volume"
click_at m.at.Text1
wait_for focus Text1
xdotool type --delay 30 "1 1/2"
wait_for m.Text2 "6"
wait_for m.Text8 "5.6775"
shot 12-convert-units
xdotool key Escape
dialog_gone

menu t mnuTools h
dialog_up frmHydrometer
wait_for focus txtActRead
xdotool type --delay 30 "1.040"
xdotool key Tab
wait_for focus txtActTemp
xdotool type --delay 30 "80"
xdotool key Tab
wait_match m.txtCalRead "1.042 (10.567* Plato)"
shot 13-hydrometer
xdotool key Escape
dialog_gone

menu t mnuTools g
dialog_up frmHopUtil
bg=$(value doc.txtBG)
start=$(value m.Slider1)
[ "$start" -eq $((250 - 10#${bg#1.})) ] 2>/dev/null || fail "the chart starts at $start for a boil gravity of $bg"
caption=$(value m.lblGraph)
click_at m.at.Slider1
wait_for focus Slider1
xdotool key Prior Prior
wait_change m.lblGraph "$caption"
shot 14-hop-utilization
xdotool key Escape
dialog_gone

# Last: the colour scale window closes only by its title-bar button, which a screen without
# a window manager does not draw; the program is stopped afterwards.
menu t mnuTools l
dialog_up frmColor
wait_for m.optScale0 1
wait_for m.Label1_0 "SRM"
shot 15-color-srm
click_at m.at.optScale2
wait_for m.optScale2 1
wait_for m.Label1_0 "HCU"
wait_for m.Label1_1 "SRM"
shot 16-color-both

echo "e2e-tools: passed (OG $og, IBU $ibu, CO2 $co2)"
echo "screenshots: $shots"
