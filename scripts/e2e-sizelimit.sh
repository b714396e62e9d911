#!/usr/bin/env bash
# A file size limit (ulimit -f, for the program alone), driven from outside under a virtual X
# server: a write past it fails with "File too large" and the program goes on, where it
# used to be ended by the system (SIGXFSZ) with every unsaved recipe. Under a limit of
# 64 KiB, a text report and an export of a recipe with long notes are refused in words, and
# the program still opens a recipe; under a limit of the database's own size, Save As of
# that recipe, which would grow the database past it, is refused in words, the recipe window
# keeps its unsaved change, and File > Exit still asks about it. The database is whole and
# as it was. The recipes are stored beforehand by mw_e2e_seed (built with the tests).
name=e2e-sizelimit
needs=sqlite3
source "$(dirname "$0")/lib/e2e-support.sh"
seeded_install "$tmp"
long="E2E Cascade Pale Ale"
# Notes of about 120 KB, and no free page left in the file: a copy of the recipe grows it.
sqlite3 "$db" "UPDATE RECIPES SET NOTES = NOTES || replace(hex(zeroblob(20000)), '00', 'Stir. ')
               WHERE NAME = '$long'; VACUUM;" || fail "the long notes could not be stored"
stored=$(sqlite3 "$db" "SELECT NAME || '|' || TV FROM RECIPES ORDER BY NAME")

# alive WHEN: the program has not ended (SIGXFSZ ends it with code 153).
alive() {
  local code=0
  kill -0 "$app_pid" 2>/dev/null && return
  wait "$app_pid" || code=$?
  app_pid=""
  fail "$1: Maltwright ended with code $code"
}
# refused SHOT TEXT WHEN: an error box says exactly TEXT (a line break in it is reported as a
# carriage return and a blank), a screenshot SHOT of it, answered, and the program goes on.
box_or_end() { { is modal "" && is dlg.title Error; } || ! kill -0 "$app_pid" 2>/dev/null; }
refused() {
  until_ok "$limit" box_or_end || fail "$3: no box within ${limit}s"
  alive "$3"
  wait_dialog "" Error
  [ "$(value dlg.text)" = "$2" ] || fail "$3: the box said '$(value dlg.text)'"
  shot "$1"
  xdotool key Return
  alive "$3"
}

# ---- Under a limit of 64 KiB: a report and an export -----------------------------------------
app_limits=(-f 64)
start_app "$tmp"
open_recipe "$long"
wait_for doc0.title "$long"

# File > Create Report: a text report of the open recipe, chosen already.
report=$tmp/long.txt
menu f mnuFile t
wait_dialog frmPrintWizard
wait_for focus optVolAsIs
xdotool key Return
wait_for focus treeRecipes
click_at dlg.at.cmdNext
wait_for focus txtFileName
type_text "$report"
xdotool key Return
refused 1-report-refused "Could not write report file \"$report\":"$'\r'" File too large" "the report"
wait_for focus txtFileName
xdotool key Escape
until_closed
[ ! -e "$report" ] || fail "the refused report left $report"

# File > Export of every recipe.
export=$tmp/long.mwr
menu f mnuFile r
wait_dialog frmImportExport "Export Recipes"
click_at "dlg.at.treeRecipes.My Recipe Folders"
click_at dlg.at.cmdAdd
wait_match dlg.lstRecipes.rows "*$long*"
click_at dlg.at.cmdNext
wait_dialog QFileDialog "Export Recipes"
type_text "$export"
xdotool key Return
refused 2-export-refused "Could not write \"$export\": File too large" "the export"
until_closed
wait_for busy 0
[ -z "$(ls -A "$tmp" | grep -F long.mwr || true)" ] || fail "the refused export left: $(ls -A "$tmp")"

# Still answering: another recipe opens.
open_recipe "E2E Amber"
wait_for documents 2
quit_app
echo "under a limit of 64 KiB: the report and the export refused with \"File too large\", the program went on"

# ---- Under a limit of the database's size: a save that would grow it --------------------------
app_limits=(-f $(($(stat -c %s "$db") / 1024)))
start_app "$tmp"
open_recipe "$long"
wait_for doc0.title "$long"
type_field doc0 txtTotalVol "6 gal"
wait_for doc0.changed 1
menu f mnuFile a
wait_dialog frmOpenSave "Save * As..."
to_name_box
type_text "E2E Long Copy"
xdotool key Return
refused 3-save-refused "Error during save:"$'\r'" File too large (778)" "the save"
until_closed
wait_for doc0.title "$long"
wait_for doc0.changed 1
wait_for doc0.txtTotalVol "6 gal"

# File > Exit still asks about the unsaved change; No leaves it unsaved.
menu f mnuFile x
answer_boxes_until_exit "Unsaved Changes" n
app_limits=()
[ "$(sqlite3 "$db" "PRAGMA integrity_check")" = ok ] || fail "the database is damaged: $(sqlite3 "$db" "PRAGMA integrity_check" 2>&1)"
now=$(sqlite3 "$db" "SELECT NAME || '|' || TV FROM RECIPES ORDER BY NAME")
[ "$now" = "$stored" ] || fail "the database holds: $now"
echo "under a limit of the database's size: Save As refused with \"File too large\", the change kept, the database as it was"

echo "e2e-sizelimit: passed"
echo "screenshots: $shots"
