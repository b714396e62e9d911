#!/usr/bin/env bash
# The recipe database stays Maltwright's alone while it runs, driven from outside under a
# virtual X server. Whatever the brewer browses in the file dialogs (File > Import's and
# File > Export's, which open each file of a folder they list to learn its type and close
# it again) or chooses there (the database itself, or a link to it, refused in words), the
# sqlite3 shell is told "database is locked" when it would change the database, and no
# record lock of the file has gone; so in the next run too, whose dialogs start in the data
# folder. The shell's change refused, the brewer saves two recipes and the database is
# whole, and the program starts again on it. The recipes are stored beforehand by
# mw_e2e_seed (built with the tests). Screenshots go to the build folder.
name=e2e-database
needs=sqlite3
source "$(dirname "$0")/lib/e2e-support.sh"
seeded_install "$tmp"
ln -s "$db" "$tmp/link.mwr"

# held WHEN: another program's change of the database is refused ("database is locked"),
# and the record locks of the file are all there still: SQLite's of the pending, reserved
# and shared bytes, which the system lists in /proc/locks.
held() {
  local out inode
  out=$(sqlite3 -cmd '.timeout 300' "$db" "BEGIN IMMEDIATE; CREATE TABLE P (X); COMMIT;" 2>&1) \
    && fail "$1: another program changed the database"
  [[ "$out" == *"database is locked"* ]] || fail "$1: the sqlite3 shell said: $out"
  inode=$(stat -c %i "$db")
  grep -q ":$inode 1073741824 " /proc/locks || fail "$1: the database has no record lock: $(grep ":$inode " /proc/locks)"
}

# into_folder TITLE [FOLDER]: the file dialog titled TITLE goes to FOLDER (the data folder
# without it), typed into its name box as the brewer types it, and lists it.
listed() { matches dlg.lookInCombo "$1"; }
into_folder() {
  local to=${2:-$folder}
  wait_dialog QFileDialog "$1"
  listed "$to" || {
    type_text "$to/"
    xdotool key Return
  }
  until_ok "$limit" listed "$to" || fail "the file dialog did not go to $to: $(value dlg.lookInCombo)"
}
# refused FILE: File > Import of FILE, its name typed into the dialog listing its folder, is
# refused as the recipe database, naming FILE.
refused() {
  menu f mnuFile i
  into_folder "Import Recipes" "$(dirname "$1")"
  type_text "$(basename "$1")"
  xdotool key Return
  wait_dialog "" Error
  [[ "$(value dlg.text)" == *"It is the recipe database."* && "$(value dlg.text)" == *"\"$1\""* ]] \
    || fail "the import of $1 ended in: $(value dlg.text)"
}

# ---- First run ----------------------------------------------------------------------------------
start_app "$tmp"
held "at the start"

menu f mnuFile i
into_folder "Import Recipes"
shot 1-import-lists-the-data-folder
xdotool key Escape
until_closed
held "after File > Import listed the data folder"

menu f mnuFile r
wait_dialog frmImportExport "Export Recipes"
click_at "dlg.at.treeRecipes.My Recipe Folders"
click_at dlg.at.cmdAdd
wait_match dlg.lstRecipes.rows "E2E*"
click_at dlg.at.cmdNext
into_folder "Export Recipes"
shot 2-export-lists-the-data-folder
xdotool key Escape
until_closed
held "after File > Export listed the data folder"

refused "$tmp/link.mwr"
xdotool key Return
until_closed
held "after the import of a link to the database was refused"

refused "$db"
shot 3-the-database-refused
xdotool key Return
until_closed
held "after the import of the database was refused"
quit_app

# ---- The next run: the dialogs start in the data folder, left there by the refused import -------
start_app "$tmp"
held "at the next start"
menu f mnuFile i
wait_dialog QFileDialog "Import Recipes"
listed "$folder" || fail "the next run's dialog started in $(value dlg.lookInCombo)"
shot 4-next-run-lists-the-data-folder
xdotool key Escape
until_closed
held "after the next run's File > Import listed the data folder"

# Another program's change (a table and 200 rows) is refused, and the brewer saves two
# recipes: the database is whole and holds them.
rows=$(for i in $(seq 200); do printf 'INSERT INTO P VALUES (%d);' "$i"; done)
out=$(sqlite3 -cmd '.timeout 300' "$db" "CREATE TABLE P (X); $rows" 2>&1) && fail "another program wrote the database"
[[ "$out" == *"database is locked"* ]] || fail "the sqlite3 shell said: $out"
for copy in "E2E Copy One" "E2E Copy Two"; do
  open_recipe "E2E Cascade Pale Ale"
  wait_for documents 1
  menu f mnuFile a
  wait_dialog frmOpenSave "Save * As..."
  to_name_box
  type_text "$copy"
  xdotool key Return
  until_closed
  wait_for doc0.title "$copy"
  wait_for doc0.changed 0
  menu f mnuFile c
  wait_for documents 0
done
quit_app
[ "$(sqlite3 "$db" "PRAGMA integrity_check")" = ok ] || fail "the database is damaged: $(sqlite3 "$db" "PRAGMA integrity_check" 2>&1)"
out=$(sqlite3 "$db" "SELECT NAME FROM RECIPES WHERE NAME LIKE 'E2E Copy%' ORDER BY NAME; SELECT count(*) FROM sqlite_master WHERE name = 'P'")
[ "$out" = $'E2E Copy One\nE2E Copy Two\n0' ] || fail "the database holds: $out"
start_app "$tmp"
held "at the start after the saves"
quit_app

echo "e2e-database: passed"
echo "screenshots: $shots"
