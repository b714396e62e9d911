#!/usr/bin/env bash
# Start to reopen, driven from outside under a virtual X server: start Maltwright, File >
# New, fill a field and a grain row (name and amount, so OG appears), File > Save As with
# a name, Exit; start again, open the recipe through File > Open (Ctrl+O), the assistant's
# "Open an Existing Recipe" and the recent list, with maximised recipe windows and then
# with normal ones, and check that its figures (OG included) came back and that the
# commands, read with the Tools menu open, are as the window's fields say (as they are
# once another window has been in front). Screenshots go to the build folder.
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

# ---- Second run: File > Open, the assistant, the recent list; the commands -----------------------
# commands_now: every command a recipe window drives, as "item=menu/button" (Clear has no
# button).
commands_now() {
  local c out=""
  for c in mnuFileSave:Save mnuToolsResizeRecipe:Volume mnuToolsChangeStrength:Strength \
    mnuToolsChangeBitterness:Bitterness mnuToolsChangeCO2:Carbonation mnuEditUndo:Undo mnuEditRedo:Redo \
    mnuEditCut:Cut mnuEditCopy:Copy mnuEditPaste:Paste mnuEditClear: mnuEditInsert:Insert mnuEditDelete:Delete; do
    out+=" ${c%%:*}=$(value "act.${c%%:*}")"
    [ -z "${c#*:}" ] || out+="/$(value "tb.${c#*:}")"
  done
  echo "${out# }"
}
# filled KEY: 1 when the field reported under KEY holds more than blanks, else 0.
filled() { [ -n "$(value "$1" | tr -d ' ')" ] && echo 1 || echo 0; }
# check_commands HOW SHOT: the recipe just opened is in front on its General page; with the
# Tools menu open, as the brewer looks, Save, Undo, Redo and the row commands are off, and
# Resize Recipe, Adjust Strength and Adjust Bitterness are as its total volume, original
# gravity and bitterness are filled; with another window brought in front and this one
# brought back (which pushes its state afresh) every command is as it was.
check_commands() {
  local how=$1 d seen want again
  d=$(active_doc)
  [ -n "$d" ] || fail "$how: no recipe window is active"
  wait_for "doc$d.SSTab1" 0
  focus_main
  xdotool key alt+t
  wait_popup mnuTools
  seen=$(commands_now)
  shot "$2"
  xdotool key Escape
  wait_for popup ""
  want="mnuFileSave=0/0 mnuToolsResizeRecipe=$(filled "doc$d.txtTotalVol")/$(filled "doc$d.txtTotalVol")"
  want+=" mnuToolsChangeStrength=$(filled "doc$d.txtOG")/$(filled "doc$d.txtOG")"
  want+=" mnuToolsChangeBitterness=$(filled "doc$d.txtIBU")/$(filled "doc$d.txtIBU")"
  [[ "$seen" == "$want "* ]] || fail "$how: the commands are '$seen', the fields call for '$want ...'"
  [[ "$seen" == *" mnuEditUndo=0/0 mnuEditRedo=0/0 "* ]] || fail "$how: Undo or Redo is on: '$seen'"
  [[ "$seen" == *" mnuEditInsert=0/0 mnuEditDelete=0/0" ]] || fail "$how: a row command is on: '$seen'"
  echo "$how: $seen"
  # Another window in front, then this one again.
  xdotool key ctrl+n
  wait_for documents 2
  until_ok "$limit" eval '[ "$(active_doc)" = 1 ]' || fail "$how: the new window is not in front"
  xdotool key ctrl+F6
  until_ok "$limit" eval '[ "$(active_doc)" = "$d" ]' || fail "$how: Ctrl+F6 did not bring the recipe back"
  wait_for act.mnuToolsResizeRecipe "$(filled "doc$d.txtTotalVol")"
  again=$(commands_now)
  [ "$again" = "$seen" ] || fail "$how: the commands were '$seen' as it opened, '$again' once it came back"
  menu f mnuFile e   # File > Close All
  wait_for documents 0
}
# opened_recipe: the recipe's window came with its figures.
opened_recipe() {
  wait_for documents 1
  wait_for doc0.title "$recipe"
  wait_for doc0.txtTotalVol "5 gal"
  wait_for doc0.txtOG "$og"
  wait_match doc0.gridGrain1 "2-Row Pale Malt|8*"
}

for windows in maximised normal; do
  [ "$windows" = normal ] && sed -i 's/^ChildState=.*/ChildState=0/' "$tmp/home/Quellmoor/Maltwright.ini"
  start_app "$tmp"
  wait_for mru0 "$recipe"
  xdotool key ctrl+o
  type_name_in_dialog
  xdotool key Return
  until_closed
  opened_recipe
  wait_for doc0.state "$windows"
  focus_main
  shot "5-opened-$windows"
  check_commands "File > Open, $windows" "5-tools-menu-after-open-$windows"

  xdotool key F3   # Tools > Maltwright Assistant
  wait_dialog frmAssistant
  click_at dlg.at.lblOpen
  type_name_in_dialog
  xdotool key Return
  until_closed
  opened_recipe
  check_commands "the assistant's Open, $windows" "6-tools-menu-after-assistant-$windows"

  menu f mnuFile 1   # the first recent recipe
  opened_recipe
  shot "7-reopened-from-recent-$windows"
  check_commands "the recent list, $windows" "7-tools-menu-after-recent-$windows"
  quit_app
done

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
