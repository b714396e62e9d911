#!/usr/bin/env bash
# Printing and reports, driven from outside under a virtual X server: open a full recipe
# (every page filled, a long note, five salts, kegged) with File > Open, print it with
# File > Print to a PDF file through the print dialog (which proposes the recipe's name in
# the home folder, not the program's folder, which lies in the home folder here as in a
# brewer's clone), print again and see the dialog reopen on the same file, and read the
# PDF's text back; a new PDF has the mode the umask gives, and one printed over a file, by
# its name or through a link to it, keeps that file's mode (and its group and access list)
# and leaves the link a link; one
# printed through a link to a file not there yet makes that file and leaves the link; the
# recipe database, through a link, is refused in the dialog, which stays open on the name;
# the dialog offers no page range; a file in a folder that does not exist, a read-only file
# and (as root, on a file system mounted read-only) a folder the brewer may not write are
# refused in the dialog with the reason, the dialog staying open on the name;
# a print onto a full disk says so, and the next print of the run writes its PDF whole;
# another recipe's sheet is proposed in the folder chosen, and that folder is kept for the
# next run; then File > Create Report for
# three recipes as HTML, text and rich text, and check each file with the tools a user
# would open it with. Screenshots and the files go to the build folder.
# The recipes are stored beforehand by mw_e2e_seed (built with the tests).
name=e2e-printing
needs="pdftotext pdftoppm xmllint unrtf setfacl getfacl"
source "$(dirname "$0")/lib/e2e-support.sh"
rm -f "$shots"/*.pdf "$shots"/report.*
seeded_install "$tmp"

# tab_to NAME: Tab through the active window until NAME has the focus.
tab_to() {
  local i before
  for i in $(seq 1 30); do
    is focus "$1" && return 0
    before=$(value focus)
    xdotool key Tab
    wait_change focus "$before"
  done
  wait_for focus "$1"
}

# The program's folder inside the home folder, as in a brewer's clone started by the README's
# command; the files it makes take their modes from a brewer's usual umask.
umask 022
app_env=(HOME="$tmp")
start_app "$tmp"

# ---- Open the full recipe -------------------------------------------------------------------------
full="E2E Cascade Pale Ale"
open_recipe "$full"
wait_for doc0.title "$full"
wait_match doc0.txtOG "1.0[0-9][0-9]"
focus_main
shot 1-opened

# ---- File > Print through the print dialog, to a PDF file -----------------------------------------
# print_to PDF: File > Print, the file name typed into the dialog, Print. Leaves the file
# name the dialog showed when it opened in $shown.
shown=""
print_to() {
  menu f mnuFile p
  wait_dialog dlgPrint
  tab_to filename
  shown=$(value focusText)
  shot $2-print-dialog
  type_text "$1"
  xdotool key Return
  until_closed
  until_ok "$limit" test -s "$1" || fail "no PDF at $1"
}
# print_proposed SHOT: File > Print, to the file the dialog proposes (the last PDF written
# for the recipe), in its file box; Return there then prints. (Put into the box, not typed,
# the name opens no completion list, which would take the Return.) Leaves the file proposed
# in $shown.
print_proposed() {
  menu f mnuFile p
  wait_dialog dlgPrint
  tab_to filename
  shown=$(value focusText)
  shot $1-print-dialog
}
# print_again SHOT: print_proposed where the file is there: Print, and Yes to the dialog's
# question whether to replace it.
print_again() {
  print_proposed $1
  local before
  before=$(stat -L -c %i "$shown")
  xdotool key Return
  answer_box "Print" y
  until_closed
  until_ok "$limit" test "$(stat -L -c %i "$shown")" != "$before" || fail "$shown was not printed over"
}
pdf1=$shots/sheet-1.pdf
pdf2=$shots/sheet-2.pdf
print_to "$pdf1" 2
echo "first print dialog proposed: $shown"
[ "$shown" = "$tmp/$full.pdf" ] || fail "the first print dialog proposed '$shown', not the recipe's name in the home folder"
print_to "$pdf2" 3
[ "$shown" = "$pdf1" ] || fail "the second print dialog showed '$shown', not the first one's file $pdf1"
[ -z "$(ls -A "$tmp/app" | grep -i pdf)" ] || fail "a PDF went into the program's folder: $(ls -A "$tmp/app")"
pdftoppm -png -r 60 "$pdf2" "$shots/4-sheet" || fail "pdftoppm cannot read the PDF"

sheet=$(pdftotext -layout "$pdf2" - | tr -s ' ')
flat=$(tr -s ' \n' '  ' <<<"$sheet")
for text in "$full" "American Pale Ale" "General" "OG:" "FG:" "IBUs:" "Water Treatment" "Source Water: Burton on Trent" \
  "Gypsum - 1 g" "Table Salt - 5 g" "Grains and Extracts" "2-Row Pale Malt - 9 lbs" "Light Dry Malt Extract - 1 lb" \
  "Magnum (12.5 AA%) Pellet Hops - 0.5 oz - Boil For 60 min" \
  "Cascade (6 AA%) Pellet Hops - 1 oz - Boil For 15 min (use hop socks)" \
  "Centennial (9.5 AA%) Pellet Hops - 1 oz - Dry Hop For 5 days (use hop socks)" \
  "Irish Moss - 1 tsp (Boil - For 15 min)" "Keg beer - store at a temperature of 38 F and a pressure of 12 psi" \
  "05/04/2024 - Pitched Yeast - Wyeast 1056 - American Ale" "$full - Page 1"; do
  grep -qF -- "$text" <<<"$sheet" || fail "the printed sheet lacks '$text'"
done
for text in "Mash the grains at 152 F for sixty minutes" "crash cool before kegging" \
  "so the hops can come out after five days."; do
  grep -qF -- "$text" <<<"$flat" || fail "the printed notes lack '$text'"
done
# Five salts in two columns: 1 and 4, 2 and 5, 3 alone.
grep -qE "Gypsum - 1 g +Chalk - 4 g" <<<"$sheet" || fail "salts 1 and 4 do not share a line"
grep -qE "Calcium Chloride - 2 g +Table Salt - 5 g" <<<"$sheet" || fail "salts 2 and 5 do not share a line"

# ---- The PDF's file: its mode, and a link --------------------------------------------------------
mode=$(stat -c %A "$pdf1")
echo "a new PDF: $mode"
[ "$mode" = "-rw-r--r--" ] || fail "a new PDF is $mode, not the -rw-r--r-- the umask gives"
# Printed over a -rw-r--r-- file: it keeps that mode.
chmod 0644 "$pdf2"
print_again 4a
[ "$shown" = "$pdf2" ] || fail "the dialog proposed '$shown', not the last PDF written, $pdf2"
mode=$(stat -c %A "$pdf2")
echo "a PDF printed over a -rw-r--r-- one: $mode"
[ "$mode" = "-rw-r--r--" ] || fail "a PDF printed over a -rw-r--r-- one is $mode"
# Printed over a file of a shared group whose access list gives that group nothing and one
# named user read and write (its mode shows the list's mask, 0660): the new file keeps the
# list, the group and the mode, so the group's members get no more than before.
shared_group=$(id -g)
[ "$(id -u)" = 0 ] && shared_group=4242 # only root gives a file a group it is not in
chgrp "$shared_group" "$pdf2"
chmod 0660 "$pdf2"
setfacl -m g::---,u:4243:rw,m::rw "$pdf2"
acl_before=$(getfacl -cn "$pdf2")
print_again 4a2
acl_after=$(getfacl -cn "$pdf2")
echo "a PDF printed over one with an access list: $(stat -c '%A %g' "$pdf2"), $(tr '\n' ' ' <<<"$acl_after")"
[ "$acl_after" = "$acl_before" ] || fail "the access list became: $acl_after (was: $acl_before)"
[ "$(stat -c %g "$pdf2")" = "$shared_group" ] || fail "the PDF's group became $(stat -c %g "$pdf2")"
# Printed over through a link to a file a brewer may share: that file is replaced, keeping
# its mode, and the link stays. (The name printed to first, then made a link, so that the
# dialog proposes it.)
mkdir -p "$shots/real"
rm -f "$shots/link.pdf" "$shots/real/target.pdf"
print_to "$shots/link.pdf" 4b
rm "$shots/link.pdf"
echo "earlier sheet" >"$shots/real/target.pdf"
chmod 0644 "$shots/real/target.pdf"
ln -s real/target.pdf "$shots/link.pdf"
# printed_through_link HOW: the dialog proposed the link, which stays a link, and the file it
# leads to, alone in its folder, holds the PDF, -rw-r--r--.
printed_through_link() {
  [ "$shown" = "$shots/link.pdf" ] || fail "the dialog proposed '$shown', not the link printed to"
  echo "printed $1:"
  ls -l "$shots/link.pdf" "$shots/real/target.pdf" | sed "s|$shots/||"
  [ -L "$shots/link.pdf" ] && [ "$(readlink "$shots/link.pdf")" = real/target.pdf ] || fail "the link was replaced"
  grep -q "^%PDF" "$shots/real/target.pdf" || fail "the file the link leads to holds no PDF"
  mode=$(stat -c %A "$shots/real/target.pdf")
  [ "$mode" = "-rw-r--r--" ] || fail "the PDF printed $1 is $mode, not -rw-r--r--"
  [ -z "$(ls -A "$shots/real" | grep -v '^target.pdf$')" ] || fail "files were left beside the PDF: $(ls -A "$shots/real")"
}
print_again 4c
printed_through_link "over a -rw-r--r-- file through a link"
# Through the link to a file not there yet: the sheet makes that file, with the mode the umask
# gives, and the link stays. (The dialog's own check of the name makes the file and removes
# it again: the file the link leads to, not the link.)
rm "$shots/real/target.pdf"
print_proposed 4d
xdotool key Return
until_closed
until_ok "$limit" test -s "$shots/real/target.pdf" || fail "no PDF at the file the link leads to: $(ls -lA "$shots" "$shots/real")"
printed_through_link "through a link to a file not there yet"

# ---- The recipe database refused in the print dialog ---------------------------------------------
# The name proposed now leads to the database: Print is refused in the printer's words before
# anything opens the file, and the dialog stays open on the name, with the keyboard in its
# file box for another.
was=$(stat -c %i.%Y.%s "$db")
ln -sfn "$db" "$shots/link.pdf"
print_proposed 4e
xdotool key Return
wait_dialog "" "Error During Print Job"
[[ "$(value dlg.text)" == *"Could not write \"$shots/link.pdf\": It is the recipe database."* ]] \
  || fail "the print to a link to the database ended in: $(value dlg.text)"
shot 4e-the-database-refused
xdotool key Return
wait_dialog dlgPrint
wait_for focus filename
wait_for focusText "$shots/link.pdf"
shot 4f-the-print-dialog-again
xdotool key Escape
until_closed
[ "$(stat -c %i.%Y.%s "$db")" = "$was" ] || fail "the database was changed"
rm "$shots/link.pdf"

# ---- No page range ---------------------------------------------------------------------------------
# Whole recipes only: with the dialog's options opened (its button's key, alt+o), the copies
# are offered (collated or not), and neither a page range nor a selection nor the current
# page, nor odd or even pages.
menu f mnuFile p
wait_dialog dlgPrint
xdotool key alt+o
wait_match dlg.at.collate "?*"
for part in gbPrintRange printAll printRange pagesRadioButton pagesLineEdit printSelection printCurrentPage \
  pageSetCombo; do
  [ -z "$(value "dlg.at.$part")" ] || fail "the print dialog offers $part, at $(value "dlg.at.$part")"
done
shot 4i-no-page-range
echo "the print dialog's options: Collate at $(value dlg.at.collate), no page range"
xdotool key Escape
until_closed

# ---- Names the printer refuses, refused in the dialog with the reason -----------------------------
# refused_in_dialog FILE REASON SHOT: Print (the name in the file box) ends in the printer's
# box with the reason, before the dialog's own check would say only that the file is not
# writable, or ask whether to replace it; the dialog stays open on the name, with the
# keyboard in its file box.
refused_in_dialog() {
  xdotool key Return
  wait_dialog "" "Error During Print Job"
  [[ "$(value dlg.text)" == *"Could not write \"$1\": $2"* ]] || fail "the print to $1 ended in: $(value dlg.text)"
  shot "$3"
  xdotool key Return
  wait_dialog dlgPrint
  wait_for focus filename
  wait_for focusText "$1"
  xdotool key Escape
  until_closed
  echo "refused in the dialog: $1: $2"
}
# A file in a folder that does not exist.
menu f mnuFile p
wait_dialog dlgPrint
tab_to filename
type_text "$tmp/nowhere/sheet.pdf"
refused_in_dialog "$tmp/nowhere/sheet.pdf" "The folder \"$tmp/nowhere\" does not exist." 4j-no-such-folder
[ ! -e "$tmp/nowhere" ] || fail "the folder was made"
# A file the brewer made read-only (printed first, so that the dialog proposes it).
print_to "$shots/read-only.pdf" 4k
chmod 0444 "$shots/read-only.pdf"
kept=$(md5sum <"$shots/read-only.pdf")
print_proposed 4l
[ "$shown" = "$shots/read-only.pdf" ] || fail "the dialog proposed '$shown', not $shots/read-only.pdf"
refused_in_dialog "$shots/read-only.pdf" "It is read-only. Choose another file, or make this one writable first." 4l-read-only
[ "$(md5sum <"$shots/read-only.pdf")" = "$kept" ] && [ "$(stat -c %a "$shots/read-only.pdf")" = 444 ] \
  || fail "the read-only file was changed: $(ls -l "$shots/read-only.pdf")"
[ -z "$(ls -A "$shots" | grep '^\.')" ] || fail "files were left beside it: $(ls -A "$shots")"
rm -f "$shots/read-only.pdf"
# A folder the brewer may not write: as root, a file system mounted read-only; elsewhere one
# without write permission.
locked=$tmp/locked
small=$tmp/small-disk
mkdir -p "$locked" "$small"
more_cleanup() {
  mountpoint -q "$small" && umount -l "$small"
  mountpoint -q "$locked" && umount -l "$locked"
  return 0
}
if [ "$(id -u)" -eq 0 ]; then
  mount -t tmpfs -o ro,size=64k tmpfs "$locked" 2>/dev/null && why="Read-only file system" || why=""
else
  chmod 0555 "$locked"
  why="Permission denied"
fi
if [ -n "$why" ]; then
  menu f mnuFile p
  wait_dialog dlgPrint
  tab_to filename
  type_text "$locked/sheet.pdf"
  refused_in_dialog "$locked/sheet.pdf" "$why" 4m-locked-folder
  [ -z "$(ls -A "$locked")" ] || fail "the print left: $(ls -A "$locked")"
else
  echo "left out: a folder mounted read-only (no file system of its own can be mounted here)"
fi

# ---- A disk without room: the print says why, and the next print of the run is whole -------------
# A file system of its own, nearly full: where the script may mount one (as root); elsewhere
# the step is left out. The print there is refused in the system's words and leaves nothing;
# the next print of the run, to a folder with room, writes its PDF whole (Qt's own PDF
# engine would keep the failed write for the life of the printer the program keeps).
if [ "$(id -u)" -eq 0 ] && mount -t tmpfs -o size=64k,mode=0777 tmpfs "$small" 2>/dev/null; then
  head -c 60k /dev/zero >"$small/filler" 2>/dev/null || true
  menu f mnuFile p
  wait_dialog dlgPrint
  tab_to filename
  type_text "$small/sheet.pdf"
  xdotool key Return
  wait_dialog "" "Error During Print Job"
  [[ "$(value dlg.text)" == *"Could not write \"$small/sheet.pdf\": No space left on device"* ]] \
    || fail "the print onto a full disk ended in: $(value dlg.text)"
  shot 4g-no-room
  xdotool key Return
  until_closed
  [ "$(ls -A "$small")" = filler ] || fail "the print onto a full disk left: $(ls -A "$small")"
  rm "$small/filler"
  print_to "$shots/after-no-room.pdf" 4h
  pdftotext "$shots/after-no-room.pdf" - | grep -qF "$full - Page 1" || fail "the print after one without room is not whole"
  echo "a print onto a full disk, then one with room: refused in words, then whole"
else
  echo "left out: a print onto a full disk (no file system of its own can be mounted here)"
fi

# ---- File > Create Report: three recipes, three file types ----------------------------------------
# report KEY EXT: the wizard with the open recipe chosen already, two more added from the
# tree, the file type chosen by its first letter, a file name without extension that the
# type completes, Finish.
report() {
  local key=$1 ext=$2 base=$shots/report
  menu f mnuFile t
  wait_dialog frmPrintWizard
  wait_for focus optVolAsIs
  if [ "$ext" = TXT ]; then
    xdotool key Down Down   # Liters
    wait_for focus optVolLiters
  fi
  xdotool key Return
  wait_for focus treeRecipes
  for recipe in "E2E Amber" "E2E Brown"; do
    xdotool type --delay 20 "$recipe"
    wait_for focusItem "$recipe"   # found, maybe before the last letters are in
    xdotool key Return
    until_ok "$limit" has_entry dlg.lstRecipes.rows "$recipe" || fail "$recipe was not chosen: $(value dlg.lstRecipes.rows)"
    sleep 0.5   # the tree's type-ahead starts afresh
  done
  [ "$ext" = HTM ] && shot 5-report-recipes
  click_at dlg.at.cmdNext
  wait_for focus txtFileName
  type_text "$base"
  xdotool key shift+Tab shift+Tab
  wait_for focus cmbFileType
  # Text is chosen at the start: the extension comes with a change of type.
  if [ "$ext" = TXT ]; then
    xdotool key r
    wait_match focusItem "R*"
    sleep 0.5   # the list's type-ahead starts afresh
  fi
  xdotool key "$key"
  wait_match focusItem "${ext:0:1}*"
  xdotool key Tab Tab
  wait_for focus txtFileName
  wait_for focusText "$base.$ext"
  [ "$ext" = HTM ] && shot 6-report-output
  xdotool key Return
  until_closed
  [ -s "$base.$ext" ] || fail "no report at $base.$ext"
  for recipe in "$full" "E2E Amber" "E2E Brown"; do
    grep -qF "$recipe" "$base.$ext" || fail "$base.$ext lacks $recipe"
  done
}
report h HTM
report t TXT
report r RTF

lint=$(xmllint --html --noout "$shots/report.HTM" 2>&1) || fail "xmllint refuses the HTML report: $lint"
[ -z "$lint" ] || fail "xmllint reports: $lint"
rtf=$(unrtf --text "$shots/report.RTF" 2>/dev/null) || fail "unrtf cannot read the RTF report"
for recipe in "$full" "E2E Amber" "E2E Brown"; do
  grep -qF "$recipe" <<<"$rtf" || fail "the RTF report as text lacks $recipe"
done
grep -qF "Mash the grains at 152 F" <<<"$rtf" || fail "the RTF report lacks the notes"

text=$(tr -d '\r' <"$shots/report.TXT")
grep -qE "^ +$full *\$" <<<"$text" || fail "the text report does not centre the recipe name"
grep -qF "Boil Volume: 24.60 Liters" <<<"$text" || fail "the text report does not give volumes in litres"
grep -qF "Alcohol Content: 5.2% abv" <<<"$text" || fail "the text report lacks the alcohol content"
long=$(awk 'length($0) > 79' <<<"$text")
[ -z "$long" ] || fail "text report lines run past the page: $long"
echo "---- the text report"
sed -n '1,24p' <<<"$text"
echo "----"

# ---- Another recipe's sheet: its own name, in the folder chosen last -------------------------------
# proposed_for RECIPE: File > Print of that recipe, opened; the file the dialog proposes, in
# $shown; the dialog cancelled.
proposed_for() {
  open_recipe "$1"
  wait_match "doc$(active_doc).title" "$1"
  menu f mnuFile p
  wait_dialog dlgPrint
  tab_to filename
  shown=$(value focusText)
  shot "$2"
  xdotool key Escape
  until_closed
}
proposed_for "E2E Amber" 7-print-dialog-another-recipe
[ "$shown" = "$shots/E2E Amber.pdf" ] || fail "another recipe's sheet was proposed as '$shown', not in the folder chosen last"

focus_main
shot 8-done
quit_app
grep -qxF "PdfFolder=$shots" "$tmp/home/Quellmoor/Maltwright.ini" || fail "the folder chosen for a PDF was not kept"

echo "e2e-printing: passed"
echo "screenshots and files: $shots"
