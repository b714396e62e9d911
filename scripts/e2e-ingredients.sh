#!/usr/bin/env bash
# The ingredient database, driven from outside under a virtual X server as a new user
# would: in a new recipe, double-click a grain name cell and choose "Light Munich Malt"
# (the shipped grains have no plain "Munich Malt"; the row fills, OG changes); "..."
# beside the style box, browse a style folder, choose a style (its ranges appear).
# Tools > Database Setup: every category, sorting by a header, deleting a hop after the
# question; a new grain "Test Munich" with a new grain type, PPG 37 and colour 9; a hop's
# alpha acids edited to 6.5; a new yeast at "20 C"; a new style in a style folder;
# stepping through the hops with the navigator; an editor closed by its close box storing
# nothing; Esc in the hop editor's range grid, after a cell accepted with Return, ending a
# cell edit first and then closing the editor as Cancel. Then "Test Munich" in the recipe.
# The database is checked with the sqlite3 shell afterwards. Screenshots go to the build
# folder.
name=e2e-ingredients
needs="sqlite3 cc"
source "$(dirname "$0")/lib/e2e-support.sh"
make_install "$tmp"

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

# Entry N of the dialog's list (lvItems) is TEXT.
row_is() { [ "$(nth dlg.lvItems.rows "$1")" = "$2" ]; }
wait_row() {
  until_ok "$limit" row_is "$1" "$2" || fail "waited ${limit}s for row $1 of the list to be $2, have '$(nth dlg.lvItems.rows "$1")'"
}
# The cell ROW, COL of the dialog's grid GRID holds TEXT.
cell_is() { [ "$(value "dlg.$1$2" | cut -d'|' -f $(($3 + 1)))" = "$4" ]; }
wait_cell() {
  until_ok "$limit" cell_is "$@" || fail "waited ${limit}s for the cell $2,$3 of $1 to be $4, have '$(value "dlg.$1$2")'"
}
# type_in_cell GRID ROW COL TEXT: click a grid cell of the dialog, type, Return.
type_in_cell() {
  click_at "dlg.at.$1$2_$3"
  xdotool type --delay 30 "$4"
  wait_for "dlg.$1.editing" 1
  xdotool key Return
  wait_for "dlg.$1.editing" 0
  wait_cell "$1" "$2" "$3" "$4"
}
# category INDEX NAME: the set-up window's category list, as the user picks from it.
category() {
  click_at dlg.at.Combo1
  wait_popup QComboBoxPrivateContainer
  xdotool key Home
  for ((i = 0; i < $1; ++i)); do xdotool key Down; done
  xdotool key Return
  wait_for popup ""
  wait_for dlg.Combo1 "$2"
}
# pick_row TEXT: in the dialog's list (lvItems), type TEXT as the user does to find a row.
pick_row() {
  if ! is focus lvItems; then
    local row
    row=$(value dlg.lvItems.current)
    [ -n "$row" ] || row=$(nth dlg.lvItems.rows 0)
    click_at "dlg.at.lvItems.$row"
    wait_for focus lvItems
  fi
  xdotool type --delay 40 "$1"
  wait_for dlg.lvItems.current "$1"
}

start_app "$tmp"

# ---- A recipe: one grain row with an amount, so OG shows -------------------------------------
xdotool key ctrl+n
wait_for documents 1
type_field doc0 txtTotalVol "5 gal"
page doc0 1
menu e mnuEdit i
wait_match doc0.gridGrain2 "Total|*"
click_at doc0.at.gridGrain1_0
wait_for doc0.gridGrain.current "1,0"
xdotool type --delay 30 "2-Row Pale Malt"
wait_for doc0.gridGrain.editText "2-Row Pale Malt"
xdotool key Return
wait_for doc0.gridGrain.editing 0
click_at doc0.at.gridGrain1_1
wait_for doc0.gridGrain.current "1,1"
xdotool type --delay 30 "8 lb"
wait_for doc0.gridGrain.editText "8 lb"
xdotool key Return
wait_match doc0.gridGrain1 "2-Row Pale Malt|8 lb|*"
wait_match doc0.txtOG "1.0[0-9][0-9]"
og=$(value doc0.txtOG)

# ---- Double-click the grain's name: the chooser, "Light Munich Malt" ---------------------------
click_at doc0.at.gridGrain1_0 1 2
wait_dialog frmLvShow "Select Grain"
wait_for dlg.lvItems.current "2-Row Pale Malt"
shot 01-grain-chooser
pick_row "Light Munich Malt"
xdotool key Return
until_closed
wait_match doc0.gridGrain1 "Light Munich Malt|8 lb|*"
wait_change doc0.txtOG "$og"
focus_main
shot 02-munich-chosen
echo "grain: $(value doc0.gridGrain1), OG $og -> $(value doc0.txtOG)"

# ---- "..." beside the style box: a style folder, a style, its ranges ------------------------------
page doc0 0
click_at doc0.at.cmdBrowseStyles
wait_dialog frmLvShow "Select Style"
folder="British Bitters and Pale Ales"
click_at "dlg.at.treeFolders.$folder"
wait_for dlg.treeFolders.current "$folder"
wait_row 0 "Best Bitter"
pick_row "Best Bitter"
shot 03-style-chooser
xdotool key Return
until_closed
wait_for doc0.cmbStyle "Best Bitter"
wait_for doc0.lblOGStyle "1.040 - 1.048"
focus_main
shot 04-style-chosen
styles_before=$(value doc0.cmbStyle.count)

# ---- Tools > Database Setup: every category ------------------------------------------------------
menu t mnuTools d
wait_dialog frmDBSetup "Database Setup"
wait_for dlg.Combo1 Styles
categories=("Styles" "Grains" "Extracts" "Hops" "Yeasts" "Priming Sugars" "Water Profiles" "Treatment Salts")
first_columns=("Style Name" "Grain Name" "Extract Name" "Hop Variety Name" "Yeast Name" "Priming Sugar Name"
               "Water Profile Name" "Treatment Salt Name")
for i in "${!categories[@]}"; do
  category "$i" "${categories[$i]}"
  until_ok "$limit" eval '[ "$(value dlg.lvItems.count)" -gt 0 ]' || fail "no ${categories[$i]} listed"
  echo "category ${categories[$i]}: $(value dlg.lvItems.count) rows"
done
shot 05-setup-salts

# ---- Sorting by a header, and deleting a hop after the question ---------------------------------------
category 3 Hops
hops=$(value dlg.lvItems.count)
first=$(nth dlg.lvItems.rows 0)
last=$(nth dlg.lvItems.rows $((hops - 1)))
header="dlg.at.lvItems.header.${first_columns[3]}"
click_at "$header"                        # the sort column already: the order turns round
wait_row 0 "$last"
shot 06-hops-sorted-descending
sleep 0.5                                 # a second click, not a double-click
click_at "$header"
wait_row 0 "$first"
click_at "dlg.at.lvItems.$first"
wait_for dlg.lvItems.current "$first"
wait_for focus lvItems
xdotool key Delete
wait_dialog "" "Delete *"
wait_for dlg.class QMessageBox
wait_for dlg.text "Are you sure you want to delete the hop variety '$first'?"
deleted_hop=$first
shot 07-delete-question
xdotool key Return                        # Yes is the default answer
wait_dialog frmDBSetup
wait_for dlg.lvItems.count $((hops - 1))
! has_entry dlg.lvItems.rows "$first" || fail "$first is still listed"

# ---- A new grain "Test Munich" with a new grain type, PPG 37, colour 9 ----------------------------
category 1 Grains
click_at dlg.at.cmdNew
wait_dialog frmGrain
wait_for focus Text1
xdotool type --delay 30 "Test Munich"
wait_for dlg.Text1 "Test Munich"
xdotool key Tab
wait_for focus Combo1
xdotool key ctrl+a
xdotool type --delay 30 "E2E Kilned Malts"
wait_for dlg.Combo1 "E2E Kilned Malts"
type_in_cell gridInfo 1 1 37
type_in_cell gridInfo 2 1 9
shot 08-new-grain
click_at dlg.at.cmdOK
wait_dialog frmDBSetup
wait_for dlg.lvItems.current "Test Munich"

# ---- A hop's alpha acids to 6.5 -------------------------------------------------------------------
hop=Cascade
category 3 Hops
pick_row "$hop"
xdotool key Return                        # Edit is the default button
wait_dialog frmHop
wait_for dlg.Text1 "$hop"
type_in_cell gridInfo 1 1 6.5
click_at dlg.at.cmdOK
wait_dialog frmDBSetup

# ---- A new yeast at "20 C" ---------------------------------------------------------------------------
category 4 Yeasts
click_at dlg.at.cmdNew
wait_dialog frmYeast
wait_for focus Text1
xdotool type --delay 30 "E2E Yeast"
wait_for dlg.Text1 "E2E Yeast"
type_in_cell gridInfo 2 1 "20 C"
click_at dlg.at.cmdOK
wait_dialog frmDBSetup
wait_for dlg.lvItems.current "E2E Yeast"

# ---- A new style in a style folder ---------------------------------------------------------------------
category 0 Styles
click_at dlg.at.cmdNew
wait_dialog frmStyle
wait_for focus Text1
xdotool type --delay 30 "E2E Session Bitter"
wait_for dlg.Text1 "E2E Session Bitter"
wait_for dlg.Combo1 Ale
click_at "dlg.at.treeFolders.$folder"
wait_for dlg.lblFolderName "$folder"
type_in_cell gridInfo 1 1 1.034
shot 09-new-style
click_at dlg.at.cmdOK
wait_dialog frmDBSetup
wait_for dlg.lvItems.current "E2E Session Bitter"

# ---- Stepping through the hops with the navigator ------------------------------------------------------
category 3 Hops
second=$(nth dlg.lvItems.rows 1)
third=$(nth dlg.lvItems.rows 2)
first=$(nth dlg.lvItems.rows 0)
click_at "dlg.at.lvItems.$first"
wait_for dlg.lvItems.current "$first"
xdotool key Return
wait_dialog frmHop
wait_for dlg.Text1 "$first"
click_at dlg.at.cmdNext
wait_for dlg.Text1 "$second"
click_at dlg.at.cmdNext
wait_for dlg.Text1 "$third"
shot 10-navigator
click_at dlg.at.cmdPrev
wait_for dlg.Text1 "$second"
xdotool key Escape
wait_dialog frmDBSetup

# ---- An editor closed by its close box stores nothing ------------------------------------------------
pick_row "$hop"
xdotool key Return
wait_dialog frmHop
wait_for dlg.Text1 "$hop"
wait_cell gridInfo 1 1 6.5
type_in_cell gridInfo 1 1 9.9
hop_window=$(xdotool search --onlyvisible --name '^Hop Details$' | head -1)
[ -n "$hop_window" ] || fail "no Hop Details window"
"$tmp/closebox" "$hop_window"
wait_dialog frmDBSetup

# ---- Esc in the range grid: a cell edit still open ends first, then the editor closes as Cancel ------
pick_row "$hop"
xdotool key Return
wait_dialog frmHop
wait_for dlg.Text1 "$hop"
wait_cell gridInfo 1 1 6.5
type_in_cell gridInfo 1 1 7.7                       # accepted with Return: the keys stay in the grid
wait_for focus gridInfo
xdotool type 8
wait_for dlg.gridInfo.editing 1
xdotool key Escape
wait_for dlg.gridInfo.editing 0
wait_cell gridInfo 1 1 7.7
is modal frmHop || fail "Esc that ended a cell edit closed the hop editor too"
xdotool key Escape
wait_dialog frmDBSetup
xdotool key Escape
until_closed
wait_for doc0.cmbStyle.count $((styles_before + 1))   # the style list follows the set-up window

# ---- "Test Munich" in the recipe ------------------------------------------------------------------------
focus_main
page doc0 1
menu e mnuEdit i
wait_match doc0.gridGrain3 "Total|*"
new_row=1                                  # the new row stands where the current one was
matches doc0.gridGrain1 "|*" || new_row=2
og=$(value doc0.txtOG)
click_at "doc0.at.gridGrain${new_row}_0"
wait_for doc0.gridGrain.current "$new_row,0"
xdotool type --delay 30 "Test Munich"
wait_for doc0.gridGrain.editText "Test Munich"
xdotool key Return
wait_for doc0.gridGrain.editing 0
wait_match "doc0.gridGrain$new_row" "Test Munich||37|*|9|*"
click_at "doc0.at.gridGrain${new_row}_1"
wait_for doc0.gridGrain.current "$new_row,1"
xdotool type --delay 30 "1 lb"
xdotool key Return
wait_match "doc0.gridGrain$new_row" "Test Munich|1 lb|37|*|9|*"
wait_change doc0.txtOG "$og"
shot 11-test-munich-in-recipe
echo "Test Munich: $(value "doc0.gridGrain$new_row"), OG $og -> $(value doc0.txtOG)"

# ---- Leave without saving the recipe; check what was stored ----------------------------------------------
menu f mnuFile c
answer_box "Unsaved Changes" n
until_ok "$limit" is documents 0 || fail "the recipe window did not close"
quit_app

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
