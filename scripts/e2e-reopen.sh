#!/usr/bin/env bash
# Start to reopen, driven from outside under a virtual X server: start Maltwright, File >
# New, fill a field and a grain row (name and amount, so OG appears), File > Save As with
# a name, Exit; start again, open the recipe through File > Open and through the recent
# list, and check that its figures (OG included) came back. Screenshots go to the build folder.
# Between the runs the database beside the program (the template) is replaced, as a
# rebuild does: the recipe lives in the user's own database and must survive that. A third
# run removes the user's data folder while the program runs and saves into it.
name=e2e-reopen
source "$(dirname "$0")/lib/e2e-support.sh"
make_install "$tmp"

recipe="E2E Pale Ale"

# ---- First run: new recipe, figures, save under a name ------------------------------------------
start_app "$tmp"
shot 1-started
xdotool key ctrl+n
wait_for documents 1
wait_for doc0.title "Untitled 1"

# Total Volume on the General page.
type_field doc0 txtTotalVol "5 gal"

# A grain row: Malts & Grains page, Edit > Insert Row, then name and amount typed into
# the cells as a brewer would (a click on the cell, the text, Return).
click_at doc0.at.SSTab1.tab1
wait_for doc0.SSTab1 1
rows=$(value doc0.gridGrain.count)
menu e mnuEdit i
wait_for doc0.gridGrain.count $((rows + 1))
wait_match doc0.gridGrain2 "Total|*"   # the new row is above the total row

click_at doc0.at.gridGrain1_0
wait_for doc0.gridGrain.current "1,0"
wait_for focus gridGrain
xdotool type --delay 30 "2-Row Pale Malt"
wait_for doc0.gridGrain.editing 1
wait_for doc0.gridGrain.editText "2-Row Pale Malt"
xdotool key Return
wait_for doc0.gridGrain.editing 0
wait_match doc0.gridGrain1 "2-Row Pale Malt|*"

click_at doc0.at.gridGrain1_1
wait_for doc0.gridGrain.current "1,1"
xdotool type --delay 30 "8 lb"
wait_for doc0.gridGrain.editText "8 lb"
xdotool key Return
wait_for doc0.gridGrain.editing 0
wait_match doc0.gridGrain1 "2-Row Pale Malt|8*"
wait_match doc0.txtOG "1.0[0-9][0-9]"
og=$(value doc0.txtOG)
shot 2-edited

# The open/save dialog: wait for it, then type the recipe name into its name box.
type_name_in_dialog() {
  wait_dialog frmOpenSave
  to_name_box
  type_text "$recipe"
}

menu f mnuFile a   # File > Save As
type_name_in_dialog
shot 3-save-as-dialog
xdotool key Return
until_closed
wait_for doc0.title "$recipe"
wait_for doc0.changed 0
wait_for mru0 "$recipe"
focus_main
shot 4-saved
quit_app
grep -q "^File0=$recipe\$" "$tmp/home/Quellmoor/Maltwright.ini" || fail "recent list not stored at exit"

# The recipe went into the user's database; the template beside the program is untouched.
userdb=$tmp/data/Quellmoor/Maltwright/Maltwright.db
[ -f "$userdb" ] || fail "no user database at $userdb"
cmp -s "$build/bin/Maltwright.db" "$tmp/app/Maltwright.db" || fail "the template beside the program was changed"
# The standard shell reads and queries it, when it is installed.
if command -v sqlite3 >/dev/null; then
  out=$(sqlite3 "$userdb" "SELECT count(*) FROM YEAST; SELECT NAME FROM STYLES ORDER BY NAME LIMIT 3; SELECT NAME FROM RECIPES") \
    || fail "the sqlite3 shell cannot query the user database"
  grep -qx "$recipe" <<<"$out" || fail "the sqlite3 shell does not list the saved recipe"
fi
# A rebuild replaces the template.
rm -f "$tmp/app/Maltwright.db"
cp "$build/bin/Maltwright.db" "$tmp/app/"

# ---- Second run: File > Open, then the recent list -----------------------------------------------
start_app "$tmp"
wait_for mru0 "$recipe"
xdotool key ctrl+o
type_name_in_dialog
xdotool key Return
until_closed
wait_for documents 1
wait_for doc0.title "$recipe"
wait_for doc0.txtTotalVol "5 gal"
wait_for doc0.txtOG "$og"
wait_match doc0.gridGrain1 "2-Row Pale Malt|8*"
focus_main
shot 5-opened

menu f mnuFile c   # File > Close
wait_for documents 0
menu f mnuFile 1   # the first recent recipe
wait_for documents 1
wait_for doc0.title "$recipe"
wait_for doc0.txtTotalVol "5 gal"
wait_for doc0.txtOG "$og"
wait_match doc0.gridGrain1 "2-Row Pale Malt|8*"
shot 6-reopened-from-recent
quit_app

# ---- Third run: the data folder removed under the running program --------------------------------
# Once a save has gone through, the folder of the user's database is removed: a change saved
# then is refused in words and the recipe stays changed; File > Exit answered Yes stays in
# the program instead of ending as if the change were saved. No leaves without it.
start_app "$tmp"
open_recipe "$recipe"
wait_for documents 1
wait_for doc0.title "$recipe"
type_field doc0 txtTotalVol "6 gal"
wait_for doc0.changed 1
xdotool key ctrl+s
wait_for doc0.changed 0
datadir=$(cd "$(dirname "$userdb")" && pwd -P)
rm -rf "$datadir"
type_field doc0 txtTotalVol "7 gal"
wait_for doc0.changed 1
refusal="Error during save:*The folder \"$datadir\" no longer exists. ?1032?"
xdotool key ctrl+s
wait_dialog "" "Error"
wait_match dlg.text "$refusal"
shot 7-save-refused
xdotool key Return
until_closed
is doc0.changed 1 || fail "the refused save marked the recipe saved"

menu f mnuFile x
answer_box "Unsaved Changes" y
wait_dialog "" "Error"
wait_match dlg.text "$refusal"
shot 8-exit-save-refused
xdotool key Return
until_closed
focus_main
! ended || fail "File > Exit ended the program though the recipe could not be saved"
wait_for documents 1
wait_for doc0.changed 1
wait_for doc0.txtTotalVol "7 gal"
menu f mnuFile x
answer_boxes_until_exit "Unsaved Changes" n

echo "e2e-reopen: passed (OG $og)"
echo "screenshots: $shots"
