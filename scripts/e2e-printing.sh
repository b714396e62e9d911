#!/usr/bin/env bash
# Printing and reports, driven from outside under a virtual X server: open a full recipe
# (every page filled, a long note, five salts, kegged) with File > Open, print it with
# File > Print to a PDF file through the print dialog, print again and see the dialog
# reopen on the same file, and read the PDF's text back; then File > Create Report for
# three recipes as HTML, text and rich text, and check each file with the tools a user
# would open it with. Screenshots and the files go to the build folder.
# The recipes are stored beforehand by mw_e2e_seed (built with the tests). Settings and
# the user's database live in a temporary HOME; the program reports what it shows to
# MALTWRIGHT_STATE_FILE, and every step waits for its effect, each wait bounded by
# E2E_WAIT seconds (default 30).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${MW_BUILD_DIR:-$root/build}
shots=$build/e2e-printing
exe=$build/bin/Maltwright
seed=$build/bin/mw_e2e_seed
limit=${E2E_WAIT:-30}
[ -x "$exe" ] && [ -f "$build/bin/Maltwright.db" ] || { echo "FAIL: $exe or its database is missing (build first)"; exit 1; }
[ -x "$seed" ] || { echo "FAIL: $seed is missing (build with the tests)"; exit 1; }
for tool in Xvfb xdotool import pdftotext pdftoppm xmllint unrtf; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed"; exit 1; }
done

tmp=$(mktemp -d)
mkdir -p "$tmp/app" "$tmp/home/Quellmoor" "$shots"
rm -f "$shots"/*.png "$shots"/*.pdf "$shots"/report.*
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
  [ -f "$state" ] && sed 's/^/  state: /' "$state"
  [ -s "$tmp/app.log" ] && sed 's/^/  log: /' "$tmp/app.log"
  exit 1
}

# A window big enough for the document; documents open maximised; no assistant.
cat > "$tmp/home/Quellmoor/Maltwright.ini" <<'EOF'
[Settings]
MainLeft=0
MainTop=0
MainWidth=15000
MainHeight=12000
ChildState=2
ShowAssistantAtStartup=False
EOF

"$seed" "$tmp/app/Maltwright.db" "$tmp/data/Quellmoor/Maltwright/Maltwright.db" || fail "the recipes could not be stored"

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
wait_for() {
  until_ok "$limit" is "$1" "$2" || fail "waited ${limit}s for $1=$2, have '$(value "$1")'"
}
wait_match() {
  until_ok "$limit" matches "$1" "$2" || fail "waited ${limit}s for $1 like '$2', have '$(value "$1")'"
}

main_window=""
find_main() {
  main_window=$(xdotool search --onlyvisible --name '^Maltwright$' 2>/dev/null | head -1 || true)
  [ -n "$main_window" ]
}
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
# tab_to NAME: Tab through the active window until NAME has the focus.
tab_to() {
  local i
  for i in $(seq 1 30); do
    is focus "$1" && return 0
    xdotool key Tab
    sleep 0.1
  done
  wait_for focus "$1"
}
# Types text into the focused line box, replacing what it held.
type_over() {
  xdotool key ctrl+a
  xdotool type --delay 20 "$1"
  wait_for focusText "$1"
}

QT_QPA_PLATFORM=xcb HOME=$tmp/home XDG_CONFIG_HOME=$tmp/home XDG_DATA_HOME=$tmp/data \
  MALTWRIGHT_SPLASH_MS=100 MALTWRIGHT_STATE_FILE=$state \
  "$tmp/app/Maltwright" >"$tmp/app.log" 2>&1 &
app_pid=$!
wait_for started 1
until_ok "$limit" find_main || fail "no main window within ${limit}s"
focus_main

# ---- Open the full recipe -------------------------------------------------------------------------
name="E2E Cascade Pale Ale"
xdotool key ctrl+o
wait_for modal frmOpenSave
wait_for focus txtName
type_over "$name"
xdotool key Return
wait_for modal ""
wait_for doc0.title "$name"
wait_match doc0.OG "1.0[0-9][0-9]"
focus_main
import -window root "$shots/1-opened.png"

# ---- File > Print through the print dialog, to a PDF file -----------------------------------------
# print_to PDF: File > Print, the file name typed into the dialog, Print. Leaves the file
# name the dialog showed when it opened in $shown.
shown=""
print_to() {
  menu f mnuFile p
  wait_for modal dlgPrint
  wait_for active dlgPrint
  tab_to filename
  shown=$(value focusText)
  import -window root "$shots/$2-print-dialog.png"
  type_over "$1"
  xdotool key Return
  wait_for modal ""
  until_ok "$limit" test -s "$1" || fail "no PDF at $1"
}
pdf1=$shots/sheet-1.pdf
pdf2=$shots/sheet-2.pdf
print_to "$pdf1" 2
print_to "$pdf2" 3
[ "$shown" = "$pdf1" ] || fail "the second print dialog showed '$shown', not the first one's file $pdf1"
pdftoppm -png -r 60 "$pdf2" "$shots/4-sheet" || fail "pdftoppm cannot read the PDF"

sheet=$(pdftotext -layout "$pdf2" - | tr -s ' ')
flat=$(tr -s ' \n' '  ' <<<"$sheet")
for text in "$name" "American Pale Ale" "General" "OG:" "FG:" "IBUs:" "Water Treatment" "Source Water: Burton on Trent" \
  "Gypsum - 1 g" "Table Salt - 5 g" "Grains and Extracts" "2-Row Pale Malt - 9 lbs" "Light Dry Malt Extract - 1 lb" \
  "Magnum (12.5 AA%) Pellet Hops - 0.5 oz - Boil For 60 min" \
  "Cascade (6 AA%) Pellet Hops - 1 oz - Boil For 15 min (use hop socks)" \
  "Centennial (9.5 AA%) Pellet Hops - 1 oz - Dry Hop For 5 days (use hop socks)" \
  "Irish Moss - 1 tsp (Boil - For 15 min)" "Keg beer - store at a temperature of 38 F and a pressure of 12 psi" \
  "05/04/2024 - Pitched Yeast - Wyeast 1056 - American Ale" "$name - Page 1"; do
  grep -qF -- "$text" <<<"$sheet" || fail "the printed sheet lacks '$text'"
done
for text in "Mash the grains at 152 F for sixty minutes" "crash cool before kegging" \
  "so the hops can come out after five days."; do
  grep -qF -- "$text" <<<"$flat" || fail "the printed notes lack '$text'"
done
# Five salts in two columns: 1 and 4, 2 and 5, 3 alone.
grep -qE "Gypsum - 1 g +Chalk - 4 g" <<<"$sheet" || fail "salts 1 and 4 do not share a line"
grep -qE "Calcium Chloride - 2 g +Table Salt - 5 g" <<<"$sheet" || fail "salts 2 and 5 do not share a line"

# ---- File > Create Report: three recipes, three file types ----------------------------------------
# report KEY EXT: the wizard with the open recipe chosen already, two more added from the
# tree, the file type chosen by its first letter, a file name without extension that the
# type completes, Finish.
report() {
  local key=$1 ext=$2 base=$shots/report
  menu f mnuFile t
  wait_for modal frmPrintWizard
  wait_for active frmPrintWizard
  wait_for focus optVolAsIs
  if [ "$ext" = TXT ]; then
    xdotool key Down Down   # Liters
    wait_for focus optVolLiters
  fi
  xdotool key Return
  wait_for focus treeRecipes
  for recipe in "E2E Amber" "E2E Brown"; do
    xdotool type --delay 20 "$recipe"
    wait_for focusItem "$recipe"
    xdotool key Return
    sleep 0.5   # the tree's type-ahead starts afresh
  done
  [ "$ext" = HTM ] && import -window root "$shots/5-report-recipes.png"
  click_at modal.at.cmdNext
  wait_for focus txtFileName
  type_over "$base"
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
  [ "$ext" = HTM ] && import -window root "$shots/6-report-output.png"
  xdotool key Return
  wait_for modal ""
  [ -s "$base.$ext" ] || fail "no report at $base.$ext"
  for recipe in "$name" "E2E Amber" "E2E Brown"; do
    grep -qF "$recipe" "$base.$ext" || fail "$base.$ext lacks $recipe"
  done
}
report h HTM
report t TXT
report r RTF

lint=$(xmllint --html --noout "$shots/report.HTM" 2>&1) || fail "xmllint refuses the HTML report: $lint"
[ -z "$lint" ] || fail "xmllint reports: $lint"
rtf=$(unrtf --text "$shots/report.RTF" 2>/dev/null) || fail "unrtf cannot read the RTF report"
for recipe in "$name" "E2E Amber" "E2E Brown"; do
  grep -qF "$recipe" <<<"$rtf" || fail "the RTF report as text lacks $recipe"
done
grep -qF "Mash the grains at 152 F" <<<"$rtf" || fail "the RTF report lacks the notes"

text=$(tr -d '\r' <"$shots/report.TXT")
grep -qE "^ +$name *\$" <<<"$text" || fail "the text report does not centre the recipe name"
grep -qF "Boil Volume: 24.60 Liters" <<<"$text" || fail "the text report does not give volumes in litres"
grep -qF "Alcohol Content: 5.2% abv" <<<"$text" || fail "the text report lacks the alcohol content"
long=$(awk 'length($0) > 79' <<<"$text")
[ -z "$long" ] || fail "text report lines run past the page: $long"
echo "---- the text report"
sed -n '1,24p' <<<"$text"
echo "----"

focus_main
import -window root "$shots/7-done.png"
menu f mnuFile x
until_ok "$limit" eval '! kill -0 "$app_pid" 2>/dev/null' || fail "Maltwright did not end within ${limit}s of File > Exit"
code=0
wait "$app_pid" || code=$?
app_pid=""
[ "$code" -eq 0 ] || fail "Maltwright ended with code $code"

echo "e2e-printing: passed"
echo "screenshots and files: $shots"
