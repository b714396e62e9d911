#!/usr/bin/env bash
# The recipe window as a new brewer uses it, driven from outside under a virtual X server:
# Tab after CO2 Amount on the General page, too short to show it whole and not; keys with
# Ctrl and Shift that insert no row, where Ctrl++ on the keypad does; four grain rows
# copied with Ctrl+C after the Edit menu was opened and closed with Esc, and pasted into a
# second recipe with Ctrl+V (the gravity follows, one Undo takes the paste back); a 3 x 2
# block with line-feed line ends pasted from the system clipboard into the hop grid; Cut
# from a grid's right-button menu; water profiles and a salt, then Calculate Treatment;
# kegging at "12 psi" and back to bottling; a "Pitched Yeast" log row, chosen from the
# list the first click on its arrow opens, that sets the finished gravity and the alcohol;
# a date picked in the calendar. Screenshots go to the build folder.
name=e2e-recipewin
needs=xclip
source "$(dirname "$0")/lib/e2e-support.sh"
# A window big enough for the document.
make_install "$tmp" MainWidth=18000 MainHeight=14000
clip_pid=""
more_cleanup() { [ -z "$clip_pid" ] || kill "$clip_pid" 2>/dev/null; }

# insert_rows DOC GRID COUNT: Ctrl++ COUNT times on the page's grid.
insert_rows() {
  local rows
  rows=$(value "$1.$2.count")
  for _ in $(seq "$3"); do xdotool key ctrl+equal; done
  wait_for "$1.$2.count" $((rows + $3))
}

# The system clipboard, as another program leaves it (xclip serves it in the background).
# The clipboard is taken for set once it gives the text: the xclip before has ended first,
# so the text is the new one's, not the one it still served.
set_clipboard() {
  [ -z "$clip_pid" ] || end_and_wait "$clip_pid"
  printf "$1" >"$tmp/clip.txt"
  xclip -quiet -selection clipboard -i "$tmp/clip.txt" >/dev/null 2>&1 &
  clip_pid=$!
  until_ok "$limit" eval 'xclip -o -selection clipboard 2>/dev/null | cmp -s - "$tmp/clip.txt"' \
    || fail "the clipboard did not take the text"
}

start_app "$tmp"
shot 1-started

# ---- Four grain rows typed into a first recipe, copied with Ctrl+C ------------------------
xdotool key ctrl+n
wait_for documents 1
type_field doc0 txtTotalVol "5 gal"

# The General page, not scrolling: Tab goes from CO2 Amount on to Beer Name. Made too short,
# the page scrolls and its scroll bar is a stop between them, whose keys scroll the page.
is doc0.at.VScroll1 "" || fail "the General page scrolls in a big window"
click_at doc0.at.txtCO2
wait_for focus txtCO2
xdotool key Tab
wait_for focus txtName
size=$(xdotool getwindowgeometry --shell "$main_window" | awk -F= '$1 == "WIDTH" || $1 == "HEIGHT" { print $2 }')
xdotool windowsize "$main_window" $(head -1 <<<"$size") 400
wait_match doc0.at.VScroll1 "*,*"
xdotool key shift+Tab
wait_for focus VScroll1
xdotool key shift+Tab
wait_for focus txtCO2
xdotool key Tab
wait_for focus VScroll1
shot 1b-general-scroll-bar-focused
xdotool key Home
wait_for doc0.VScroll1 0
xdotool key Down
wait_change doc0.VScroll1 0
xdotool key Tab
wait_for focus txtName
xdotool windowsize "$main_window" $size
wait_for doc0.at.VScroll1 ""

page doc0 1
insert_rows doc0 gridGrain 4
# Ctrl+Shift+= (X's Ctrl+Shift+Plus), Ctrl+Shift+Minus and Ctrl+Shift+Page Down do nothing:
# once Ctrl+Page Down after them has turned the page, the rows are as they were. Ctrl++ on
# the keypad inserts a row, Ctrl+- takes it out again.
rows=$(value doc0.gridGrain.count)
xdotool key ctrl+shift+equal ctrl+shift+minus ctrl+shift+Next ctrl+Next
wait_for doc0.SSTab1 2
is doc0.gridGrain.count "$rows" || fail "a Ctrl+Shift key made $(value doc0.gridGrain.count) grain rows of $rows"
xdotool key ctrl+Prior
wait_for doc0.SSTab1 1
xdotool key ctrl+KP_Add
wait_for doc0.gridGrain.count $((rows + 1))
xdotool key ctrl+minus
wait_for doc0.gridGrain.count "$rows"
grains=("2-Row Pale Malt" "Caramel Malt 60L" "Light Munich Malt" "Chocolate Malt")
amounts=("8 lb" "1 lb" "2 lb" "4 oz")
for i in 0 1 2 3; do
  r=$((i + 1))
  click_at "doc0.at.gridGrain${r}_0"
  wait_for doc0.gridGrain.current "$r,0"
  xdotool type --delay 20 "${grains[$i]}"
  xdotool key Return
  wait_match "doc0.gridGrain$r" "${grains[$i]}|*"
  # The current cell stays where the edit was; the next column is one key away.
  wait_for doc0.gridGrain.current "$r,0"
  xdotool key Right
  wait_for doc0.gridGrain.current "$r,1"
  xdotool type --delay 20 "${amounts[$i]}"
  xdotool key Return
  wait_match "doc0.gridGrain$r" "${grains[$i]}|${amounts[$i]}|*"
done
wait_match doc0.txtOG "1.0[0-9][0-9]"
og=$(value doc0.txtOG)
click_at doc0.at.gridGrain1_0
wait_for doc0.gridGrain.current "1,0"
xdotool key shift+Down shift+Down shift+Down shift+End
# The Edit menu opened and closed with Esc leaves Copy to the grid.
xdotool key alt+e
wait_popup mnuEdit
xdotool key Escape
wait_for popup ""
wait_for act.mnuEditCopy 1
xdotool key ctrl+c
until_ok "$limit" eval '[ "$(xclip -o -selection clipboard 2>/dev/null | tr -cd "\r" | wc -c)" = 3 ]' \
  || fail "Ctrl+C did not put four rows on the clipboard"
xclip -o -selection clipboard | tr -cd '\n' | wc -c | grep -qx 0 || fail "the clipboard block holds line feeds"
shot 2-four-rows-copied

# ---- Pasted into a second recipe: the gravity follows; one Undo takes it back --------------
xdotool key ctrl+n
wait_for documents 2
wait_for doc1.active 1
type_field doc1 txtTotalVol "5 gal"
page doc1 1
insert_rows doc1 gridGrain 4
click_at doc1.at.gridGrain1_0
wait_for doc1.gridGrain.current "1,0"
xdotool key ctrl+v
wait_for doc1.txtOG "$og"
wait_match doc1.gridGrain4 "Chocolate Malt|4 oz|*"
wait_for undo "&Undo Paste"
shot 3-pasted-into-second-recipe
xdotool key ctrl+z
wait_for doc1.txtOG ""
wait_match doc1.gridGrain1 "|*"
shot 4-paste-undone
xdotool key ctrl+y
wait_for doc1.txtOG "$og"

# ---- A block from another program, lines ended by line feeds, into the hop grid -----------
page doc1 3
insert_rows doc1 gridHops 3
set_clipboard 'Cascade\t5.5\nCentennial\t10\nSaaz\t3.5\n'
click_at doc1.at.gridHops1_0
wait_for doc1.gridHops.current "1,0"
xdotool key ctrl+v
wait_match doc1.gridHops1 "Cascade|5.5|*"
wait_match doc1.gridHops2 "Centennial|10|*"
wait_match doc1.gridHops3 "Saaz|3.5|*"
shot 5-hops-pasted-from-clipboard

# ---- Cut from the right-button menu of a grid ---------------------------------------------
# (Inside a selection the right button keeps it, so one cell is chosen first.)
click_at doc1.at.gridHops3_0
wait_for doc1.gridHops.current "3,0"
click_at doc1.at.gridHops3_0 3
wait_popup mnuEdit
shot 6-grid-pop-up-menu
xdotool key t
wait_match doc1.gridHops3 "|3.5|*"
wait_for undo "&Undo Cut"
focus_main

# ---- Water profiles, a salt, Calculate Treatment ------------------------------------------
page doc1 4
type_cell doc1 gridWater 1 1 "Pilsen"
wait_match doc1.gridWater1 "Source Water|Pilsen|*"
type_cell doc1 gridWater 2 1 "Burton-on-Trent"
wait_match doc1.gridWater2 "Target Water|Burton-on-Trent|*"
insert_rows doc1 gridTreatment 1
type_cell doc1 gridTreatment 1 0 "Gypsum"
wait_match doc1.gridTreatment1 "Gypsum|*"
click_at doc1.at.cmdCalcTreatment
wait_for undo "&Undo Calculation"
wait_match doc1.gridTreatment1 "?*|?*|*"
shot 7-treatment-calculated

# ---- Kegging at 12 psi, then bottling again ------------------------------------------------
page doc1 5
wait_for focus txtTemp
type_field doc1 txtTemp "38 F"
click_at doc1.at.optKeg
wait_for doc1.optKeg 1
wait_for doc1.FancyLabel8 Pressure
type_cell doc1 gridPressure 1 0 "12 psi"
wait_match doc1.gridPressure1 "12 psi|2.57*"
wait_for doc1.txtCO2 "2.57 volumes"
shot 8-kegged-at-12-psi
click_at doc1.at.optBottle
wait_for doc1.optBottle 1
wait_for doc1.FancyLabel8 Priming

# ---- A pitched yeast sets the finished gravity and the alcohol ------------------------------
page doc1 7
insert_rows doc1 gridLog 1
fg=$(value doc1.txtFG)
abv=$(value doc1.txtABV)
# The action from its list, opened by the first click on the arrow (another recipe is open).
click_at doc1.at.gridLog1_1
wait_for doc1.gridLog.current "1,1"
xdotool key F2
wait_for doc1.gridLog.editing 1
click_at doc1.at.gridLog.listArrow
wait_popup QComboBoxPrivateContainer
wait_for doc1.active 1
xdotool key Home Down Down Down Down Return # the fifth action
wait_for popup ""
wait_for doc1.gridLog.editText "Pitched Yeast"
xdotool key Return
wait_for doc1.gridLog.editing 0
wait_match doc1.gridLog1 "|Pitched Yeast|*"
type_cell doc1 gridLog 1 2 "Clean American Ale"
wait_change doc1.txtFG "$fg"
wait_change doc1.txtABV "$abv"
shot 9-pitched-yeast

# ---- A date from the calendar ---------------------------------------------------------------
# A double-click on the date cell (its first click makes it the current cell).
click_at doc1.at.gridLog1_0 1 2
wait_match doc1.at.MonthView1 "*,*"
wait_for doc1.gridLog.current "1,0"
shot 10-calendar
click_at doc1.at.MonthView1.day15
wait_for doc1.at.MonthView1 ""
wait_match doc1.gridLog1 "*15*|Pitched Yeast|*"
wait_for undo "&Undo Selection"
shot 11-date-picked

kill -0 "$app_pid" 2>/dev/null || fail "Maltwright ended during the run"
echo "e2e-recipewin: passed (OG $og, FG $(value doc1.txtFG), ABV $(value doc1.txtABV))"
echo "screenshots: $shots"
