#!/usr/bin/env bash
# The keyboard in recipe windows and the desktop's window keys, driven from outside under a
# virtual X server with a window manager: a recipe made with the assistant's "Create a New
# Recipe", with Ctrl+N and opened with File > Open starts with the keys in Beer Name, so
# letters typed at once land there and Ctrl+Page Down turns the page at once; Ctrl+F6 and
# Ctrl+Tab go to the next window, Ctrl+Shift+F6 and Ctrl+Shift+Tab to the previous one,
# and a window brought forward (those keys, the Window menu, a second open of its recipe)
# gets back the control it last had; Ctrl+F4 and Ctrl+W close the active recipe window
# from any control, the Style box included, asking about unsaved changes.
# The recipes are stored beforehand by mw_e2e_seed (built with the tests).
name=e2e-windowkeys
source "$(dirname "$0")/lib/e2e-support.sh"
seed=$build/bin/mw_e2e_seed
[ -x "$seed" ] || fail "$seed is missing (build with the tests)"
# Normal (not maximised) windows, and the assistant at start-up.
make_install "$tmp" ChildState=0 -ShowAssistantAtStartup
"$seed" "$tmp/app/Maltwright.db" "$tmp/data/Quellmoor/Maltwright/Maltwright.db" || fail "the recipes could not be stored"

is_active_doc() { [ "$(active_doc)" = "$1" ]; }
wait_active_doc() {
  until_ok "$limit" is_active_doc "$1" || fail "waited ${limit}s for doc$1 to be the active window, have doc'$(active_doc)'"
}
# typed_name DOC TEXT: letters typed at once land in Beer Name.
typed_name() {
  xdotool type --delay 20 "$2"
  wait_for focus txtName
  wait_for focusText "$2"
}

launch_app "$tmp"

# ---- The assistant's "Create a New Recipe": the keys are in Beer Name -------------------------
wait_dialog frmAssistant
wait_match dlg.at.lblNew "*,*"
click_at dlg.at.lblNew
until_closed
wait_for documents 1
until_ok "$limit" find_main || fail "no main window within ${limit}s"
focus_main
wait_active_doc 0
wait_for focus txtName
typed_name 0 "Assistant Ale"
xdotool key ctrl+Next
wait_for doc0.SSTab1 1
wait_for focus gridGrain
shot 1-assistant-recipe-on-page-2

# ---- Ctrl+N: the keys are in Beer Name; Tab goes on from there -------------------------------
xdotool key ctrl+n
wait_for documents 2
wait_active_doc 1
wait_for focus txtName
typed_name 1 "Keyboard Bitter"
xdotool key Tab
until_ok "$limit" focus_elsewhere txtName || fail "Tab left the focus in Beer Name"
wait_match focus "?*"
after_tab=$(value focus)
shot 2-new-recipe-typed

# ---- Next and previous window; each gets back the control it last had ------------------------
xdotool key ctrl+F6
wait_active_doc 0
wait_for focus gridGrain
xdotool key ctrl+shift+F6
wait_active_doc 1
wait_for focus "$after_tab"
xdotool key ctrl+Tab
wait_active_doc 0
wait_for focus gridGrain
xdotool key ctrl+shift+Tab
wait_active_doc 1
wait_for focus "$after_tab"
# The Window menu's list brings the first window forward.
menu w mnuWindow 1
wait_active_doc 0
wait_for focus gridGrain
xdotool key ctrl+Prior
wait_for doc0.SSTab1 0
wait_for focus txtName

# ---- File > Open: the opened recipe starts in Beer Name --------------------------------------
full="E2E Cascade Pale Ale"
open_recipe "$full"
wait_for documents 3
wait_for doc2.title "$full"
wait_active_doc 2
wait_for focus txtName
wait_for focusText "$full"
xdotool key ctrl+Next ctrl+Next ctrl+Next
wait_for doc2.SSTab1 3
wait_for focus gridHops
shot 3-opened-recipe-on-hops
# Another window in front, then the same recipe opened again: its window comes back with
# the hop grid, where its keys were.
xdotool key ctrl+F6
until_ok "$limit" eval '! is_active_doc 2' || fail "Ctrl+F6 stayed on the opened recipe"
open_recipe "$full"
wait_for documents 3
wait_active_doc 2
wait_for focus gridHops

# ---- Ctrl+F4 from the Style box closes the window; Ctrl+W closes one with changes ---------------
xdotool key ctrl+Prior ctrl+Prior ctrl+Prior
wait_for doc2.SSTab1 0
click_at doc2.at.cmbStyle
wait_for popup QComboBoxPrivateContainer
xdotool key Escape
wait_for popup ""
wait_for focus cmbStyle
xdotool key ctrl+F4
wait_for documents 2
until_ok "$limit" eval '[ -n "$(active_doc)" ]' || fail "no recipe window is active after Ctrl+F4"
d=$(active_doc)
xdotool key ctrl+w
answer_box "Unsaved Changes" n
until_closed
wait_for documents 1
d=$(active_doc)
[ -n "$d" ] || fail "no recipe window is active after Ctrl+W"
xdotool key ctrl+F4
answer_box "Unsaved Changes" n
until_closed
wait_for documents 0
shot 4-all-closed

kill -0 "$app_pid" 2>/dev/null || fail "Maltwright ended during the run"
echo "e2e-windowkeys: passed"
echo "screenshots: $shots"
