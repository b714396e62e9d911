# What the window scripts share (sourced after e2e-support.sh): which recipe window is in
# front, in which state, with the keys where; closing windows with the question asked only
# for the windows the script changed itself; a round per stored window state.

is_active_doc() { [ "$(active_doc)" = "$1" ]; }
wait_active_doc() {
  until_ok "$limit" is_active_doc "$1" || fail "waited ${limit}s for doc$1 to be the active window, have doc'$(active_doc)'"
}
# The recipe window in front is in the state this round keeps ($windows: normal or
# maximised).
windows_are() {
  local i=0
  while [ -n "$(value "doc$i.title")" ]; do
    is "doc$i.active" 1 && ! is "doc$i.state" "$1" && return 1
    i=$((i + 1))
  done
}
in_state() {
  until_ok "$limit" windows_are "$1" || fail "the active recipe window is $(value "doc$(active_doc).state"), not $1"
}
# back_in DOC CONTROL: that window is in front, in the state of this round, with the keys in
# that control, and no box of it that the keys left shows a selection.
back_in() {
  wait_active_doc "$1"
  wait_for focus "$2"
  in_state "$windows"
  [ "$2" = txtExtract ] || wait_for "doc$1.txtExtract.selected" ""
}

# The windows this script changed, by the title each shows: only they may ask "Unsaved
# Changes" as they close (the program's own "changed" would pass a window it marked
# changed by mistake).
declare -A changed
# typed DOC TEXT [WHOLE]: letters typed at once land in the focused box of that window (which
# then holds WHOLE, TEXT by default), which the script has thus changed; its title is read
# afterwards (Beer Name gives the title).
typed() {
  xdotool type --delay 20 "$2"
  wait_for focusText "${3:-$2}"
  changed[$(value "doc$1.title")]=1
}
closed_or_asked() { [ "$(value documents)" -lt "$1" ] || [ -n "$(value dlg.title)" ]; }
in_front() { [ -n "$(active_doc)" ] && is active frmMain; }
# close_front [KEYS] [ANSWER]: KEYS (Ctrl+F4) close the window in front, asking "Unsaved
# Changes" (answered with ANSWER, No by default) only where this script changed it.
close_front() {
  local n d title
  n=$(value documents)
  until_ok "$limit" in_front || fail "no recipe window is in front with the keyboard"
  d=$(active_doc)
  title=$(value "doc$d.title")
  xdotool key "${1:-ctrl+F4}"
  if [ "${changed[$title]:-0}" = 1 ]; then
    answer_box "Unsaved Changes" "${2:-n}"
    until_closed
  else
    until_ok "$limit" closed_or_asked "$n" || fail "Ctrl+F4 did not close '$title' within ${limit}s"
    is dlg.title "" || fail "'$(value dlg.title)' was asked for '$title', which this script did not change"
  fi
  wait_for documents $((n - 1))
  unset "changed[$title]"
}

# run_rounds [normal|maximised]: the script's round (its function run, with the stored state
# 0 or 2) with normal or maximised recipe windows, or both.
run_rounds() {
  case ${1:-both} in
  normal) run 0 ;;
  maximised) run 2 ;;
  both) run 0; run 2 ;;
  *) fail "no window state '$1' (normal or maximised)" ;;
  esac
  echo "$name${1:+ $1}: passed"
  echo "screenshots: $build/$name"
}
