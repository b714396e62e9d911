#!/usr/bin/env bash
# Where recipe windows go and which one has the keys, driven from outside under a virtual X
# server with a window manager, once with normal recipe windows and once with maximised
# ones (the stored window state of recipe windows): minimising the window in front by its
# own button brings the next one forward (in the order Ctrl+F6 goes, passing over minimised
# ones) in the stored state with the control it last had, so letters typed at once land
# there, and with every window minimised the last stays in front; closing the window in front
# brings forward the next one that is not minimised, passing over a minimised one, which stays
# minimised; a quick second click on a bar's close button, right after the first closed
# that bar, closes the bar laid out in its place; a window made normal from
# maximised gets back the place and size it had as a normal window (one that opened
# maximised, those of a new normal window), within the frame, smaller where the frame has
# shrunk; the columns of a grid spread over its width at every change of the window's size,
# both ways; after Cascade every window's title bar shows, the window in front last, so a
# click on each window's minimise button reaches that window: a window behind minimised so
# leaves the window in front there with its control, where a digit typed next lands; a
# minimised window restored by its own button comes forward with its control; one click on a
# minimise button the pointer already rests on minimises its window; the Tile commands
# arrange the windows that are not minimised above the row of minimised bars, which stay in
# sight, so a click on a bar's Restore button brings it back, and a window so brought back
# after Tile in a frame made smaller since it was minimised leaves the other bar in sight
# (above it), so a click brings that one back too; a window dragged partly past the frame's
# edge stays there as another goes from maximised back to normal; a window made normal in a frame
# made smaller meanwhile uncovers windows that lie within the frame too, so one brought
# forward (by a click on its title, the Window menu or Ctrl+F6) shows whole, with no scroll
# bar; a window behind brought forward by a press that opens its frame's own menu (on its
# title or its icon) and minimised there brings the next one forward, as the window in front;
# a double-click on the minimise button of a window behind minimises it and the one under it,
# which a tile dragged by its title onto it covers as it keeps its size, and leaves the
# window in front there with its control; a window behind closed by its own button, after its
# question, leaves the window in front there with its control; a window brought forward (the
# Window menu, Ctrl+F6) that no longer fits a frame made smaller since it was placed (a tile,
# one dragged partly outside) shows whole, so a letter typed next lands in a box in sight; a
# quick second click that lands on another window's title (the first minimised the window
# over it) brings that window forward, normal, and the next new window opens normal.
# Usage: e2e-windowplaces.sh [normal|maximised]: the round in that window state alone (ctest
# runs each as an entry of its own); both without one.
name=e2e-windowplaces
source "$(dirname "$0")/lib/e2e-support.sh"
source "$(dirname "$0")/lib/e2e-windows.sh"

# The parts of a frame ("x,y,width,height") and of the frame area ("width,height").
frame_part() { value "doc$1.frame" | cut -d, -f"$2"; }
area_part() { value frameArea | cut -d, -f"$1"; }
# The frame of a window lies within the frame area.
fits() {
  local x y w h
  IFS=, read -r x y w h <<<"$(value "doc$1.frame")"
  [ -n "$h" ] && [ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + w)) -le "$(area_part 1)" ] &&
    [ $((y + h)) -le "$(area_part 2)" ]
}
wait_fits() { until_ok "$limit" fits "$1" || fail "doc$1 at $(value "doc$1.frame") reaches past the frame area $(value frameArea)"; }
# clear_of DOC OTHER: the two frames do not overlap.
clear_of() {
  local x y w h ox oy ow oh
  IFS=, read -r x y w h <<<"$(value "doc$1.frame")"
  IFS=, read -r ox oy ow oh <<<"$(value "doc$2.frame")"
  [ -n "$h" ] && [ -n "$oh" ] || return 1
  [ $((x + w)) -le "$ox" ] || [ $((ox + ow)) -le "$x" ] || [ $((y + h)) -le "$oy" ] || [ $((oy + oh)) -le "$y" ]
}
# drag_across DOC DX: the window dragged by its title DX pixels to the right, released once
# the frame lies there.
at_x() { [ "$(frame_part "$1" 1)" = "$2" ]; }
drag_across() {
  local at x y from
  point "doc$1.at.titleText"
  at=$(value "doc$1.at.titleText")
  x=${at%,*}
  y=${at#*,}
  from=$(frame_part "$1" 1)
  xdotool mousemove "$x" $((y + 1)) mousemove "$x" "$y" mousedown 1 mousemove $((x + $2 / 2)) "$y"
  until_ok "$limit" at_x "$1" $((from + $2 / 2)) || fail "doc$1 at $(value "doc$1.frame") did not follow the drag"
  xdotool mousemove $((x + $2)) "$y"
  until_ok "$limit" at_x "$1" $((from + $2)) || fail "doc$1 at $(value "doc$1.frame") did not follow the drag"
  xdotool mouseup 1
}
# shrink_main WIDTH HEIGHT: the main window made that size; main_back: back to the size it
# had, with the frame area it had.
shrink_main() {
  eval "$(xdotool getwindowgeometry --shell "$main_window" | grep -E '^(WIDTH|HEIGHT)=')"
  main_size="$WIDTH $HEIGHT"
  main_area=$(value frameArea)
  xdotool windowsize "$main_window" "$1" "$2"
  wait_change frameArea "$main_area"
}
main_back() {
  # shellcheck disable=SC2086 # width and height
  xdotool windowsize "$main_window" $main_size
  wait_for frameArea "$main_area"
}
# spread DOC GRID: the grid's columns reach its right edge, a few pixels short at most
# (the gaps between columns) and never past it.
spread() {
  local s
  s=$(value "doc$1.$2.spare")
  [ -n "$s" ] && [ "$s" -ge 0 ] && [ "$s" -le 20 ]
}
wait_spread() {
  until_ok "$limit" spread "$1" "$2" || fail "the columns of doc$1.$2 leave $(value "doc$1.$2.spare") pixels of its width"
}
# made STATE DOC: that window is in that state, in front.
made() {
  wait_for "doc$2.state" "$1"
  wait_active_doc "$2"
}
# The x of each window's frame grows in the order given: the places of a cascade.
cascaded() {
  local d x last=-1
  for d in "$@"; do
    x=$(frame_part "$d" 1)
    [ -n "$x" ] && [ "$x" -gt "$last" ] || return 1
    last=$x
  done
}
wait_cascaded() { until_ok "$limit" cascaded "$@" || fail "the cascade is not in the order $*"; }
# tiled_above DOC...: the bars of the minimised windows lie within the frame area along its
# bottom; those windows lie within it above the bars and reach down to them; no scroll bar
# shows.
tiled_above() {
  local i=0 d x y w h top="" bottom=0 reach=0
  is frameBars none || return 1
  while [ -n "$(value "doc$i.title")" ]; do
    if is "doc$i.state" minimised; then
      IFS=, read -r x y w h <<<"$(value "doc$i.frame")"
      [ "$x" -ge 0 ] && [ $((x + w)) -le "$(area_part 1)" ] || return 1
      [ -z "$top" ] || [ "$y" -lt "$top" ] && top=$y
      [ $((y + h)) -le "$bottom" ] || bottom=$((y + h))
    fi
    i=$((i + 1))
  done
  [ -n "$top" ] && [ "$bottom" -eq "$(area_part 2)" ] || return 1
  for d in "$@"; do
    IFS=, read -r x y w h <<<"$(value "doc$d.frame")"
    fits "$d" && [ $((y + h)) -le "$top" ] || return 1
    [ $((y + h)) -le "$reach" ] || reach=$((y + h))
  done
  [ "$reach" -eq "$top" ]
}
wait_tiled_above() {
  local i=0 all=""
  until_ok "$limit" tiled_above "$@" && return
  while [ -n "$(value "doc$i.title")" ]; do all+=" doc$i $(value "doc$i.state") $(value "doc$i.frame");"; i=$((i + 1)); done
  fail "not tiled above the minimised bars in $(value frameArea) with scroll bars $(value frameBars):$all"
}

# own_control DOC: the control each window has (doc0 Beer Name, doc1 the grain grid, doc2
# the hop grid).
own_control() { case $1 in 0) echo txtName ;; 1) echo gridGrain ;; *) echo gridHops ;; esac; }
# back_again DOC...: each window brought forward in turn by the Window menu, with the
# control it had, in the state of this round.
back_again() {
  local d
  for d in "$@"; do
    menu w mnuWindow $((d + 1))
    back_in "$d" "$(own_control "$d")"
  done
}

# run STATE: the whole round with recipe windows in that stored state (0 normal, 2
# maximised), in a program folder of its own.
run() {
  local dir=$tmp/state$1 place size title
  windows=$([ "$1" = 2 ] && echo maximised || echo normal)
  echo "-- $windows recipe windows"
  make_install "$dir" "ChildState=$1"
  shots=$build/$name/$windows
  mkdir -p "$shots"
  rm -f "$shots"/*.png
  start_app "$dir"

  # ---- Three windows, each with the keys in a control of its own ------------------------------
  xdotool key ctrl+n
  wait_for documents 1
  wait_active_doc 0
  wait_for focus txtName
  typed 0 "First Ale"
  xdotool key ctrl+n
  wait_for documents 2
  wait_active_doc 1
  wait_for focus txtName
  typed 1 "Second Ale"
  xdotool key ctrl+Next
  wait_for focus gridGrain
  xdotool key ctrl+n
  wait_for documents 3
  wait_active_doc 2
  wait_for focus txtName
  typed 2 "Third Ale"
  xdotool key ctrl+Next ctrl+Next ctrl+Next
  wait_for doc2.SSTab1 3
  back_in 2 gridHops
  wait_spread 2 gridHops
  shot 1-three-windows

  # ---- Made normal from maximised: the place it had; the hop grid's columns spread ------------
  if [ "$windows" = maximised ]; then
    # The windows behind, made normal as another came forward, have a new window's size.
    size=$(frame_part 0 3),$(frame_part 0 4)
    [ "$size" != "$(value frameArea)" ] || fail "the window behind fills the frame area ($size)"
    [ "$(frame_part 1 3),$(frame_part 1 4)" = "$size" ] || fail "doc1 behind is $(value doc1.frame), not $size"
    # The window in front made normal for the first time: a new normal window's size.
    click_at doc2.at.restore
    made normal 2
    [ "$(frame_part 2 3),$(frame_part 2 4)" = "$size" ] || fail "doc2 made normal is $(value doc2.frame), not $size"
    wait_fits 2
    windows=normal
    back_in 2 gridHops
    wait_spread 2 gridHops
  fi
  place=$(value doc2.frame)
  # By its Maximize button and by a double-click on its title; back by the restore button at
  # the right end of the menu bar.
  for how in maximise titleText; do
    click_at "doc2.at.$how" 1 $([ $how = titleText ] && echo 2 || echo 1)
    made maximised 2
    windows=maximised
    back_in 2 gridHops
    wait_spread 2 gridHops
    click_at doc2.at.restore
    made normal 2
    windows=normal
    back_in 2 gridHops
    wait_for doc2.frame "$place"
    wait_spread 2 gridHops
  done
  shot 2-made-normal-again
  # The frame made smaller meanwhile: the window back within it, smaller.
  click_at doc2.at.maximise
  made maximised 2
  shrink_main 640 480
  click_at doc2.at.restore
  made normal 2
  wait_fits 2
  [ "$(frame_part 2 3)" -lt "$(echo "$place" | cut -d, -f3)" ] || fail "doc2 at $(value doc2.frame) is no smaller than $place"
  wait_spread 2 gridHops
  shot 3-within-a-smaller-frame
  main_back
  focus_main
  if [ "$1" = 2 ]; then
    click_at doc2.at.maximise
    made maximised 2
    windows=maximised
  fi
  back_in 2 gridHops

  # ---- Minimising the window in front brings the next one forward ------------------------------
  click_at doc2.at.minimise
  wait_for doc2.state minimised
  back_in 0 txtName
  typed 0 " Pale" "First Ale Pale"
  click_at doc0.at.minimise
  wait_for doc0.state minimised
  back_in 1 gridGrain
  shot 4-two-minimised
  # The last one stays in front; a new window still opens in the stored state.
  click_at doc1.at.minimise
  made minimised 1
  xdotool key ctrl+n
  wait_for documents 4
  wait_active_doc 3
  wait_for focus txtName
  in_state "$windows"
  close_front
  back_again 2 1 0

  # ---- Closing the window in front passes over a minimised one --------------------------------
  # The next in the order they opened (doc0) minimised: a new window closed by Ctrl+F4, and
  # a changed one by its close button after the question, bring the next one that is not
  # minimised forward with its control; doc0 stays minimised.
  for how in keys button; do
    click_at doc0.at.minimise
    wait_for doc0.state minimised
    back_in 1 gridGrain
    xdotool key ctrl+n
    wait_for documents 4
    wait_active_doc 3
    wait_for focus txtName
    in_state "$windows"
    if [ $how = keys ]; then
      close_front
    else
      typed 3 "Fourth Ale"
      click_at doc3.at.close
      answer_box "Unsaved Changes" n
      until_closed
      wait_for documents 3
      unset "changed[Fourth Ale]"
    fi
    back_in 1 gridGrain
    is doc0.state minimised || fail "doc0 came back as $(value doc0.state) when the window in front closed"
    back_again 0
  done
  shot 4b-closed-past-a-minimised-one

  # ---- A click on a button right after the last one -------------------------------------------
  # Every window minimised, two new ones last: a double-click on the close button of the
  # first new one's bar closes it, and the second click closes the bar laid out in its place.
  xdotool key ctrl+n
  wait_for documents 4
  xdotool key ctrl+n
  wait_for documents 5
  wait_active_doc 4
  for d in 4 0 1 2 3; do
    wait_active_doc "$d"
    click_at "doc$d.at.minimise"
    wait_for "doc$d.state" minimised
  done
  click_at doc3.at.close 1 2
  wait_for documents 3
  shot 4c-two-bars-closed
  back_again 2 1 0

  # ---- Cascade: the window in front last; each window's minimise button can be clicked ---------
  # From here on the windows are normal: the arrangements make them so (maximised windows
  # cover those behind).
  windows=normal
  menu w mnuWindow c
  back_in 0 txtName
  wait_cascaded 1 2 0
  shot 5-cascaded-first-in-front
  # A window behind minimised by its own button: the window in front stays there with its
  # keys, not the next one after the minimised one in the order they opened (doc2), and a
  # digit typed next lands in its box, in no other recipe.
  click_at doc1.at.minimise
  wait_for doc1.state minimised
  back_in 0 txtName
  typed 0 7 "First Ale Pale7"
  is doc1.txtName "Second Ale" && is doc2.txtName "Third Ale" ||
    fail "the digit reached another recipe: '$(value doc1.txtName)', '$(value doc2.txtName)'"
  wait_for doc0.SSTab1 0
  click_at doc2.at.minimise
  wait_for doc2.state minimised
  back_in 0 txtName
  shot 6-behind-minimised
  # Its neighbours: a minimised window restored by its own button comes forward with its
  # control; the window in front minimised brings the next one not minimised forward.
  click_at doc1.at.restore
  made normal 1
  back_in 1 gridGrain
  click_at doc1.at.minimise
  wait_for doc1.state minimised
  back_in 0 txtName
  menu w mnuWindow 3
  back_in 2 gridHops
  menu w mnuWindow 2
  back_in 1 gridGrain
  menu w mnuWindow c
  back_in 1 gridGrain
  wait_cascaded 0 2 1
  shot 7-cascaded-second-in-front
  click_at doc0.at.minimise
  wait_for doc0.state minimised
  back_in 1 gridGrain
  # Cascaded again, the next window lies at the top, its minimise button under the pointer
  # that has not moved since: one click there, the pointer still, minimises it.
  menu w mnuWindow c
  back_in 1 gridGrain
  wait_cascaded 2 1
  click_still doc2.at.minimise
  wait_for doc2.state minimised
  back_in 1 gridGrain

  # ---- Tile: the windows not minimised take the area above the minimised bars ----------------
  # doc0 and doc2 are minimised. With maximised windows, the one in front is maximised over
  # their bars first.
  if [ "$1" = 2 ]; then
    click_at doc1.at.maximise
    made maximised 1
    windows=maximised
  fi
  menu w mnuWindow h
  windows=normal
  back_in 1 gridGrain
  wait_tiled_above 1
  shot 8-tiled-above-minimised
  # A click on a bar's Restore button brings that window back, normal as the tiles are.
  click_at doc2.at.restore
  back_in 2 gridHops
  wait_fits 2
  menu w mnuWindow v
  back_in 2 gridHops
  wait_tiled_above 1 2
  click_at doc0.at.restore
  back_in 0 txtName
  wait_fits 0
  wait_for frameBars none

  # ---- A frame made smaller, then Tile: a window back from minimised leaves the other bar ------
  # doc0 and doc2 minimised while the frame is large (with maximised windows, from maximised);
  # the frame made smaller, Tile Vertical lays their bars along its bottom. doc0 restored by its
  # bar's Restore button comes back within the frame above doc2's bar, which a click still
  # brings back.
  if [ "$1" = 2 ]; then
    click_at doc0.at.maximise
    made maximised 0
    windows=maximised
  fi
  click_at doc0.at.minimise
  wait_for doc0.state minimised
  back_in 1 gridGrain
  menu w mnuWindow 3
  back_in 2 gridHops
  click_at doc2.at.minimise
  wait_for doc2.state minimised
  back_in 1 gridGrain
  shrink_main 700 500
  menu w mnuWindow v
  windows=normal
  back_in 1 gridGrain
  wait_tiled_above 1
  click_at doc0.at.restore
  made normal 0
  back_in 0 txtName
  wait_fits 0
  clear_of 0 2 || fail "doc0 back at $(value doc0.frame) covers the bar of doc2 at $(value doc2.frame)"
  shot 9-back-above-the-bar
  click_at doc2.at.restore
  made normal 2
  back_in 2 gridHops
  main_back
  focus_main
  menu w mnuWindow 1
  back_in 0 txtName

  # ---- A window placed partly outside the frame stays there ------------------------------------
  # doc1 dragged by its title a quarter of its width past the right edge of the frame; doc0
  # maximised and made normal again, which uncovers doc1 where it was, the frame's size kept.
  menu w mnuWindow 2
  back_in 1 gridGrain
  drag_across 1 $(($(area_part 1) - $(frame_part 1 1) - $(frame_part 1 3) * 3 / 4))
  place=$(value doc1.frame)
  menu w mnuWindow 1
  back_in 0 txtName
  click_at doc0.at.maximise
  made maximised 0
  windows=maximised
  back_in 0 txtName
  click_at doc0.at.restore
  made normal 0
  windows=normal
  back_in 0 txtName
  is doc1.frame "$place" || fail "doc1 placed at $place lies at $(value doc1.frame)"
  shot 10-placed-partly-outside

  # ---- A frame made smaller: a window brought forward shows whole ----------------------------
  # doc1, still partly past the right edge, lies wholly past it once the frame is made smaller:
  # Window > 2 brings it forward within the frame. Then three tiles side by side, the frame
  # made smaller (the third wholly past its right edge): each window Ctrl+F6 brings forward
  # lies within it, and a letter typed lands in a box in sight.
  shrink_main 640 480
  menu w mnuWindow 2
  back_in 1 gridGrain
  wait_fits 1
  # Back to its size the frame shows no scroll bar: doc1 lies within it now.
  place=$(value frameArea)
  # shellcheck disable=SC2086 # width and height
  xdotool windowsize "$main_window" $main_size
  wait_change frameArea "$place"
  wait_for frameBars none
  focus_main
  menu w mnuWindow 1
  back_in 0 txtName
  menu w mnuWindow v
  back_in 0 txtName
  shrink_main 640 480
  [ "$(frame_part 2 1)" -ge "$(area_part 1)" ] || fail "doc2 at $(value doc2.frame) shows in $(value frameArea)"
  for d in 1 2 0; do
    xdotool key ctrl+F6
    back_in "$d" "$(own_control "$d")"
    wait_fits "$d"
  done
  xdotool type x
  wait_for focusText "First Ale Pale7x"
  xdotool key BackSpace
  wait_for focusText "First Ale Pale7"
  shot 10b-brought-forward-whole
  main_back
  focus_main

  # ---- A frame made smaller: a window made normal uncovers windows that lie within it --------
  # Three tiles side by side; then the third maximised in front of the others (with maximised
  # windows, each maximised in turn, the others made normal behind as the next came forward).
  menu w mnuWindow v
  back_in 0 txtName
  if [ "$1" = 2 ]; then
    click_at doc0.at.maximise
    made maximised 0
    windows=maximised
    xdotool key ctrl+F6
    back_in 1 gridGrain
    xdotool key ctrl+F6
    back_in 2 gridHops
  else
    menu w mnuWindow 3
    back_in 2 gridHops
    click_at doc2.at.maximise
    made maximised 2
    windows=maximised
  fi
  shrink_main 760 540
  click_at doc2.at.restore
  made normal 2
  windows=normal
  back_in 2 gridHops
  for d in 0 1 2; do wait_fits "$d"; done
  wait_for frameBars none
  shot 11-uncovered-within-a-smaller-frame
  # Each brought forward lies within the frame, with no scroll bar: by a click on the part
  # of its title that shows, by the Window menu and by Ctrl+F6.
  click_at doc0.at.titleShows
  back_in 0 txtName
  wait_fits 0
  wait_for frameBars none
  menu w mnuWindow 2
  back_in 1 gridGrain
  wait_fits 1
  wait_for frameBars none
  xdotool key ctrl+F6
  back_in 2 gridHops
  wait_fits 2
  wait_for frameBars none

  # ---- A window brought forward by a press that opens its frame's menu -----------------------
  # A right-click on the title of a window behind brings it forward and opens its frame's own
  # menu; Minimize there minimises it as the window in front: the next one after it in the
  # order they opened comes forward with its control, not the one in front before the press.
  # The same from the menu a click on the frame's icon opens.
  menu w mnuWindow 3
  back_in 2 gridHops
  menu w mnuWindow c
  back_in 2 gridHops
  wait_cascaded 0 1 2
  popup_on doc0.at.titleShows QMenu n
  wait_for doc0.state minimised
  back_in 1 gridGrain
  shot 12-minimised-by-its-menu
  menu w mnuWindow 1
  back_in 0 txtName
  menu w mnuWindow 3
  back_in 2 gridHops
  menu w mnuWindow c
  back_in 2 gridHops
  wait_cascaded 0 1 2
  click_at doc0.at.icon
  wait_popup QMenu
  xdotool key n
  wait_for doc0.state minimised
  back_in 1 gridGrain

  # ---- A quick second click on a window behind -----------------------------------------------
  # Four tiles side by side, narrower than a recipe window's least width; doc1 dragged by its
  # title onto doc0 keeps its tile's size, so it lies on it, their buttons one on the other.
  # With the new doc3 in front, a double-click on doc1's minimise button: the first click
  # minimises doc1, the second lands on doc0's button under it and minimises doc0; doc3 stays
  # in front with its keys, not the next one after doc0 in the order they opened (doc2), and a
  # letter typed lands there.
  menu w mnuWindow 1
  back_in 0 txtName
  xdotool key ctrl+n
  wait_for documents 4
  wait_active_doc 3
  wait_for focus txtName
  menu w mnuWindow v
  back_in 3 txtName
  size=$(frame_part 1 3),$(frame_part 1 4)
  drag_across 1 $(($(frame_part 0 1) - $(frame_part 1 1)))
  back_in 1 gridGrain
  is doc1.frame "$(frame_part 0 1),$(frame_part 0 2),$size" ||
    fail "doc1 dragged from a tile of $size lies at $(value doc1.frame), not on doc0 at $(value doc0.frame)"
  menu w mnuWindow 4
  back_in 3 txtName
  click_at doc1.at.minimise 1 2
  wait_for doc1.state minimised
  wait_for doc0.state minimised
  back_in 3 txtName
  typed 3 Q
  is doc2.txtName "Third Ale" || fail "the letter reached another recipe: '$(value doc2.txtName)'"
  shot 12b-two-behind-minimised
  close_front
  back_again 0 1 2

  # ---- A window behind closed by its own button -------------------------------------------------
  # Changed by this script, it asks first, in front: Cancel keeps it there with its control.
  # Answered No, it closes and the window in front before the click stays there with its keys,
  # not the next one after it in the order they opened (doc2), where a digit typed next lands.
  menu w mnuWindow 3
  back_in 2 gridHops
  menu w mnuWindow 1
  back_in 0 txtName
  menu w mnuWindow c
  back_in 0 txtName
  wait_cascaded 1 2 0
  click_at doc1.at.close
  answer_box "Unsaved Changes" Escape
  until_closed
  back_in 1 gridGrain
  is documents 3 || fail "Cancel closed a window: $(value documents) left"
  menu w mnuWindow 1
  back_in 0 txtName
  title=$(value doc1.title)
  click_at doc1.at.close
  answer_box "Unsaved Changes" n
  until_closed
  wait_for documents 2
  unset "changed[$title]"
  back_in 0 txtName
  typed 0 8 "First Ale Pale78"
  is doc1.txtName "Third Ale" || fail "the digit reached another recipe: '$(value doc1.txtName)'"
  shot 13-behind-closed
  # Its neighbour: the window in front closed by its own button brings the next one forward
  # with its control.
  title=$(value doc0.title)
  click_at doc0.at.close
  answer_box "Unsaved Changes" n
  until_closed
  wait_for documents 1
  unset "changed[$title]"
  back_in 0 gridHops

  # ---- A quick second click on another window's title is a click there -----------------------
  # Two new windows beside doc0, tiled side by side (normal from then on), doc0 dragged by its
  # title under doc1's minimise button, doc1 and doc2 brought forward; then a double-click on
  # that button: the first click minimises doc1, the second lands on doc0's title and brings
  # doc0 forward, normal, where the toolkit took it for a double-click on doc0's title and
  # maximised it, and the next new window opened maximised.
  focus_main
  xdotool key ctrl+n
  wait_for documents 2
  xdotool key ctrl+n
  wait_for documents 3
  menu w mnuWindow v
  windows=normal
  back_in 2 txtName
  menu w mnuWindow 1
  back_in 0 gridHops
  point doc1.at.minimise
  point doc0.at.titleText
  drag_across 0 $(($(value doc1.at.minimise | cut -d, -f1) - $(value doc0.at.titleText | cut -d, -f1)))
  menu w mnuWindow 2
  back_in 1 txtName
  menu w mnuWindow 3
  back_in 2 txtName
  click_at doc1.at.minimise 1 2
  wait_for doc1.state minimised
  wait_active_doc 0
  is doc0.state normal || fail "a quick second click on doc0's title left it $(value doc0.state)"
  shot 15-second-click-on-another-title
  focus_main
  xdotool key ctrl+n
  wait_for documents 4
  is doc3.state normal || fail "the next new window opened $(value doc3.state)"
  back_in 3 txtName

  # ---- Closing: each window asks, as this script changed each --------------------------------
  while [ "$(value documents)" -gt 0 ]; do
    close_front
  done
  shot 14-all-closed
  kill -0 "$app_pid" 2>/dev/null || fail "Maltwright ended during the run"
  quit_app
}

run_rounds "$@"
