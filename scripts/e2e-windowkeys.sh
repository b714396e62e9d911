#!/usr/bin/env bash
# The keyboard in recipe windows and the desktop's window keys, driven from outside under a
# virtual X server with a window manager, once with normal recipe windows and once with
# maximised ones (the stored window state of recipe windows): a recipe made with the
# assistant's "Create a New Recipe", with Ctrl+N and opened with File > Open starts with the
# keys in Beer Name, so letters typed at once land there and Ctrl+Page Down turns the page
# at once; Ctrl+F6 and Ctrl+Tab go to the next window, Ctrl+Shift+F6 and Ctrl+Shift+Tab to
# the previous one, and a window brought forward (those keys, the Window menu, a second open
# of its recipe, the window in front closing) gets back the control it last had, as does the
# window in front after Cascade and the Tile commands; a box the keys left shows no
# selection; Ctrl+F4 and Ctrl+W close the active recipe window from any control, the Style
# box included, asking about unsaved changes, and after the question, answered Yes or No,
# the window that comes forward has its box of any page. A minimised window brought back
# by its own Restore button or a double-click on its title comes back in the stored state,
# in which the next new window opens too; a tile minimised and restored comes back to its
# place and size.
# Usage: e2e-windowkeys.sh [normal|maximised]: the round in that window state alone (ctest
# runs each as an entry of its own, so neither waits for the other); both without one.
# The recipes are stored beforehand by mw_e2e_seed (built with the tests).
name=e2e-windowkeys
source "$(dirname "$0")/lib/e2e-support.sh"
source "$(dirname "$0")/lib/e2e-windows.sh"
seed=$build/bin/mw_e2e_seed
[ -x "$seed" ] || fail "$seed is missing (build with the tests)"

# typed_name DOC TEXT: letters typed at once land in Beer Name.
typed_name() {
  typed "$1" "$2"
  wait_for focus txtName
}
# The control each window last had, by the title its window shows.
declare -A last
# came_to DOC: that window is in front, with the control it last had.
came_to() { back_in "$1" "${last[$(value "doc$1.title")]}"; }
# came_back: the window in front after one closed has the control it last had.
came_back() {
  until_ok "$limit" eval '[ -n "$(active_doc)" ]' || fail "no recipe window is active"
  came_to "$(active_doc)"
}

# run STATE: the whole round with recipe windows in that stored state (0 normal, 2
# maximised), in a program folder of its own.
run() {
  local dir=$tmp/state$1 d
  windows=$([ "$1" = 2 ] && echo maximised || echo normal)
  echo "-- $windows recipe windows"
  # The assistant at start-up.
  make_install "$dir" "ChildState=$1" -ShowAssistantAtStartup
  "$seed" "$dir/app/Maltwright.db" "$dir/data/Quellmoor/Maltwright/Maltwright.db" || fail "the recipes could not be stored"
  shots=$build/$name/$windows
  mkdir -p "$shots"
  rm -f "$shots"/*.png
  launch_app "$dir"

  # ---- The assistant's "Create a New Recipe": the keys are in Beer Name ---------------------
  wait_dialog frmAssistant
  wait_match dlg.at.lblNew "*,*"
  click_at dlg.at.lblNew
  until_closed
  wait_for documents 1
  until_ok "$limit" find_main || fail "no main window within ${limit}s"
  focus_main
  wait_active_doc 0
  wait_for focus txtName
  in_state "$windows"
  typed_name 0 "Assistant Ale"
  xdotool key ctrl+Next
  wait_for doc0.SSTab1 1
  wait_for focus gridGrain
  last["Assistant Ale"]=gridGrain
  shot 1-assistant-recipe-on-page-2

  # ---- Ctrl+N: the keys are in Beer Name; Tab goes on from there -----------------------------
  xdotool key ctrl+n
  wait_for documents 2
  wait_active_doc 1
  wait_for focus txtName
  in_state "$windows"
  typed_name 1 "Keyboard Bitter"
  xdotool key Tab
  until_ok "$limit" focus_elsewhere txtName || fail "Tab left the focus in Beer Name"
  wait_match focus "?*"
  after_tab=$(value focus)
  last["Keyboard Bitter"]=$after_tab
  shot 2-new-recipe-typed

  # ---- Next and previous window; each gets back the control it last had, again and again ----
  for round in 1 2; do
    xdotool key ctrl+F6
    back_in 0 gridGrain
    xdotool key ctrl+shift+F6
    back_in 1 "$after_tab"
    xdotool key ctrl+Tab
    back_in 0 gridGrain
    xdotool key ctrl+shift+Tab
    back_in 1 "$after_tab"
  done
  # The Window menu's list brings the first window forward.
  menu w mnuWindow 1
  back_in 0 gridGrain
  xdotool key ctrl+Prior
  wait_for doc0.SSTab1 0
  wait_for focus txtName
  last["Assistant Ale"]=txtName

  # ---- File > Open: the opened recipe starts in Beer Name ------------------------------------
  full="E2E Cascade Pale Ale"
  open_recipe "$full"
  wait_for documents 3
  wait_for doc2.title "$full"
  wait_active_doc 2
  wait_for focus txtName
  wait_for focusText "$full"
  in_state "$windows"
  xdotool key ctrl+Next ctrl+Next ctrl+Next
  wait_for doc2.SSTab1 3
  wait_for focus gridHops
  shot 3-opened-recipe-on-hops
  # Another window in front, then the same recipe opened again: its window comes back with
  # the hop grid, where its keys were.
  xdotool key ctrl+F6
  back_in 0 txtName
  open_recipe "$full"
  wait_for documents 3
  back_in 2 gridHops

  # ---- Ctrl+F4 from the Style box closes the window; the one that comes forward has its keys --
  xdotool key ctrl+Prior ctrl+Prior ctrl+Prior
  wait_for doc2.SSTab1 0
  click_at doc2.at.cmbStyle
  wait_popup QComboBoxPrivateContainer
  xdotool key Escape
  wait_for popup ""
  wait_for focus cmbStyle
  xdotool key ctrl+F4
  wait_for documents 2
  came_back
  # Ctrl+W closes one with changes after the question; the other comes back as it was left.
  close_front ctrl+w
  wait_for documents 1
  came_back

  # ---- After the question, the window that comes forward has its box, of any page ------------
  # (The keyboard comes back from the question a moment after the window in front closed.)
  d=$(active_doc)
  for step in "3 txtHopExtraction n ctrl+w" "1 txtExtract y ctrl+F4 6.25" "5 txtTemp n ctrl+F4" \
    "5 txtDilutions y ctrl+w 6.75" "0 txtBoilVol n ctrl+w"; do
    read -r tab box answer keys volume <<<"$step"
    page "doc$d" "$tab"
    click_at "doc$d.at.$box"
    wait_for focus "$box"
    # For Yes a stored recipe, which saves under its name, its boil volume changed.
    if [ "$answer" = y ]; then
      open_recipe "$full"
      wait_for documents 2
      wait_for focus txtName
      type_into "doc$((d == 0 ? 1 : 0))" txtBoilVol "$volume gal"
    else
      xdotool key ctrl+n
      wait_for documents 2
      wait_for focus txtName
      type_text "Closing Ale"
    fi
    changed[$(value "doc$(active_doc).title")]=1
    close_front "$keys" "$answer"
    back_in "$d" "$box"
  done
  last["$(value "doc$d.title")"]=txtBoilVol

  # ---- A minimised window's own Restore and a double-click on its title: the stored state ----
  xdotool key ctrl+n
  wait_for documents 2
  e=$(active_doc)
  wait_for focus txtName
  xdotool key ctrl+Next
  wait_for focus gridGrain
  # Both minimised by their own buttons (a window in front, maximised, would cover the other).
  click_at "doc$e.at.minimise"
  wait_for "doc$e.state" minimised
  click_at "doc$d.at.minimise"
  wait_for "doc$d.state" minimised
  shot 4-both-minimised
  click_at "doc$e.at.restore"
  back_in "$e" gridGrain
  click_at "doc$e.at.minimise"
  wait_for "doc$e.state" minimised
  click_at "doc$d.at.titleText" 1 2
  back_in "$d" txtBoilVol
  # The stored state stayed: a new window opens in it.
  xdotool key ctrl+n
  wait_for documents 3
  wait_for focus txtName
  in_state "$windows"
  shot 5-restored-and-new
  xdotool key ctrl+F4
  wait_for documents 2
  # The other, still minimised, by the Window menu, and closed.
  menu w mnuWindow 2
  back_in "$e" gridGrain
  xdotool key ctrl+F4
  wait_for documents 1
  came_back

  # ---- Cascade and the Tile commands leave the keys where they were ---------------------------
  # Three windows: tiles lower than a recipe window's own least height.
  xdotool key ctrl+n
  wait_for documents 2
  wait_for focus txtName
  last["$(value "doc$(active_doc).title")"]=txtName
  xdotool key ctrl+n
  wait_for documents 3
  d=$(active_doc)
  wait_for focus txtName
  in_state "$windows"
  xdotool key ctrl+Next
  wait_for "doc$d.SSTab1" 1
  wait_for focus gridGrain
  last["$(value "doc$d.title")"]=gridGrain
  # From here on the windows are normal: the arrangements make them so.
  windows=normal
  menu w mnuWindow c
  back_in "$d" gridGrain
  shot 6-cascaded
  menu w mnuWindow h
  back_in "$d" gridGrain
  # A tile minimised and restored by its own buttons comes back to its place and size.
  tile=$(value "doc$d.frame")
  click_at "doc$d.at.minimise"
  wait_for "doc$d.state" minimised
  click_at "doc$d.at.restore"
  back_in "$d" gridGrain
  wait_for "doc$d.frame" "$tile"
  menu w mnuWindow v
  back_in "$d" gridGrain
  shot 7-tiled
  # (The last window's next is the first.)
  xdotool key ctrl+F6
  came_to 0
  xdotool key ctrl+shift+F6
  back_in "$d" gridGrain

  # ---- Closing the rest: Ctrl+F4 asks about the windows this script changed, and no other ----
  while [ "$(value documents)" -gt 0 ]; do
    close_front
    [ "$(value documents)" -eq 0 ] || came_back
  done
  shot 8-all-closed

  kill -0 "$app_pid" 2>/dev/null || fail "Maltwright ended during the run"
  quit_app
}

run_rounds "$@"
