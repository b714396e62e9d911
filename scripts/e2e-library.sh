#!/usr/bin/env bash
# The recipe library tried as a new user would, under a virtual X server: three recipes
# saved into a folder made with New Folder in the Save dialog; the folder renamed in
# place; the list in Details arranged by size; a recipe dragged onto another folder; a
# recipe opened after Up One Level and Back; then in the recipe explorer the folder
# deleted with its recipes, one of them open in a window and in the recent list, which
# both hear of it. Screenshots go to the build folder (e2e-library/).
name=e2e-library
source "$(dirname "$0")/lib/e2e-support.sh"

make_install "$tmp/a"
start_app "$tmp/a"
shot 01-started

# ---- Three recipes into a new folder ----------------------------------------------------------
xdotool key ctrl+n
wait_for documents 1
menu f mnuFile a
wait_dialog frmOpenSave "Save 'Untitled 1' As..."
wait_for dlg.icmbFolder "My Recipe Folders"
click_at dlg.at.cmdNewFolder
wait_for focusText "New Folder"
shot 02-new-folder
xdotool key Return
wait_match dlg.lvIcons.rows "*New Folder*"
click_at "dlg.at.lvIcons.New Folder" 1 2
wait_for dlg.icmbFolder "New Folder"
click_at dlg.at.txtName
wait_for focus txtName
type_text "E2E Helles"
xdotool key Return
until_closed
wait_for doc0.title "E2E Helles"
wait_for mru0 "E2E Helles"

# The next saves start in the folder used last; each window is closed after its save.
for recipe in "E2E Bock" "E2E Dunkel"; do
  focus_main
  xdotool key ctrl+n
  wait_for documents 2
  menu f mnuFile a
  wait_dialog frmOpenSave "Save 'Untitled *' As..."
  wait_for dlg.icmbFolder "New Folder"
  to_name_box
  type_text "$recipe"
  xdotool key Return
  until_closed
  wait_for doc1.title "$recipe"
  menu f mnuFile c
  wait_for documents 1
done
wait_for mru0 "E2E Dunkel"
shot 03-saved

# ---- Open dialog: rename in place, a second folder, Details by size ---------------------------
focus_main
xdotool key ctrl+o
wait_dialog frmOpenSave "Open Recipe"
wait_for dlg.icmbFolder "New Folder"
wait_for dlg.lvIcons.rows "E2E Bock|E2E Dunkel|E2E Helles"
click_at dlg.at.cmdUp
wait_for dlg.icmbFolder "My Recipe Folders"
click_at "dlg.at.lvIcons.New Folder"
wait_for dlg.lvIcons.selected "New Folder"
popup_on "dlg.at.lvIcons.New Folder" mnuPopup r
wait_for focusText "New Folder"
type_text "Lagers"
xdotool key Return
wait_for dlg.lvIcons.rows "Lagers"
click_at dlg.at.cmdNewFolder
wait_for focusText "New Folder"
type_text "Ales"
xdotool key Return
# Named in place, the rows keep their places until the next arrangement.
wait_for dlg.lvIcons.rows "Lagers|Ales"
shot 04-renamed

click_at dlg.at.cmdDetails
wait_for dlg.lvDetails.rows "Lagers|Ales"
# By size, then by size descending: the folder with three recipes last, then first.
click_at dlg.at.lvDetails.header.Size
wait_for dlg.lvDetails.rows "Ales|Lagers"
sleep 0.6 # a second click, not a double-click
click_at dlg.at.lvDetails.header.Size
wait_for dlg.lvDetails.rows "Lagers|Ales"
shot 05-details-by-size

# ---- A recipe dragged onto a sub-folder ---------------------------------------------------------
click_at dlg.at.lvDetails.Lagers 1 2
wait_for dlg.icmbFolder "Lagers"
click_at dlg.at.cmdNewFolder
wait_for focusText "New Folder"
type_text "Strong"
xdotool key Return
wait_match dlg.lvDetails.rows "Strong|*"
click_at "dlg.at.lvDetails.E2E Bock"
wait_for dlg.lvDetails.selected "E2E Bock"
drag "dlg.at.lvDetails.E2E Bock" dlg.at.lvDetails.Strong
wait_for dlg.lvDetails.rows "Strong|E2E Dunkel|E2E Helles"
wait_for drag 0   # the drop has changed the list before the drag lets the pointer go
shot 06-dragged

# ---- Up One Level, Back, and open --------------------------------------------------------------
click_at dlg.at.lvDetails.Strong 1 2
wait_for dlg.icmbFolder "Strong"
wait_for dlg.lvDetails.rows "E2E Bock"
click_at dlg.at.cmdUp
wait_for dlg.icmbFolder "Lagers"
click_at dlg.at.cmdBack
wait_for dlg.icmbFolder "Strong"
click_at "dlg.at.lvDetails.E2E Bock" 1 2
until_closed
wait_for documents 2
wait_for doc1.title "E2E Bock"
wait_for mru0 "E2E Bock"
shot 07-opened

# ---- The explorer deletes the folder; the open window and the recent list hear of it -----------
menu t mnuTools e
wait_dialog frmExplorer "Recipe Explorer"
# The remembered view: Details, as chosen in the Open dialog.
wait_match dlg.treeFolders0.rows "*Lagers*"
click_at dlg.at.treeFolders0.Lagers
wait_for dlg.treeFolders0.current Lagers
wait_for dlg.lvNames0.lvDetails.rows "E2E Dunkel|E2E Helles"
shot 08-explorer
xdotool key Delete
answer_box "Confirm Delete" Return
wait_dialog frmExplorer "Recipe Explorer"
until_ok "$limit" eval '! matches dlg.treeFolders0.rows "*Lagers*"' || fail "the folder stayed in the tree"
shot 09-deleted
xdotool key Escape
until_closed
focus_main
wait_for doc1.changed 1
wait_for doc0.changed 1
wait_for mru0 ""
shot 10-windows-detached

# File > Exit: both windows ask about their unsaved changes (No).
menu f mnuFile x
answer_boxes_until_exit "Unsaved Changes" n

# The stored recipes and folders are gone too.
userdb=$tmp/a/data/Quellmoor/Maltwright/Maltwright.db
if command -v sqlite3 >/dev/null; then
  out=$(sqlite3 "$userdb" "SELECT NAME FROM FOLDERS WHERE STYLE = 0 ORDER BY NAME; SELECT COUNT(*) FROM RECIPES WHERE NAME LIKE 'E2E%'")
  [ "$out" = $'Ales\n0' ] || fail "the database holds: $out"
fi

echo "e2e-library: passed"
echo "screenshots: $shots"
