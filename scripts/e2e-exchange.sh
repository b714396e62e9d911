#!/usr/bin/env bash
# Recipe explorer and exchange files tried as a new user would, under a virtual X server.
# In one program folder: three recipes; in the explorer browse by folder and by style,
# make a folder, drag two recipes into it, give the third a style by dragging it there
# and rename that style; File > Export the three to mine.mwr, and four times again while
# another program holds it (refused once it has held on ten seconds by the clock the script
# moves, going ahead as it lets
# go, and appended twice, with name questions, as it lets go), keys typed meanwhile handled
# at the export's end, and a click made meanwhile one click there once the name questions
# are answered by key; a double-click in Beer Name and a click there 1.2 s later, made while
# four more appends wait and while an export waits until it is refused, are a double-click
# and a click, the questions answered by key and by mouse, in a maximised recipe window and
# in a normal one; and while a
# sqlite3 shell has it open in WAL mode; delete the folder in the explorer. In a second
# program folder (a database of its own, normal recipe windows): File > Import mine.mwr
# three times while a sqlite3 shell is inside a change of it (refused once it has held on ten
# seconds by that clock, going ahead as it quits, keys typed meanwhile handled before the box and the
# dialog, and a double-click and a click 1.2 s later handled as they were made), a copy
# through a link beside a change a killed shell left unfinished (refused), and through a
# hard link of it (refused: the file has other names), then into a
# folder made in the folder chooser, a name conflict answered
# Rename, the list of styles not imported; then a second start with mine.mwr as argument:
# the running program imports it and comes to the front, the second start ends.
# Screenshots go to the build folder (e2e-exchange/).
name=e2e-exchange
source "$(dirname "$0")/lib/e2e-support.sh"

file=$tmp/mine.mwr

# new_recipe NAME: File > New, Save As NAME into the folder shown, close the window.
new_recipe() {
  focus_main
  xdotool key ctrl+n
  wait_for documents 1
  menu f mnuFile a
  wait_dialog frmOpenSave "Save 'Untitled *' As..."
  to_name_box
  type_text "$1"
  xdotool key Return
  until_closed
  wait_for doc0.title "$1"
  menu f mnuFile c
  wait_for documents 0
}

# export_all [SHOT [append]]: File > Export, every recipe of "My Recipe Folders" chosen (a
# screenshot SHOT of the choice), to mine.mwr; appended to it with "append".
export_all() {
  menu f mnuFile r
  wait_dialog frmImportExport "Export Recipes"
  click_at "dlg.at.treeRecipes.My Recipe Folders"
  click_at dlg.at.cmdAdd
  wait_for dlg.lstRecipes.rows "Export Brown|Export Pale|Export Stout"
  wait_match dlg.at.cmdNext "*,*"
  [ -z "${1:-}" ] || shot "$1"
  [ "${2:-}" != append ] || click_at dlg.at.chkAppend
  click_at dlg.at.cmdNext
  wait_dialog QFileDialog "Export Recipes"
  type_text "$file"
  xdotool key Return
}

# nth_after ROWS-KEY ENTRY N: the row N places after ENTRY in a view's rows.
nth_after() {
  value "$1" | tr '|' '\n' | grep -A "$3" -x -F "$2" | sed -n "$(($3 + 1))p"
}

# ---- First program folder: recipes, explorer, export ------------------------------------------
make_install "$tmp/a"
# Every export of more than one recipe shows its progress. The waits for another program are
# timed by a clock the script moves (wait_clock_passes): its steps inside a wait take as long
# as a busy machine makes them, and a wait is refused only once the script has let ten
# seconds pass on that clock.
wait_clock=$tmp/wait-clock
echo 0 >"$wait_clock"
app_env=(MALTWRIGHT_PROGRESS_MS=0 MALTWRIGHT_WAIT_CLOCK="$wait_clock")
start_app "$tmp/a"
for recipe in "Export Pale" "Export Stout" "Export Brown"; do
  new_recipe "$recipe"
done

menu t mnuTools e
wait_dialog frmExplorer "Recipe Explorer"
wait_for dlg.treeFolders0.current "My Recipe Folders"
wait_for dlg.lvNames0.lvIcons.rows "Export Brown|Export Pale|Export Stout"
popup_on "dlg.at.treeFolders0.My Recipe Folders" mnuPopupTree n
wait_for focusText "New Folder"
type_text "Keep"
xdotool key Return
wait_match dlg.treeFolders0.rows "*|Keep*"
# By folder: two recipes dragged into the new folder.
click_at "dlg.at.treeFolders0.My Recipe Folders"
wait_for dlg.lvNames0.lvIcons.rows "Export Brown|Export Pale|Export Stout"
click_at "dlg.at.lvNames0.lvIcons.Export Pale"
xdotool keydown ctrl
click_at "dlg.at.lvNames0.lvIcons.Export Stout"
xdotool keyup ctrl
wait_for dlg.lvNames0.lvIcons.selected "Export Pale|Export Stout"
drag "dlg.at.lvNames0.lvIcons.Export Stout" dlg.at.treeFolders0.Keep
wait_for dlg.lvNames0.lvIcons.rows "Export Brown"
wait_for drag 0
shot 01-dragged-two
# By style: the recipes without a style, under "(None)"; the third one dropped on the
# first style of "All Styles".
click_at "dlg.at.treeFolders0.By Style"
xdotool key Right Down Right Down
wait_for dlg.treeFolders0.current "(None)"
wait_for dlg.lvNames0.lvIcons.rows "Export Brown|Export Pale|Export Stout"
style=$(nth_after dlg.treeFolders0.rows "(None)" 1)
[ -n "$style" ] || fail "no style under All Styles"
drag "dlg.at.lvNames0.lvIcons.Export Brown" "dlg.at.treeFolders0.$style"
wait_for dlg.lvNames0.lvIcons.rows "Export Pale|Export Stout"
wait_for drag 0
click_at "dlg.at.treeFolders0.$style"
wait_for dlg.lvNames0.lvIcons.rows "Export Brown"
shot 02-by-style
# The Styles view: that style renamed in place.
click_at dlg.at.optStyles
wait_match dlg.treeFolders1.rows "All Styles|My Style Folders|*"
click_at "dlg.at.treeFolders1.All Styles"
wait_match dlg.lvNames1.lvIcons.rows "(None)|$style|*"
click_at "dlg.at.lvNames1.lvIcons.$style"
popup_on "dlg.at.lvNames1.lvIcons.$style" mnuPopupList r
wait_for focusText "$style"
type_text "E2E House Style"
xdotool key Return
wait_match dlg.lvNames1.lvIcons.rows "*E2E House Style*"
shot 03-style-renamed
xdotool key Escape
until_closed

# File > Export: the three recipes to mine.mwr.
export_all 04-export-chosen
until_closed
# The export is over once the program reports no dialog open and is no longer busy: its
# progress window is no modal dialog, and while it shows the program may report busy=1.
wait_for busy 0
[ -s "$file" ] || fail "no exchange file written"
if command -v sqlite3 >/dev/null; then
  out=$(sqlite3 "$file" "SELECT NAME || '|' || IFNULL(STYLE_NAME, '') FROM RECIPES ORDER BY NAME")
  [ "$out" = $'Export Brown|E2E House Style\nExport Pale|\nExport Stout|' ] || fail "the exchange file holds: $out"
fi

# File > Export again over mine.mwr, twice, while another program holds it: once the
# question whether to replace it is answered, the box is gone and the program goes on
# handling its window's events (it rewrites its report) under the wait cursor, while keys
# typed meanwhile wait. They are handled once the export ends, in order, once each, in the
# window they were typed in, and the main window keeps the keys:
# hold_file NAME: another program (the tests' holder) holds mine.mwr, as an export does, until
# its input ($tmp/NAME.in, on fd 7) closes; it says so in $tmp/NAME.out.
holder_pid=""
more_cleanup() { [ -z "$holder_pid" ] || kill "$holder_pid" 2>/dev/null || true; }
hold_file() {
  mkfifo "$tmp/$1.in"
  "$build/bin/mw_e2e_hold" "$file" <"$tmp/$1.in" >"$tmp/$1.out" 2>&1 &
  holder_pid=$!
  exec 7>"$tmp/$1.in" # the holder's input, open until it is to let go
  until_ok "$limit" grep -qx held "$tmp/$1.out" || fail "the file could not be held: $(cat "$tmp/$1.out")"
}
hold_file hold
# export_waits: File > Export of the three to mine.mwr, Yes to replace it, and the export
# waits for the other program, its box gone.
export_waits() {
  export_all
  answer_box "Export Recipes" y
  wait_for busy 1
  wait_for modal ""
  [ -z "$(xdotool search --onlyvisible --name '^Export Recipes$' 2>/dev/null || true)" ] \
    || fail "the answered box is still on the screen"
}
# typed_while_waiting KEYS...: keys typed into the main window while an export or an
# import waits.
typed_while_waiting() {
  local documents
  documents=$(value documents)
  focus_main
  xdotool key "$@"
  next_change
  is busy 1 || fail "the program did not wait for the other program"
  is documents "$documents" || fail "a key was handled while the program waited"
}
# wait_clock_passes MS: the clock the program's waits for another program are timed by moves
# on MS milliseconds, written whole (a rename), so the program never reads half a number.
wait_clock_passes() {
  echo $(($(cat "$wait_clock") + $1)) >"$wait_clock.new"
  mv "$wait_clock.new" "$wait_clock"
}
# refused_after_keys WAITS WHAT SHOTS TEXT: in a new recipe window WAITS (export_waits or
# import_waits) begins to wait for the other program, which holds on; "ab", Ctrl+N and
# "cd" typed into Beer Name meanwhile are handled before the box that refuses WHAT ("export"
# or "import") once ten seconds have passed on the wait's clock shows, whose text matches
# TEXT; it is answered.
refused_after_keys() {
  focus_main
  xdotool key ctrl+n
  wait_for documents 1
  wait_for focus txtName
  "$1"
  shot "$3-waits"
  typed_while_waiting a b ctrl+n c d
  is doc0.txtName "" || fail "letters were handled while the $2 waited"
  wait_clock_passes 10000
  wait_dialog "" Error
  matches dlg.text "$4" || fail "the $2 ended in: $(value dlg.text)"
  is documents 2 && is doc0.txtName ab && is doc1.txtName cd \
    || fail "the keys typed while the $2 waited were not handled before its refusal"
  shot "$3-refused"
  xdotool key Return
  until_closed
}
# The other program holds on, and once ten seconds have passed the export is refused.
refused_after_keys export_waits export 05-export "*that file is in use by another program.*"
focus_main
# The other program lets go while the export waits, and the export goes ahead with its
# progress window shown (MALTWRIGHT_PROGRESS_MS=0): "e", Ctrl+N and "f" typed meanwhile
# are handled after it.
shown=$(value progressShown)
export_waits
typed_while_waiting e ctrl+n f
exec 7>&- # the holder lets go
wait_for busy 0
wait "$holder_pid" || fail "the holder failed: $(cat "$tmp/hold.out")"
wait_for documents 3
is doc0.txtName ab && is doc1.txtName cde && is doc2.txtName f \
  || fail "the keys typed while the export waited went elsewhere: $(value doc0.txtName)|$(value doc1.txtName)|$(value doc2.txtName)"
[ "$(value progressShown)" -gt "$shown" ] || fail "the export showed no progress window"
if command -v sqlite3 >/dev/null; then
  out=$(sqlite3 "$file" "SELECT COUNT(*) FROM RECIPES")
  [ "$out" = 3 ] || fail "the export over the held file left $out recipes"
fi
# The other program holds the file again, and an export appends the three to it: "g",
# Ctrl+N and "h" typed while it waits are handled once it ends, after the three name
# questions that the recipes already in the file ask, none of which takes them.
hold_file hold2
focus_main
export_all "" append
wait_for busy 1
wait_for modal ""
typed_while_waiting g ctrl+n h
exec 7>&- # the holder lets go
wait "$holder_pid" || fail "the holder failed: $(cat "$tmp/hold2.out")"
for question in 1 2 3; do
  wait_dialog frmNameConflict "Recipe Name Conflict"
  is documents 3 && is doc2.txtName f || fail "keys typed while the export waited were handled at its question $question"
  [ "$question" != 1 ] || shot 05-export-asks-after-the-wait
  serial=$(value modalSerial)
  click_at dlg.at.cmdOverwrite
  until_ok "$limit" box_gone "$serial" || fail "the name question did not close"
done
wait_for busy 0
until_closed
wait_for documents 4
is doc2.txtName fg && is doc3.txtName h \
  || fail "the keys typed while the appending export waited went elsewhere: $(value doc2.txtName)|$(value doc3.txtName)"
if command -v sqlite3 >/dev/null; then
  out=$(sqlite3 "$file" "SELECT COUNT(*) FROM RECIPES")
  [ "$out" = 3 ] || fail "the append over the held file left $out recipes"
fi
# Again, and while the append waits "ij" typed into the Beer Name of the window in front
# ("h"), a click in the middle of that box and "k": once the name questions are answered by
# key (Alt+O), the click is one click there, which puts the cursor after "hij" and selects no
# word, and "k" adds to the name. (The toolkit saw the press as the question kept it, and
# paired it, put back, with itself: a double-click, which selected the word "hij" for "k" to
# replace.)
hold_file hold3
focus_main
wait_for focus txtName
wait_for doc3.active 1
point doc3.at.txtName
at=$(value doc3.at.txtName)
export_all "" append
xdotool mousemove "${at%,*}" "$((${at#*,} + 1))" mousemove "${at%,*}" "${at#*,}"
wait_for busy 1
wait_for modal ""
typed_while_waiting i j
clicked=$(value clicks)
# Where the pointer rests (not counted in while the export waits), and "k" after it.
clicks_here 1 1
wm_caught_up
xdotool key k
next_change
is busy 1 && is doc3.txtName h || fail "the click or the letters were handled while the export waited"
exec 7>&- # the holder lets go
wait "$holder_pid" || fail "the holder failed: $(cat "$tmp/hold3.out")"
for question in 1 2 3; do
  wait_dialog frmNameConflict "Recipe Name Conflict"
  is doc3.txtName h || fail "the click or the letters were handled at the name question $question"
  serial=$(value modalSerial)
  xdotool key alt+o
  until_ok "$limit" box_gone "$serial" || fail "the name question did not close by Alt+O"
done
wait_for busy 0
until_closed
until_ok "$limit" clicks_in $((clicked + 1)) || fail "the click made while the export waited was lost"
wait_change doc3.txtName h
is doc3.txtName hijk && is documents 4 \
  || fail "the click made while the export waited was not one click in Beer Name: it reads $(value doc3.txtName)"
# A double-click in Beer Name made while the program waits, and a click at the same place
# 1.2 s later, well past the double-click interval, stay a double-click and a click: the
# double-click, past the text "ab hij", selects "hij"; the click puts the cursor after it,
# selecting nothing, and "k" typed after it adds to the name, "ab hijk". (Handed back within
# moments, the click met the box still taking a press there for a third click, by the clock,
# which selected the whole name for "k" to replace.) While an append waits, its name questions
# answered by key and by mouse, in a maximised recipe window and in a normal one; below, while
# an export waits until it is refused and while an import waits.
# late_click_ready DOC: Beer Name of recipe window DOC, clicked, reads "ab hij"; where it is
# ($late_at), as the program reports it before it waits.
late_click_ready() {
  click_at "doc$1.at.txtName"
  wait_for focus txtName
  type_text "ab hij"
  late_at=$(value "doc$1.at.txtName")
}
# late_clicks DOC: while the program waits, the pointer back on that Beer Name, a double-click
# there, 1.2 s later a click and then "k", none of it handled meanwhile. The window manager
# has given the main window back the keys the dialog before took, as before the keys typed
# while the program waits (typed_while_waiting). The double-click's second click goes out once
# the pointer has taken the first (clicks_here): openbox takes each press on a window before
# the window does (it focuses and raises the window) and then lets it through.
late_clicks() {
  focus_main
  late_before=$(value clicks)
  late_doubles=$(value doubleClicks)
  xdotool mousemove "${late_at%,*}" "$((${late_at#*,} + 1))" mousemove "${late_at%,*}" "${late_at#*,}"
  clicks_here 1 2
  sleep 1.2 # the brewer's pause, which the X server stamps into the click's time
  clicks_here 1 1
  wm_caught_up
  xdotool key k
  next_change
  is busy 1 && is "doc$1.txtName" "ab hij" || fail "the clicks or the letter were handled while the program waited"
}
# late_clicks_handled DOC: the three clicks are in, the first two as one double-click, and Beer
# Name reads "ab hijk".
late_clicks_handled() {
  until_ok "$limit" clicks_in $((late_before + 3)) || fail "the clicks made while the program waited were lost: $(value clicks) clicks, $late_before before them"
  is doubleClicks $((late_doubles + 1)) \
    || fail "the double-click made while the program waited came as $(($(value doubleClicks) - late_doubles)) double-clicks"
  wait_change "doc$1.txtName" "ab hij"
  is "doc$1.txtName" "ab hijk" \
    || fail "a double-click and a click 1.2 s later, made while the program waited, left Beer Name reading '$(value "doc$1.txtName")'"
}
# late_append DOC ANSWER: an append to mine.mwr, held by another program, waits meanwhile;
# the holder lets go and the name questions are answered ANSWER (key: Alt+O; mouse: a click
# on Overwrite).
late_append() {
  late_click_ready "$1"
  hold_file "late-$2-$(value "doc$1.state")"
  export_all "" append
  wait_for busy 1
  wait_for modal ""
  late_clicks "$1"
  exec 7>&- # the holder lets go
  wait "$holder_pid" || fail "the holder failed"
  for question in 1 2 3; do
    wait_dialog frmNameConflict "Recipe Name Conflict"
    is "doc$1.txtName" "ab hij" || fail "the clicks or the letter were handled at the name question $question"
    serial=$(value modalSerial)
    # A click on Overwrite is counted among the clicks too, before the ones held back.
    if [ "$2" = key ]; then xdotool key alt+o; else click_at dlg.at.cmdOverwrite; late_before=$((late_before + 1)); fi
    until_ok "$limit" box_gone "$serial" || fail "the name question did not close"
  done
  wait_for busy 0
  until_closed
  late_clicks_handled "$1"
}
for answer in key mouse; do late_append 3 "$answer"; done
click_at doc3.at.restore
wait_for doc3.state normal
for answer in key mouse; do late_append 3 "$answer"; done
# The other program holds on, and the export is refused once ten seconds have passed: before
# its box shows, the clicks and the letter are handled.
late_click_ready 3
hold_file late-refused
export_waits
late_clicks 3
wait_clock_passes 10000
wait_dialog "" Error
matches dlg.text "*that file is in use by another program.*" || fail "the export ended in: $(value dlg.text)"
late_clicks_handled 3
xdotool key Return
until_closed
exec 7>&-
wait "$holder_pid" || fail "the holder failed"
# The main window has the keys: Ctrl+F4 closes each recipe window, asking about its changes.
for left in 3 2 1 0; do
  focus_main
  xdotool key ctrl+F4
  answer_box "Unsaved Changes" n
  wait_for documents "$left"
done

# mine.mwr switched to WAL mode, as any SQLite tool can switch it, and read by a sqlite3
# shell that keeps it open: File > Export over it, Yes to replace, waits for the shell; the
# shell adds a row and quits, and the export then puts the three recipes in place, with
# nothing of the shell's left beside the file.
# shell_on_file NAME SQL LINE: a sqlite3 shell on mine.mwr runs SQL and, once it has printed
# LINE, holds the file as SQL left it, its input open on fd 8 until it is to quit; its
# output in $tmp/NAME.out.
shell_on_file() {
  mkfifo "$tmp/$1.in"
  sqlite3 -batch "$file" <"$tmp/$1.in" >"$tmp/$1.out" 2>&1 &
  shell_pid=$!
  more_cleanup() { kill "$shell_pid" 2>/dev/null || true; }
  exec 8>"$tmp/$1.in"
  echo "$2" >&8
  until_ok "$limit" grep -qx "$3" "$tmp/$1.out" || fail "the shell did not run on mine.mwr: $(cat "$tmp/$1.out")"
}
if command -v sqlite3 >/dev/null; then
  [ "$(sqlite3 "$file" "PRAGMA journal_mode = WAL")" = wal ] || fail "mine.mwr was not switched to WAL mode"
  shell_on_file shell "SELECT 'read ' || COUNT(*) FROM RECIPES;" "read 3"
  export_all
  answer_box "Export Recipes" y
  wait_for busy 1
  shot 05-export-waits-for-wal-mode
  echo "INSERT INTO RECIPES (NAME) VALUES ('Shell Row');" >&8
  exec 8>&- # the shell quits
  wait "$shell_pid" || fail "the shell failed: $(cat "$tmp/shell.out")"
  wait_for busy 0
  until_closed
  out=$(sqlite3 "$file" "SELECT NAME FROM RECIPES ORDER BY NAME")
  [ "$out" = $'Export Brown\nExport Pale\nExport Stout' ] || fail "the export over the file in WAL mode left: $out"
  beside=$(cd "$tmp" && echo mine.mwr*)
  [ "$beside" = mine.mwr ] || fail "beside the exchange file: $beside"
fi

# The explorer deletes the folder with its two recipes.
menu t mnuTools e
wait_dialog frmExplorer "Recipe Explorer"
click_at dlg.at.treeFolders0.Keep
wait_for dlg.treeFolders0.current Keep
xdotool key Delete
answer_box "Confirm Delete" Return
wait_dialog frmExplorer "Recipe Explorer"
until_ok "$limit" eval '! matches dlg.treeFolders0.rows "*|Keep*"' || fail "the folder stayed in the tree"
shot 05-folder-deleted
xdotool key Escape
until_closed
quit_app

# ---- Second program folder: import into a new folder ------------------------------------------
make_install "$tmp/b" ChildState=0 # normal recipe windows
start_app "$tmp/b"
new_recipe "Export Pale"

# File > Import of mine.mwr while a sqlite3 shell is inside a change of it, the change's
# pages written into the file: the import waits for the shell, busy, its file dialog gone,
# and keys typed meanwhile wait. Once the shell has held on ten seconds (by the script's
# clock) the import is refused in the words of a file in use ("ab", Ctrl+N and "cd" typed into Beer Name handled
# before its box); the next time the shell quits while the import waits, its change undone,
# and the import goes ahead ("e", Ctrl+N and "f" handled before its dialog, cancelled).
# import_waits: File > Import of mine.mwr, and the import waits, its file dialog gone.
import_waits() {
  focus_main
  menu f mnuFile i
  wait_dialog QFileDialog "Import Recipes"
  type_text "$file"
  xdotool key Return
  wait_for busy 1
  wait_for modal ""
}
if command -v sqlite3 >/dev/null; then
  shell_on_file writer \
    "PRAGMA cache_size = 1; BEGIN; UPDATE RECIPES SET NOTES = hex(zeroblob(200000)); SELECT 'spilled';" spilled
  refused_after_keys import_waits import 06-import \
    "Could not read \"$file\": that file is in use by another program. Try again once that program is done with it."
  import_waits
  typed_while_waiting e ctrl+n f
  exec 8>&- # the shell quits
  wait "$shell_pid" || fail "the shell failed: $(cat "$tmp/writer.out")"
  wait_dialog frmImportExport "Import Recipes"
  is documents 3 && is doc0.txtName ab && is doc1.txtName cde && is doc2.txtName f \
    || fail "the keys typed while the import waited went elsewhere: $(value doc0.txtName)|$(value doc1.txtName)|$(value doc2.txtName)"
  wait_match dlg.treeRecipes.rows "Import File|*"
  xdotool key Escape
  until_closed
  wait_for busy 0
  # Another change of the shell's, and an import waits for it: a double-click and a click
  # 1.2 s later in Beer Name of the recipe window in front, a normal one, and "k" are handled
  # as they were made before the import's dialog shows.
  late_click_ready 2
  shell_on_file writer2 \
    "PRAGMA cache_size = 1; BEGIN; UPDATE RECIPES SET NOTES = hex(zeroblob(200000)); SELECT 'spilled';" spilled
  import_waits
  late_clicks 2
  exec 8>&- # the shell quits
  wait "$shell_pid" || fail "the shell failed: $(cat "$tmp/writer2.out")"
  wait_dialog frmImportExport "Import Recipes"
  late_clicks_handled 2
  xdotool key Escape
  until_closed
  wait_for busy 0
  for left in 2 1 0; do
    focus_main
    xdotool key ctrl+F4
    answer_box "Unsaved Changes" n
    wait_for documents "$left"
  done
fi

# A copy of mine.mwr reached through a relative link, link.mwr -> real/x.mwr, which a sqlite3
# shell on real/x.mwr was killed in, part-way through a change: its journal lies beside
# real/x.mwr, and the file's pages hold a recipe it never committed. File > Import of
# link.mwr says that change is unfinished, as of the file's own path, and leaves the file,
# the journal and the link as they were.
if command -v sqlite3 >/dev/null; then
  mkdir "$tmp/real"
  cp "$file" "$tmp/real/x.mwr"
  ln -s real/x.mwr "$tmp/link.mwr"
  mkfifo "$tmp/killed.in"
  sqlite3 -batch "$tmp/real/x.mwr" <"$tmp/killed.in" >"$tmp/killed.out" 2>&1 &
  shell_pid=$!
  more_cleanup() { kill "$shell_pid" 2>/dev/null || true; }
  exec 8>"$tmp/killed.in"
  echo "PRAGMA cache_size = 1; BEGIN; INSERT INTO RECIPES (NAME) VALUES ('Never Committed');
        UPDATE RECIPES SET NOTES = hex(zeroblob(200000)) WHERE NAME = 'Never Committed'; SELECT 'spilled';" >&8
  until_ok "$limit" grep -qx spilled "$tmp/killed.out" || fail "the shell did not change real/x.mwr: $(cat "$tmp/killed.out")"
  kill -9 "$shell_pid"
  wait "$shell_pid" 2>/dev/null || true # killed, as it says
  exec 8>&-
  [ -s "$tmp/real/x.mwr-journal" ] || fail "the killed shell left no journal"
  left=$(cd "$tmp" && md5sum real/* && readlink link.mwr)
  focus_main
  menu f mnuFile i
  wait_dialog QFileDialog "Import Recipes"
  type_text "$tmp/link.mwr"
  xdotool key Return
  wait_dialog "" Error
  is dlg.text "Could not read \"$tmp/link.mwr\": another program's last change to that file is unfinished. Open it in that program, or in SQLite, and try again." \
    || fail "the import through the link ended in: $(value dlg.title) $(value dlg.text)"
  shot 06-import-through-a-link
  xdotool key Return
  until_closed
  [ "$(cd "$tmp" && md5sum real/* && readlink link.mwr)" = "$left" ] || fail "the import changed what lay beside the file"
  # The same file under a second name, hard.mwr (a hard link): SQLite keeps the killed
  # shell's journal beside real/x.mwr, and nothing lies beside hard.mwr. File > Import of
  # hard.mwr says the file has other names, beside which changes may lie unseen, and leaves
  # every file as it was.
  ln "$tmp/real/x.mwr" "$tmp/hard.mwr"
  left=$(cd "$tmp" && md5sum real/* hard.mwr)
  focus_main
  menu f mnuFile i
  wait_dialog QFileDialog "Import Recipes"
  type_text "$tmp/hard.mwr"
  xdotool key Return
  wait_dialog "" Error
  is dlg.text "Could not read \"$tmp/hard.mwr\": that file has other names (hard links), beside which another program may keep changes that Maltwright cannot see. Copy it to a file of its own, and import that." \
    || fail "the import of the hard link ended in: $(value dlg.title) $(value dlg.text)"
  shot 06-import-of-a-hard-link
  xdotool key Return
  until_closed
  [ "$(cd "$tmp" && md5sum real/* hard.mwr)" = "$left" ] || fail "the import of the hard link changed a file"
fi

menu f mnuFile i
wait_dialog QFileDialog "Import Recipes"
type_text "$file"
xdotool key Return
wait_dialog frmImportExport "Import Recipes"
wait_match dlg.treeRecipes.rows "Import File|*"
click_at "dlg.at.treeRecipes.Import File"
click_at dlg.at.cmdAdd
wait_for dlg.lstRecipes.rows "Export Brown|Export Pale|Export Stout"
shot 06-import-chosen
click_at dlg.at.cmdNext
wait_dialog frmChooseFolder "Select a Folder"
popup_on "dlg.at.treeFolders.My Recipe Folders" mnuPopup n
wait_for focusText "New Folder"
type_text "Imports"
xdotool key Return
wait_for dlg.treeFolders.current Imports
click_at dlg.at.cmdOK
wait_dialog frmNameConflict "Recipe Name Conflict"
click_at dlg.at.txtNewName
type_text "Export Pale (A)"
shot 07-name-conflict
click_at dlg.at.cmdRename
wait_dialog frmStylesNotImported "Some Styles Not Imported"
wait_match dlg.grdEffected1 "Export Brown|*"
shot 08-styles-not-imported
click_at dlg.at.cmdOK
until_closed

# ---- A second start hands mine.mwr to the running program and ends --------------------------
(in_folder "$tmp/b" timeout "$limit" "$tmp/b/app/Maltwright" "$file" >"$tmp/second.log" 2>&1) \
  || fail "the second start ended with code $? ($(cat "$tmp/second.log"))"
wait_dialog frmImportExport "Import Recipes"
shot 09-second-start
click_at "dlg.at.treeRecipes.Import File"
click_at dlg.at.cmdAdd
wait_match dlg.at.cmdNext "*,*"
click_at dlg.at.cmdNext
wait_dialog frmChooseFolder "Select a Folder"
click_at dlg.at.cmdOK
# Every name is taken by now: each conflict is skipped.
end=$((SECONDS + limit))
until is modal "" && is dlg.title "" && is busy 0; do
  [ "$SECONDS" -lt "$end" ] || fail "the conflicts did not end within ${limit}s"
  if is modal frmNameConflict && dialog_has_focus; then
    serial=$(value modalSerial)
    click_at dlg.at.cmdSkip
    # The next conflict may look alike: wait until this one is gone.
    until_ok "$limit" box_gone "$serial" || fail "the conflict box did not close"
  fi
  next_change
done
quit_app

if command -v sqlite3 >/dev/null; then
  userdb=$tmp/b/data/Quellmoor/Maltwright/Maltwright.db
  out=$(sqlite3 "$userdb" "SELECT R.NAME || '|' || R.STYLE_ID || '|' || IFNULL(F.NAME, '') FROM RECIPES R
                           LEFT JOIN FOLDERS F ON F.ID = R.FOLDER_ID ORDER BY R.NAME")
  [ "$out" = $'Export Brown|0|Imports\nExport Pale|0|\nExport Pale (A)|0|Imports\nExport Stout|0|Imports' ] \
    || fail "the second database holds: $out"
fi

echo "e2e-exchange: passed"
echo "screenshots: $shots"
