# Shared ground of the end-to-end scripts (sourced, not run): a temporary folder ($tmp),
# program folders in it, a virtual X server of its own with a window manager (openbox, as
# a brewer's desktop has one), waits on what the program reports
# to its state file (MALTWRIGHT_STATE_FILE, keys in shell/StateReport.h), the gestures a
# brewer makes, screenshots and the clean-up. Scripts run side by side: each has its own X
# server, home and data folders. The program rewrites its state file whenever what it shows
# changes, and a wait wakes up on that rewrite. Every wait is bounded by E2E_WAIT seconds
# (default 30, room for a slow, loaded machine).
# Set before sourcing: name (the script's name, also its screenshot folder in the build
# folder); needs (more commands the script uses, optional).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=${MW_BUILD_DIR:-$root/build}
shots=$build/$name
exe=$build/bin/Maltwright
limit=${E2E_WAIT:-30}
[ -x "$exe" ] && [ -f "$build/bin/Maltwright.db" ] || { echo "FAIL: $exe or its database is missing (build first)"; exit 1; }
for tool in Xvfb openbox xdotool import inotifywait ${needs:-}; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed"; exit 1; }
done

tmp=$(mktemp -d)
mkdir -p "$shots"
rm -f "$shots"/*.png "$shots"/failure*.txt
xvfb_pid=""
wm_pid=""
app_pid=""
state=""
log=""
# A script may define more_cleanup for what it starts itself.
watch_pid=""
cleanup() {
  if declare -F more_cleanup >/dev/null; then more_cleanup || true; fi
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  [ -n "$watch_pid" ] && kill "$watch_pid" 2>/dev/null || true
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT

shot() { import -window root "$shots/$1.png"; }

# fail MESSAGE: says why and where in the script (a step such as a click on one cell can come
# twice), with a screenshot, what the program reported last (positions and menu states left
# out) and its output. The words, the whole report and the output also go beside the
# screenshot (failure.txt), so a failure seen once can be read afterwards.
fail() {
  local i where=""
  # The script's own lines, innermost first; this file's helpers are left out.
  for ((i = 1; i < ${#BASH_SOURCE[@]}; ++i)); do
    [ "${BASH_SOURCE[i]}" = "${BASH_SOURCE[0]}" ] && continue
    where+="${where:+, called from }${BASH_SOURCE[i]##*/} line ${BASH_LINENO[i - 1]}"
    [ "${FUNCNAME[i]}" = main ] || where+=" (${FUNCNAME[i]})"
  done
  {
    echo "FAIL: $*"
    [ -z "$where" ] || echo "  at $where"
    if [ -n "$state" ] && [ -f "$state" ]; then grep -v '^act\.\|^\([^=]*\.\)\?at\.' "$state" | sed 's/^/  state: /'; fi
    if [ -n "$log" ] && [ -s "$log" ]; then sed 's/^/  log: /' "$log"; fi
  } | tee "$shots/failure.txt" || true
  import -window root "$shots/failure.png" 2>/dev/null || true
  [ -n "$state" ] && [ -f "$state" ] && cp "$state" "$shots/failure-state.txt"
  exit 1
}

# make_install DIR [SETTING...]: a program folder with its own copy of the program and
# template, a home with settings and a user data folder. The settings are a big window,
# maximised documents and no assistant; a SETTING "Key=Value" replaces or adds one, "-Key"
# leaves one out.
make_install() {
  local dir=$1 arg s
  shift
  local settings=(MainLeft=0 MainTop=0 MainWidth=15000 MainHeight=12000 ChildState=2 ShowAssistantAtStartup=False)
  for arg in "$@"; do
    local key=${arg#-}
    key=${key%%=*}
    local kept=()
    for s in "${settings[@]}"; do [ "${s%%=*}" = "$key" ] || kept+=("$s"); done
    settings=("${kept[@]}")
    [ "${arg:0:1}" = - ] || settings+=("$arg")
  done
  mkdir -p "$dir/app" "$dir/home/Quellmoor" "$dir/data"
  chmod 700 "$dir"
  cp "$exe" "$build/bin/Maltwright.db" "$dir/app/"
  { echo "[Settings]"; printf '%s\n' "${settings[@]}"; } >"$dir/home/Quellmoor/Maltwright.ini"
}

# seeded_install DIR [SETTING...]: make_install, with the user's database made from the
# template and the recipes mw_e2e_seed (built with the tests) stores in it: its data folder
# in $folder, the database in $db.
seeded_install() {
  local seed=$build/bin/mw_e2e_seed
  [ -x "$seed" ] || fail "$seed is missing (build with the tests)"
  make_install "$@"
  folder=$1/data/Quellmoor/Maltwright
  db=$folder/Maltwright.db
  "$seed" "$1/app/Maltwright.db" "$db" || fail "the recipes could not be stored"
}

# An X server of our own: Xvfb picks a free display and writes its number when it is ready.
# It claims the number by binding the display's socket, which only one server can, so
# servers started at once never share one. Its start is waited for without a clock: it
# takes seconds on a busy machine, and a hung start is caught by the script's limit in
# ctest; a server that ends instead closes the pipe, and says why in its output.
mkfifo "$tmp/display"
Xvfb -displayfd 9 -screen 0 1280x1024x24 -nolisten tcp 9>"$tmp/display" >"$tmp/xvfb.log" 2>&1 &
xvfb_pid=$!
disp=""
read -r disp <"$tmp/display" || true
[ -n "$disp" ] || { echo "FAIL: Xvfb ended without a display:"; grep -v '^>\|^$' "$tmp/xvfb.log"; exit 1; }
export DISPLAY=":$disp"

# The window manager, with its default set-up and a home of its own; it says when it
# manages the screen by running its start-up command.
mkfifo "$tmp/wm"
exec {wm_up}<>"$tmp/wm"
mkdir -p "$tmp/wm-home"
HOME="$tmp/wm-home" XDG_CONFIG_HOME="$tmp/wm-home" XDG_CACHE_HOME="$tmp/wm-home" \
  openbox --sm-disable --startup "sh -c 'echo up >$tmp/wm'" >"$tmp/wm.log" 2>&1 &
wm_pid=$!
# Without a clock too: until it says so or has ended. A read cut short by its second keeps
# what it read, and the rest comes with the next: a busy machine can stop the script between
# two letters of the line, and the line taken in halves never read "up".
wm_state=""
until [ "$wm_state" = up ]; do
  kill -0 "$wm_pid" 2>/dev/null || { echo "FAIL: openbox ended: $(cat "$tmp/wm.log")"; exit 1; }
  part=""
  if read -r -t 1 -u "$wm_up" part; then
    wm_state+=$part
    [ "$wm_state" = up ] || wm_state=""
  else
    wm_state+=$part
  fi
done

# end_and_wait PID...: ends processes the script started in the background and returns once
# they are gone, so nothing they write comes after: a process started next to do the same
# (a watch, a server) is then the only one whose words can be read.
end_and_wait() {
  [ $# -gt 0 ] || return 0
  kill "$@" 2>/dev/null || true
  wait "$@" 2>/dev/null || true
}

# Wake-ups: a line arrives on fd $changes whenever a file in the watched folder is
# written; watch_folder DIR moves the watch there (the folder of the program's state file)
# and returns once the watch is in place, as inotifywait says on fd $watching: a program
# started before would write its first reports unseen. The watch before has ended first,
# so what fd $watching says is the new watch's.
mkfifo "$tmp/changes" "$tmp/watching"
exec {changes}<>"$tmp/changes" {watching}<>"$tmp/watching"
watch_folder() {
  local line=""
  [ -z "$watch_pid" ] || end_and_wait "$watch_pid"
  inotifywait -m -e close_write,moved_to --format %f "$1" >&"$changes" 2>&"$watching" &
  watch_pid=$!
  until [ "$line" = "Watches established." ]; do
    read -r -t "$limit" -u "$watching" line || fail "no watch on $1 within ${limit}s"
  done
}

# next_change: until the program next reports a change (at most a second, for what it
# does not report); the changes that came meanwhile are taken in, one check serves them all.
next_change() {
  local line
  read -r -t 1 -u "$changes" line || true
  while read -r -t 0.01 -u "$changes" line; do :; done
}

# until_ok SECONDS COMMAND...: run COMMAND again after every change until it succeeds;
# false after SECONDS. Once the program has ended nothing changes any more: COMMAND decides
# then, for the program may have ended just after COMMAND last looked.
until_ok() {
  local seconds=$1 end
  shift
  end=$((SECONDS + seconds))
  until "$@"; do
    [ "$SECONDS" -lt "$end" ] || return 1
    [ -z "$app_pid" ] || kill -0 "$app_pid" 2>/dev/null || { "$@"; return; }
    next_change
  done
}

# value KEY: the value the program last reported for KEY (taken literally).
value() { [ -f "$state" ] && awk -v k="$1=" 'index($0, k) == 1 { print substr($0, length(k) + 1); exit }' "$state"; }
is() { [ "$(value "$1")" = "$2" ]; }
matches() { [[ "$(value "$1")" == $2 ]]; }
differs() { local v; v=$(value "$1"); [ -n "$v" ] && [ "$v" != "$2" ]; }
# wait_for KEY VALUE: until the program reports exactly VALUE for KEY.
wait_for() {
  until_ok "$limit" is "$1" "$2" || fail "waited ${limit}s for $1=$2, have '$(value "$1")'"
}
# wait_match KEY PATTERN: until the value matches the glob PATTERN.
wait_match() {
  until_ok "$limit" matches "$1" "$2" || fail "waited ${limit}s for $1 like '$2', have '$(value "$1")'"
}
# wait_change KEY OLD: until the value is set and no longer OLD.
wait_change() {
  until_ok "$limit" differs "$1" "$2" || fail "waited ${limit}s for $1 to change from '$2'"
}
# box_gone SERIAL: the modal window counted SERIAL is no longer in front.
box_gone() { differs modalSerial "$1" || is modal ""; }
# nth KEY N: entry N (from 0) of a value that lists entries with "|" between them.
nth() { value "$1" | tr '|' '\n' | sed -n "$(($2 + 1))p"; }
# has_entry KEY TEXT: one of the entries of such a value is TEXT.
has_entry() { value "$1" | tr '|' '\n' | grep -qxF -- "$2"; }

# active_doc: the document window that is active, by its number in the report ("" for none).
active_doc() {
  local i=0
  while [ -n "$(value "doc$i.title")" ]; do
    is "doc$i.active" 1 && { echo "$i"; return; }
    i=$((i + 1))
  done
}

main_window=""
find_main() {
  main_window=$(xdotool search --onlyvisible --pid "$app_pid" --name '^Maltwright$' 2>/dev/null | head -1 || true)
  [ -n "$main_window" ]
}

# in_folder DIR COMMAND...: runs COMMAND (after VAR=VALUE settings) in the program folder
# DIR, with its home, settings, data and cache. It takes over the shell: call it in ( ).
in_folder() {
  local dir=$1
  shift
  cd "$dir"
  exec env QT_QPA_PLATFORM=xcb HOME="$dir/home" XDG_CONFIG_HOME="$dir/home" XDG_DATA_HOME="$dir/data" \
    XDG_CACHE_HOME="$dir/cache" XDG_RUNTIME_DIR="$dir" "$@"
}

# launch_app DIR [ARGS...]: starts the program of a folder made by make_install (with the
# settings in the array app_env, if any, and the limits in the array app_limits, options of
# ulimit, for the program alone) and waits until its start-up is over: the splash has closed
# (an assistant or an import may follow).
app_env=()
app_limits=()
launch_app() {
  local dir=$1
  shift
  state=$dir/state.txt
  log=$dir/app.log
  rm -f "$state"
  watch_folder "$dir"
  (
    [ ${#app_limits[@]} -eq 0 ] || ulimit "${app_limits[@]}"
    in_folder "$dir" MALTWRIGHT_SPLASH_MS=100 MALTWRIGHT_STATE_FILE="$state" "${app_env[@]}" \
      "$dir/app/Maltwright" "$@" >"$log" 2>&1
  ) &
  app_pid=$!
  wait_for started 1
}
# start_app DIR [ARGS...]: launch_app, then the main window has the keyboard.
start_app() {
  launch_app "$@"
  until_ok "$limit" find_main || fail "no main window within ${limit}s"
  focus_main
}

# The main window has the keyboard when X gives it the keys and the program counts it
# active. The window manager hands it back when a dialog closes; where it is elsewhere
# (another window was clicked), the window manager is asked for it, as a click would.
main_has_focus() {
  [ "$(xdotool getwindowfocus 2>/dev/null || true)" = "$main_window" ] && is active frmMain && return 0
  xdotool windowactivate "$main_window" 2>/dev/null || true
  return 1
}
focus_main() {
  until_ok "$limit" main_has_focus \
    || fail "the main window did not get the focus within ${limit}s (X has it on $(xdotool getwindowfocus 2>/dev/null || true), the main window is $main_window)"
}

# The modal dialog in front has the keyboard: the program counts it active and X gives it
# the keys (the window manager gives them to a new dialog; keys sent before would be lost).
dialog_has_focus() {
  local w
  w=$(value dlg.window)
  [ -n "$w" ] && [ "$w" != 0 ] || return 1
  is dlg.active 1 && [ "$(xdotool getwindowfocus 2>/dev/null || true)" = "$w" ] && return 0
  xdotool windowactivate "$w" 2>/dev/null || true
  return 1
}
# wait_dialog NAME [TITLE]: until the dialog of that object name ("" for a message box),
# with a title matching the glob TITLE, is in front with the keyboard.
wait_dialog() {
  wait_for modal "$1"
  [ $# -lt 2 ] || wait_match dlg.title "$2"
  until_ok "$limit" dialog_has_focus || fail "the dialog '$(value dlg.title)' did not get the focus within ${limit}s"
}
# to_name_box: the open/save dialog opens with the focus in its list; Tab leads to the name box.
to_name_box() {
  wait_match focus "lv*"
  xdotool key Tab
  wait_for focus txtName
}
# open_recipe NAME: File > Open by its key, NAME typed into the dialog's name box, Return.
open_recipe() {
  xdotool key ctrl+o
  wait_dialog frmOpenSave
  to_name_box
  type_text "$1"
  xdotool key Return
  until_closed
}
# answer_box TITLE KEY: a message box with that title, answered with KEY. (No screenshot:
# the next box of that title would replace it, and a failure takes its own.)
answer_box() {
  wait_dialog "" "$1"
  xdotool key "$2"
}
# until_closed: no modal window is left.
until_closed() { wait_for modal ""; wait_for dlg.title ""; }

# wait_popup NAME: until the pop-up of that name (a menu; a drop-down list by its class) is
# open and has the keyboard. The program counts a pop-up open as it shows it; X gives it the
# keys once its grab takes effect (popupKeys=1), and a key sent before that goes wherever X
# has its focus.
popup_has_keys() { is popup "$1" && is popupKeys 1; }
wait_popup() {
  wait_for popup "$1"
  until_ok "$limit" popup_has_keys "$1" || fail "the pop-up $1 did not get the keyboard within ${limit}s"
}
# menu LETTER MENU ITEM: open a menu of the main window with Alt+LETTER, then the item.
menu() {
  focus_main
  xdotool key "alt+$1"
  wait_popup "$2"
  xdotool key "$3"
}
# popup_on KEY MENU LETTER: right-click what KEY reports, then the item with LETTER.
popup_on() {
  click_at "$1" 3
  wait_popup "$2"
  xdotool key "$3"
}

# point KEY: until the program reports a position under KEY.
point() {
  until_ok "$limit" matches "$1" "*,*" || fail "no position for $1 within ${limit}s"
}
# clicks_here BUTTON N: N clicks of BUTTON where the pointer rests, as one gesture (a
# double-click for 2), each once the pointer has taken every click before it, as the window
# manager holds a press on a window until it has seen it (mw_e2e_click, built with the
# tests, says why); returns once the X server has them all.
clicks_here() {
  local click=$build/bin/mw_e2e_click
  [ -x "$click" ] || fail "$click is missing (build with the tests)"
  timeout "$limit" "$click" "$1" "$2" || fail "the pointer did not take the clicks before $2 more of button $1 within ${limit}s"
}
# click_at KEY [BUTTON] [REPEAT]: click what the program reports under KEY (REPEAT clicks as
# one gesture, clicks_here). Two moves first, so the window under the pointer sees it arrive.
# The window manager holds a click back until it has seen it, while keys sent after it pass
# it, so it returns once the program has the clicks. Where one never comes, the failure says
# how many presses the X server sent the program's windows meanwhile.
clicks_in() { [ "$(value clicks)" -ge "$1" ]; }
click_at() {
  local at before sent
  point "$1"
  at=$(value "$1")
  before=$(value clicks)
  sent=$(value xPresses)
  xdotool mousemove "${at%,*}" "$((${at#*,} + 1))" mousemove "${at%,*}" "${at#*,}"
  clicks_here "${2:-1}" "${3:-1}"
  until_ok "$limit" clicks_in $((before + ${3:-1})) \
    || fail "the program did not get the click on $1 within ${limit}s: it took $(($(value clicks) - before)) of ${3:-1}, the X server sent its windows $(($(value xPresses) - sent)) presses; the pointer: $(xdotool getmouselocation 2>&1)"
}
# click_still KEY: click what the program reports under KEY, which the pointer already
# rests on: a press and a release with no move before them, as a click on a spot the
# pointer has not left (moves sent together reach the program as one, and one to where the
# pointer is tells it nothing).
click_still() {
  local at before X Y SCREEN WINDOW
  point "$1"
  at=$(value "$1")
  eval "$(xdotool getmouselocation --shell)"
  [ "$X,$Y" = "$at" ] || fail "the pointer rests at $X,$Y, not on $1 at $at"
  before=$(value clicks)
  clicks_here 1 1
  until_ok "$limit" clicks_in $((before + 1)) || fail "the program did not get the click on $1 within ${limit}s"
}
# wm_caught_up: returns once the window manager has handled what X sent it before. It holds a
# click on a window back until it has seen it, while keys sent after it pass it; where the
# program cannot count the click in (it holds input while it waits), a key that must come
# after the click goes after this. The window manager is asked to change the number of
# desktops, which it does in turn, after the click, and back.
desktops_are() { [ "$(xdotool get_num_desktops 2>/dev/null || true)" = "$1" ]; }
wm_caught_up() {
  local n
  n=$(xdotool get_num_desktops)
  xdotool set_num_desktops $((n + 1))
  until_ok "$limit" desktops_are $((n + 1)) || fail "the window manager did not make a desktop within ${limit}s"
  xdotool set_num_desktops "$n"
  until_ok "$limit" desktops_are "$n" || fail "the window manager did not take a desktop away within ${limit}s"
}
# drag KEY TARGET: press on what KEY reports, move step by step to TARGET, release there.
# The caller waits for what the drop changed and then for drag=0: until the drag is over
# the pointer is still the drag's, and a click would go to it.
drag() {
  local from to x y tx ty i
  point "$1"
  point "$2"
  from=$(value "$1")
  to=$(value "$2")
  x=${from%,*}; y=${from#*,}; tx=${to%,*}; ty=${to#*,}
  sleep 0.6 # after a click there, a press would be a double-click
  xdotool mousemove "$x" "$y" mousedown 1
  for i in 1 2 3 4 5 6 7 8 9 10; do
    xdotool mousemove $((x + (tx - x) * i / 10)) $((y + (ty - y) * i / 10))
    sleep 0.05
  done
  sleep 0.2
  xdotool mousemove "$tx" "$ty"
  sleep 0.2
  xdotool mouseup 1
}

# type_text TEXT: type over what the focused box holds and wait until it holds TEXT.
type_text() {
  xdotool key ctrl+a
  xdotool type --delay 20 "$1"
  wait_for focusText "$1"
}
# type_into WINDOW NAME TEXT: click the box NAME of a window ("doc0", "dlg") and type TEXT over its text.
type_into() {
  click_at "$1.at.$2"
  wait_for focus "$2"
  type_text "$3"
}
# type_field WINDOW NAME TEXT: type_into, then Tab, and the window has taken TEXT over.
# The box shows TEXT while it is typed; the window takes it over as the box loses the
# focus, so only a report without the focus there shows the window after the Tab.
focus_elsewhere() { [ -f "$state" ] && ! is focus "$1"; }
type_field() {
  type_into "$@"
  xdotool key Tab
  until_ok "$limit" focus_elsewhere "$2" || fail "$2 kept the focus after Tab for ${limit}s"
  wait_for "$1.$2" "$3"
}
# type_cell WINDOW GRID ROW COL TEXT: a click on the cell, TEXT typed, Return.
type_cell() {
  click_at "$1.at.$2$3_$4"
  wait_for "$1.$2.current" "$3,$4"
  xdotool type --delay 20 "$5"
  xdotool key Return
  wait_for "$1.$2.editing" 0
}
# page DOC N: show tab page N of a document.
page() {
  click_at "$1.at.SSTab1.tab$2"
  wait_for "$1.SSTab1" "$2"
}

# ended: the program has let go of its files, as it does once it ends: its output, in the
# watched folder, closes then and wakes the wait; its end follows at once.
ended() { [ ! -e "/proc/$app_pid/fd/1" ]; }
quit_app() {
  menu f mnuFile x
  until_ok "$limit" ended || fail "Maltwright did not end within ${limit}s of File > Exit"
  local code=0
  wait "$app_pid" || code=$?
  app_pid=""
  [ "$code" -eq 0 ] || fail "Maltwright ended with code $code"
}

# answer_boxes_until_exit TITLE KEY: answers every box of that title with KEY until the
# program has ended (boxes that follow each other look alike in the report).
answer_boxes_until_exit() {
  local end=$((SECONDS + limit)) code=0 serial
  until ended; do
    [ "$SECONDS" -lt "$end" ] || fail "Maltwright did not end within ${limit}s"
    if is dlg.title "$1" && dialog_has_focus; then
      serial=$(value modalSerial)
      xdotool key "$2"
      # The next box may look alike: wait until this one is gone.
      until_ok "$limit" box_gone "$serial" || true
    fi
    next_change
  done
  wait "$app_pid" || code=$?
  app_pid=""
  [ "$code" -eq 0 ] || fail "Maltwright ended with code $code"
}
