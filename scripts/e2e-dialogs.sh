#!/usr/bin/env bash
# Modal windows under a window manager that draws a minimise button on every dialog, whatever
# the dialog asks for, and minimises the dialog's owner with it (openbox), driven from outside
# under a virtual X server. At a first start the assistant: its frame is fixed (no resizing,
# no maximising), and a click on its minimise button, two quick ones, the request a panel
# sends (WM_CHANGE_STATE) and a minimise of the main window under it all leave the program
# within reach: both windows back on the screen and the assistant with the keys; another
# program the brewer then goes to keeps the keys; its close button still closes it. A message box ("Recipe not found", over the open dialog) the same,
# over a normal and over a maximised main window, and the print dialog. With no modal window
# a minimise stands: the main window's, and a recipe window's inside it, which a dialog
# brought back later leaves minimised. Screenshots go to the build folder.
# The recipes are stored beforehand by mw_e2e_seed (built with the tests).
name=e2e-dialogs
needs="xprop xwininfo xmessage"
source "$(dirname "$0")/lib/e2e-support.sh"
seeded_install "$tmp" -ShowAssistantAtStartup

# ---- What the window manager makes of a window ---------------------------------------------------
root_window=$(xwininfo -root | awk '/Window id/ { print $4 }')
# frame_of WINDOW: the window manager's frame around a window (its ancestor just below the root).
frame_of() {
  local id=$1 parent
  while parent=$(xwininfo -id "$id" -tree | awk '/Parent window id/ { print $4 }') && [ "$parent" != "$root_window" ]; do
    id=$parent
  done
  echo "$id"
}
# title_buttons WINDOW: the buttons the window manager shows in the right half of the window's
# title bar, left to right, the middle of each as "x,y": the square windows there that are
# on the screen.
title_buttons() {
  local frame fx fy fw top id w h x y
  frame=$(frame_of "$1")
  read -r fx fy fw < <(xwininfo -id "$frame" | awk '/Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 }
    /Width:/ { w = $2 } END { print x, y, w }')
  top=$(xprop -id "$1" _NET_FRAME_EXTENTS | awk -F', ' '{ print $3 }')
  xwininfo -id "$frame" -tree | awk '$1 ~ /^0x/ { for (i = 2; i < NF; ++i) if ($i ~ /^[0-9]+x[0-9]+[-+]/) {
      split($i, g, /[x+-]/); split($(i + 1), a, /[+]/); print $1, g[1], g[2], a[2], a[3]; break } }' |
    while read -r id w h x y; do
      [ "$w" = "$h" ] && [ "$x" -gt $((fx + fw / 2)) ] && [ "$y" -ge "$fy" ] && [ "$y" -lt $((fy + top)) ] || continue
      xwininfo -id "$id" | grep -q IsViewable || continue
      echo "$((x + w / 2)),$((y + h / 2))"
    done | sort -t, -n -k1
}
# wm_state WINDOW: Normal or Iconic, as the window manager keeps it (WM_STATE).
wm_state() { xprop -id "$1" WM_STATE 2>/dev/null | awk '/window state/ { print $3 }'; }
# allows WINDOW ACTION: the window manager offers that action for the window (MAXIMIZE_HORZ, RESIZE ...).
allows() { xprop -id "$1" _NET_WM_ALLOWED_ACTIONS | grep -q "_NET_WM_ACTION_$2\b"; }
frame_size() { xwininfo -id "$(frame_of "$1")" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }'; }
# click_button X,Y: a click on a button of a frame, as every click goes (clicks_here). The
# program never sees it: what it did is read from the window manager and the program.
click_button() {
  xdotool mousemove "${1%,*}" "${1#*,}"
  clicks_here 1 1
}

# Every change of a window's WM_STATE is seen from now on: each one is an event of its own,
# however soon the next follows (a minimise the program undoes at once may never show in the
# property's value). The watch is in place once it sees a mark the script sets on the window
# (again until it does: the watch starts in its own time). Each watch writes to a file of its
# own, made empty before it starts, and the watches before it have ended and are gone: a mark
# in the file is this watch's, seen once it listened. (One file for every round showed the
# last round's mark until the new watch had opened it, or took the new mark from the last
# watch, killed but not yet gone: the minimise went out before the new watch listened, and
# it wrote down no change.) A watch writes down what it sees in its own time too, behind the
# X server on a busy machine: its count of changes is read once it has written down a mark
# set after them (X sends a client its events in order).
spies=()
spied=()
declare -A spy_file
spy_count=0
other_pid=""
stop_spies() {
  end_and_wait "${spies[@]}"
  spies=()
  spied=()
}
more_cleanup() {
  stop_spies
  [ -z "$other_pid" ] || kill "$other_pid" 2>/dev/null || true
}
marks() { grep -c _MW_E2E_MARK "${spy_file[$1]}" || true; }
# marked WINDOW SEEN: a mark set on the window now; true once its watch has seen more than SEEN.
marked() {
  xprop -id "$1" -f _MW_E2E_MARK 8s -set _MW_E2E_MARK "$1"
  [ "$(marks "$1")" -gt "$2" ]
}
spy_on() {
  local w
  for w; do
    spy_count=$((spy_count + 1))
    spy_file[$w]=$tmp/spy.$spy_count.$w
    : >"${spy_file[$w]}"
    stdbuf -oL xev -id "$w" -event property >"${spy_file[$w]}" 2>/dev/null &
    spies+=($!)
    spied+=("$w")
    until_ok "$limit" marked "$w" 0 || fail "no watch on window $w"
  done
}
spies_caught_up() {
  local w
  for w in "${spied[@]}"; do
    until_ok "$limit" marked "$w" "$(marks "$w")" || fail "the watch on window $w fell behind for ${limit}s"
  done
}
state_changes() { grep -c "(WM_STATE)" "${spy_file[$1]}" || true; }

# ---- The modal window stays within reach ---------------------------------------------------------
# A fixed frame: the window manager lets it be neither resized nor maximised, and closed.
check_fixed() {
  allows "$1" CLOSE || fail "$2 cannot be closed from its frame"
  ! allows "$1" RESIZE || fail "$2 can be resized: its border is not fixed"
  ! allows "$1" MAXIMIZE_HORZ || fail "$2 can be maximised"
}
viewable() { xwininfo -id "$(frame_of "$1")" | grep -q IsViewable; }
# on_screen DIALOG MAINSTATE: the dialog and the main window are on the screen, the main
# window as it was (normal or maximised).
on_screen() {
  [ "$(wm_state "$1")" = Normal ] && [ "$(wm_state "$main_window")" = Normal ] && viewable "$1" &&
    viewable "$main_window" && is mainState "$2"
}
# has_keys DIALOG: the dialog has the keys, with no help from the script.
has_keys() { [ "$(xdotool getwindowfocus 2>/dev/null || true)" = "$1" ] && is dlg.window "$1" && is dlg.active 1; }
in_reach() { on_screen "$@" && has_keys "$1"; }
# minimised_and_back HOW WINDOW DIALOG WHAT: the window manager minimises WINDOW (HOW: a click on
# the minimise button, two quick clicks, or the request a panel sends) while DIALOG is up; the
# dialog and the main window went off the screen (their WM_STATE went Iconic and back) and are
# back, the dialog with the keys. Of two quick clicks the second may land on the bare desktop
# while the windows are away or on their way back, where the window manager gives the keys
# to no window: the program asks for them again.
minimised_and_back() {
  local how=$1 window=$2 dialog=$3 what=$4 was button
  was=$(value mainState)
  spy_on "$dialog" "$main_window"
  case $how in
  click | clicks)
    button=$(title_buttons "$window" | head -1)
    [ -n "$button" ] || fail "no minimise button on $what"
    # Two quick clicks 80 ms apart, a hand's pace, which the second click's landing place
    # (the windows away or on their way back) comes of; clicks_here would send it within a
    # millisecond of the first. A press on openbox's own frame does not hold the pointer, as
    # one on a program's window does, so neither click is lost.
    if [ "$how" = click ]; then click_button "$button"; else
      xdotool mousemove "${button%,*}" "${button#*,}" click --repeat 2 --delay 80 1
    fi ;;
  request) xdotool windowminimize "$window" ;;
  esac
  wm_caught_up
  local lost="the dialog is $(wm_state "$dialog"), the main window $(wm_state "$main_window") ($(value mainState))"
  until_ok "$limit" in_reach "$dialog" "$was" ||
    fail "$what minimised by $how: $lost, the keys go to $(xdotool getwindowfocus) (the dialog is $dialog)"
  spies_caught_up
  [ "$(state_changes "$dialog")" -ge 2 ] && [ "$(state_changes "$main_window")" -ge 2 ] ||
    fail "$what by $how: the dialog's WM_STATE changed $(state_changes "$dialog") times, the main window's $(state_changes "$main_window"): nothing was minimised"
  stop_spies
  echo "$what minimised by $how: the dialog and the main window went and came back, the dialog has the keys"
}
# every_minimise DIALOG WHAT: the dialog's frame, its buttons, and each way of minimising it.
every_minimise() {
  local dialog=$1 what=$2 buttons size
  check_fixed "$dialog" "$what"
  buttons=$(title_buttons "$dialog")
  echo "$what: openbox shows $(echo "$buttons" | wc -l) buttons on the right of the title bar, at $(echo $buttons)"
  # The middle one stands where a maximise button would, and does nothing.
  size=$(frame_size "$dialog")
  click_button "$(echo "$buttons" | sed -n 2p)"
  wm_caught_up
  [ "$(frame_size "$dialog")" = "$size" ] || fail "$what changed size from $size to $(frame_size "$dialog") by a click on its title bar's middle button"
  minimised_and_back click "$dialog" "$dialog" "$what"
  minimised_and_back clicks "$dialog" "$dialog" "$what"
  minimised_and_back request "$dialog" "$dialog" "$what"
  minimised_and_back request "$main_window" "$dialog" "the main window under $what"
}

# ---- Another program --------------------------------------------------------------------------
# another_program_keeps_keys DIALOG: right after the program brought DIALOG back from a minimise,
# the brewer goes to another program (a window of its own that takes the keys, given them as a
# click on it would); the program leaves them there, and DIALOG has them once the brewer comes
# back.
other=""
find_other() {
  other=$(xdotool search --onlyvisible --classname "^mw-e2e-other$" 2>/dev/null | head -1 || true)
  [ -n "$other" ]
}
other_has_keys() { [ "$(xdotool getwindowfocus 2>/dev/null || true)" = "$other" ]; }
left_for_other() { other_has_keys && is dlg.active 0; }
another_program_keeps_keys() {
  xmessage -name mw-e2e-other -xrm '*input: true' "Another program" 2>/dev/null &
  other_pid=$!
  until_ok "$limit" find_other || fail "the other program showed no window"
  xdotool windowactivate "$other"
  until_ok "$limit" left_for_other ||
    fail "the keys did not stay with the other program: they go to $(xdotool getwindowfocus) (the dialog is $1, the program reports it active: $(value dlg.active))"
  # The program has seen the keys go; anything it asked of the window manager then has been done.
  wm_caught_up
  other_has_keys || fail "the program took the keys back from the other program: they go to $(xdotool getwindowfocus) (the dialog is $1)"
  xdotool windowactivate "$1"
  until_ok "$limit" has_keys "$1" || fail "back from the other program, the keys go to $(xdotool getwindowfocus) (the dialog is $1)"
  kill "$other_pid"
  wait "$other_pid" 2>/dev/null || true
  other_pid=""
  echo "the brewer went to another program while the dialog was up: it kept the keys until the brewer came back"
}

# ---- The assistant at the first start --------------------------------------------------------------
launch_app "$tmp"
wait_dialog frmAssistant
until_ok "$limit" find_main || fail "no main window within ${limit}s"
assistant=$(value dlg.window)
shot 1-assistant
every_minimise "$assistant" "the assistant"
another_program_keeps_keys "$assistant"
# Its close button still closes it, as Close does.
click_button "$(title_buttons "$assistant" | tail -1)"
until_closed
focus_main

# ---- With no modal window a minimise of the main window stands -----------------------------------------
xdotool windowminimize "$main_window"
wait_for mainState minimised
wm_caught_up
[ "$(wm_state "$main_window")" = Iconic ] && is mainState minimised || fail "the main window came back by itself"
xdotool windowactivate "$main_window"
wait_for mainState normal
focus_main

# ---- A message box over the open dialog, over a normal and a maximised main window -----------------------
not_found_box() {
  xdotool key ctrl+o
  wait_dialog frmOpenSave
  to_name_box
  type_text "No Such Ale"
  xdotool key Return
  wait_dialog "" "Recipe not found"
}
for main_state in normal maximised; do
  if [ "$main_state" = maximised ]; then
    click_button "$(title_buttons "$main_window" | sed -n 2p)"
    wait_for mainState maximised
    focus_main
  fi
  not_found_box
  shot "2-box-over-$main_state-main-window"
  every_minimise "$(value dlg.window)" "the message box over a $main_state main window"
  xdotool key Return
  wait_dialog frmOpenSave
  xdotool key Escape
  until_closed
  wait_for mainState "$main_state"
  focus_main
done

# ---- The print dialog ----------------------------------------------------------------------------------
open_recipe "E2E Cascade Pale Ale"
wait_for doc0.title "E2E Cascade Pale Ale"
focus_main
menu f mnuFile p
wait_dialog dlgPrint
shot 3-print-dialog
check_fixed "$(value dlg.window)" "the print dialog"
minimised_and_back click "$(value dlg.window)" "$(value dlg.window)" "the print dialog"
xdotool key Escape
until_closed
focus_main

# ---- A recipe window minimised inside the main window stays so while a dialog comes back ---------------------
click_at doc0.at.minimise
wait_for doc0.state minimised
focus_main
xdotool key F3
wait_dialog frmAssistant
minimised_and_back request "$(value dlg.window)" "$(value dlg.window)" "the assistant over a minimised recipe window"
is doc0.state minimised || fail "the recipe window inside the main window is $(value doc0.state) after the assistant came back"
xdotool key Escape
until_closed
wait_for doc0.state minimised

quit_app
echo "e2e-dialogs: passed"
echo "screenshots: $shots"
