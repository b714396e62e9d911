#!/usr/bin/env bash
# The brewing tools, driven from outside under a virtual X server as a brewer would use
# them: a new 5-gallon recipe (a grain, a hop, a priming sugar), Tools > Resize Recipe to
# "19 L" with Preserve IBUs (both questions answered, the Edit menu's Undo disabled after),
# Adjust Strength to 1.060, Adjust Bitterness to 40, Adjust Carbonation to 2.8 volumes
# while bottling and while kegging, the three "More Info" pop-ups, Convert Units with
# "1 1/2" gallons, Hydrometer Correction of 1.040 at 80 F, the hop utilisation slider and
# both colour scales. Screenshots go to the build folder.
name=e2e-tools
source "$(dirname "$0")/lib/e2e-support.sh"
# New recipes start at 5 gallons, boiled in 6, at 75 % extraction.
make_install "$tmp" "TotalVol=5 gal" "BoilVol=6 gal" "GrainExtraction=75%"

insert_row() {
  local rows
  rows=$(value "doc0.$1.count")
  menu e mnuEdit i
  wait_for "doc0.$1.count" $((rows + 1))
}

# Each "cannot be undone" question is its own window: answer Yes to each as it comes, and
# to a second one (a resize that keeps the carbonation) only when it is a new window.
question_window() {
  xdotool search --onlyvisible --name '^Cannot Undo Change - Continue\?$' 2>/dev/null | head -1 || true
}
answer_yes() {
  wait_dialog frmCannotUndo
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
  until_closed
}

# new_value MENU_KEY DIALOG BOX TEXT: opens an adjustment, types the new value.
new_value() {
  menu t mnuTools "$1"
  wait_dialog "$2"
  wait_for focus "$3"
  xdotool type --delay 30 "$4"
  wait_for focusText "$4"
}

# ---- A 5-gallon recipe ------------------------------------------------------------------------
start_app "$tmp"
xdotool key ctrl+n
wait_for documents 1
wait_for doc0.txtTotalVol "5 gal"
for item in mnuToolsUnits mnuToolsHydrometer mnuToolsColorScale mnuToolsHopUtil mnuToolsResizeRecipe; do
  wait_for "act.$item" 1
done
type_field doc0 txtFG "1.012"

page doc0 1
insert_row gridGrain
type_cell doc0 gridGrain 1 0 "2-Row Pale Malt"
wait_match doc0.gridGrain1 "2-Row Pale Malt|*"
type_cell doc0 gridGrain 1 1 "9 lb"
wait_match doc0.txtOG "1.0[0-9][0-9]"

page doc0 3
insert_row gridHops
type_cell doc0 gridHops 1 0 "Cascade"
wait_match doc0.gridHops1 "Cascade|[0-9]*"
type_cell doc0 gridHops 1 4 "1.5 oz"
type_cell doc0 gridHops 1 6 "60"
wait_match doc0.txtIBU "[1-9]*"

page doc0 5
type_field doc0 txtTemp "68"
insert_row gridPriming
type_cell doc0 gridPriming 1 0 "Corn Sugar"
wait_match doc0.gridPriming1 "Corn Sugar|91*"
type_cell doc0 gridPriming 1 2 "4 oz"
wait_match doc0.gridPriming1 "Corn Sugar|91|4 oz|[0-9]*"
wait_match doc0.txtCO2 "2.* volumes"
co2=$(value doc0.txtCO2)
page doc0 0
og=$(value doc0.txtOG)
ibu=$(value doc0.txtIBU)
shot 01-recipe

# ---- Resize to 19 L, keeping the bitterness -----------------------------------------------------
new_value r frmResizeRecipe txtNewSize "19 L"
wait_for dlg.lblCurSize "5 gal"
xdotool key Tab Tab   # past Scale Boil Volume to Preserve IBUs
wait_for focus chkPreserveIBU
xdotool key space
wait_for dlg.chkPreserveIBU 1
shot 02-resize-dialog
xdotool key Return
answer_yes 03-cannot-undo 2
wait_for doc0.txtTotalVol "19 L"
wait_match doc0.gridGrain1 "2-Row Pale Malt|9.04 lbs.|*"   # 9 lb x 19 L / 5 gal
wait_match doc0.gridHops1 "Cascade|*|1.5[1-9]* oz.|*"
[ "$(value doc0.txtOG)" = "$og" ] || fail "the resize changed the gravity: $(value doc0.txtOG), was $og"
[ "$(value doc0.txtIBU)" = "$ibu" ] || fail "the bitterness was not kept: $(value doc0.txtIBU), was $ibu"
[ "$(value doc0.txtCO2)" = "$co2" ] || fail "the carbonation was not kept: $(value doc0.txtCO2), was $co2"
wait_for doc0.changed 1
wait_for act.mnuEditUndo 0
focus_main
xdotool key alt+e
wait_popup mnuEdit
shot 04-resized-undo-disabled
xdotool key Escape
wait_for popup ""

# ---- Strength, bitterness ------------------------------------------------------------------------
new_value s frmChangeOG txtNewOG "1.060"
xdotool key Return
answer_yes ""
wait_for doc0.txtOG "1.060"
wait_match doc0.gridGrain1 "2-Row Pale Malt|1[01]* lbs.|*"
shot 05-strength

new_value b frmChangeIBU txtNewIBU "40"
xdotool key Return
answer_yes ""
wait_for doc0.txtIBU "40"
shot 06-bitterness

# ---- Carbonation while bottling, then while kegging ----------------------------------------------------
page doc0 5
new_value c frmChangeCO2 txtNewCO2 "2.8"
wait_for dlg.lblCurCO2 "$co2"
xdotool key Return
answer_yes ""
wait_for doc0.txtCO2 "2.80 volumes"
shot 07-carbonation-bottled

click_at doc0.at.optKeg
wait_for doc0.optKeg 1
wait_for doc0.txtCO2 ""
new_value c frmChangeCO2 txtNewCO2 "2.8"
wait_for dlg.lblCurCO2 "0 volumes"
xdotool key Return
answer_yes ""
wait_for doc0.txtCO2 "2.80 volumes"
wait_match doc0.gridPressure1 "32.35 psi|2.[78]*"   # at 68 F
shot 08-carbonation-kegged

# ---- The "More Info" pop-ups ------------------------------------------------------------------------------
popup_details() {
  click_at "doc0.at.$1"
  wait_dialog "$2"
  wait_match "$3" "$4"
  shot "$5"
  xdotool key Escape
  until_closed
  focus_main
}
popup_details cmdFinalVolDetails frmFinalVolDetails dlg.lblTotalVol "5.02 gal." 09-final-volume-details
page doc0 0
popup_details cmdStrengthDetails frmStrengthDetails dlg.lblOE "*Plato (1.060)" 10-strength-details
popup_details cmdIBUDetails frmHopDetails dlg.lblRatio "0.66?" 11-bitterness-details   # 40 IBU over 60 GU

# ---- Calculators ---------------------------------------------------------------------------------------------
menu t mnuTools u
wait_dialog frmConvertUnits
wait_for focus cmbType
xdotool key Down
wait_for dlg.cmbType "Volume"
click_at dlg.at.Text1
wait_for focus Text1
xdotool type --delay 30 "1 1/2"
wait_for dlg.Text2 "6"
wait_for dlg.Text8 "5.6775"
shot 12-convert-units
xdotool key Escape
until_closed

menu t mnuTools h
wait_dialog frmHydrometer
wait_for focus txtActRead
xdotool type --delay 30 "1.040"
xdotool key Tab
wait_for focus txtActTemp
xdotool type --delay 30 "80"
xdotool key Tab
wait_match dlg.txtCalRead "1.042 (10.567* Plato)"
shot 13-hydrometer
xdotool key Escape
until_closed

menu t mnuTools g
wait_dialog frmHopUtil
bg=$(value doc0.txtBG)
start=$(value dlg.Slider1)
[ "$start" -eq $((250 - 10#${bg#1.})) ] 2>/dev/null || fail "the chart starts at $start for a boil gravity of $bg"
caption=$(value dlg.lblGraph)
click_at dlg.at.Slider1
wait_for focus Slider1
xdotool key Prior Prior
wait_change dlg.lblGraph "$caption"
shot 14-hop-utilization
xdotool key Escape
until_closed

# Last: the colour scale window closes only by its title-bar button; the program is
# stopped afterwards.
menu t mnuTools l
wait_dialog frmColor
wait_for dlg.optScale0 1
wait_for dlg.Label1_0 "SRM"
shot 15-color-srm
click_at dlg.at.optScale2
wait_for dlg.optScale2 1
wait_for dlg.Label1_0 "HCU"
wait_for dlg.Label1_1 "SRM"
shot 16-color-both

echo "e2e-tools: passed (OG $og, IBU $ibu, CO2 $co2)"
echo "screenshots: $shots"
