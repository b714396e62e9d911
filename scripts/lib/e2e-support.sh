# Shared ground of the library's end-to-end scripts (sourced, not run): a temporary
# program folder and home, a virtual X server, waits on what the program reports to its
# state file (MALTWRIGHT_STATE_FILE), and the gestures a brewer makes. Every wait is
# bounded by E2E_WAIT seconds (default 30). Needs: name (the script's name).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=${MW_BUILD_DIR:-$root/build}
shots=$build/$name
exe=$build/bin/Maltwright
limit=${E2E_WAIT:-30}
[ -x "$exe" ] && [ -f "$build/bin/Maltwright.db" ] || { echo "FAIL: $exe or its database is missing (build first)"; exit 1; }
for tool in Xvfb xdotool import; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed"; exit 1; }
done

tmp=$(mktemp -d)
mkdir -p "$shots"
rm -f "$shots"/*.png
xvfb_pid=""
app_pid=""
state=""
log=""
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT

shot() { import -window root "$shots/$1.png"; }

fail() {
  echo "FAIL: $*"
  import -window root "$shots/failure.png" 2>/dev/null || true
  [ -n "$state" ] && [ -f "$state" ] && sed 's/^/  state: /' "$state"
  [ -n "$log" ] && [ -s "$log" ] && sed 's/^/  log: /' "$log"
  exit 1
}

# make_install DIR: a program folder with its own copy of the program and template, a
# home with settings for a big window, maximised documents and no assistant, and a
# user data folder.
make_install() {
  mkdir -p "$1/app" "$1/home/Quellmoor" "$1/data"
  chmod 700 "$1"
  cp "$exe" "$build/bin/Maltwright.db" "$1/app/"
  cat > "$1/home/Quellmoor/Maltwright.ini" <<'INI'
[Settings]
MainLeft=0
MainTop=0
MainWidth=15000
MainHeight=12000
ChildState=2
ShowAssistantAtStartup=False
INI
}

# A free display.
disp=""
for d in $(seq 91 140); do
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

# value KEY: the value the program last reported for KEY.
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
  main_window=$(xdotool search --onlyvisible --pid "$app_pid" --name '^Maltwright$' 2>/dev/null | head -1 || true)
  [ -n "$main_window" ]
}

# start_app DIR [ARGS...]: starts the program of the folder made by make_install.
start_app() {
  local dir=$1
  shift
  state=$dir/state.txt
  log=$dir/app.log
  rm -f "$state"
  (cd "$dir" && QT_QPA_PLATFORM=xcb HOME=$dir/home XDG_CONFIG_HOME=$dir/home XDG_DATA_HOME=$dir/data \
    XDG_RUNTIME_DIR=$dir MALTWRIGHT_SPLASH_MS=100 MALTWRIGHT_STATE_FILE=$state \
    exec "$dir/app/Maltwright" "$@" >"$log" 2>&1) &
  app_pid=$!
  wait_for started 1
  until_ok "$limit" find_main || fail "no main window within ${limit}s"
  focus_main
}

# Without a window manager nobody gives the focus back when a dialog closes: ask for it
# until X and the program agree that the main window has it.
main_has_focus() {
  [ "$(xdotool getwindowfocus 2>/dev/null || true)" = "$main_window" ] && is active frmMain && return 0
  xdotool windowfocus "$main_window" 2>/dev/null || true
  return 1
}
focus_main() {
  until_ok "$limit" main_has_focus || fail "the main window did not get the focus within ${limit}s"
}

# The modal dialog in front has the keyboard; without a window manager, ask X for it.
dialog_has_focus() {
  is modalActive 1 && return 0
  local title w
  title=$(value modalTitle)
  for w in $(xdotool search --onlyvisible --pid "$app_pid" --name . 2>/dev/null); do
    if [ "$(xdotool getwindowname "$w" 2>/dev/null)" = "$title" ]; then
      xdotool windowfocus "$w" 2>/dev/null || true
      break
    fi
  done
  return 1
}
# wait_dialog NAME TITLE: until the dialog of that object name ("" for a message box)
# and a title matching the glob TITLE is in front with the keyboard.
wait_dialog() {
  wait_for modal "$1"
  wait_match modalTitle "$2"
  until_ok "$limit" dialog_has_focus || fail "the dialog '$2' did not get the focus within ${limit}s"
}
# answer_box TITLE KEY: a message box with that title, answered with KEY.
answer_box() {
  wait_dialog "" "$1"
  shot "box-$(echo "$1" | tr ' ' '-')"
  xdotool key "$2"
}
# until_closed: no modal window is left.
until_closed() { wait_for modal ""; wait_for modalTitle ""; }

# menu LETTER MENU ITEM: open a menu of the main window with Alt+LETTER, then the item.
menu() {
  focus_main
  xdotool key "alt+$1"
  wait_for popup "$2"
  xdotool key "$3"
}

# click_at KEY [BUTTON] [REPEAT]: click the centre of what the program reports under KEY.
point() {
  until_ok "$limit" matches "$1" "*,*" || fail "no position for $1 within ${limit}s"
  value "$1"
}
click_at() {
  local at
  at=$(point "$1")
  xdotool mousemove "${at%,*}" "${at#*,}" click --repeat "${3:-1}" "${2:-1}"
}
# drag KEY TARGET: press on what KEY reports, move step by step to TARGET, release there.
drag() {
  local from to x y tx ty i
  from=$(point "$1")
  to=$(point "$2")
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

# type_text TEXT: type into the focused field and wait until it holds TEXT.
type_text() {
  xdotool key ctrl+a
  xdotool type --delay 20 "$1"
  wait_for focusText "$1"
}

quit_app() {
  menu f mnuFile x
  until_ok "$limit" eval '! kill -0 "$app_pid" 2>/dev/null' || fail "Maltwright did not end within ${limit}s of File > Exit"
  local code=0
  wait "$app_pid" || code=$?
  app_pid=""
  [ "$code" -eq 0 ] || fail "Maltwright ended with code $code"
}

# answer_boxes_until_exit TITLE KEY: answers every box of that title with KEY until the
# program has ended (boxes that follow each other look alike in the report).
answer_boxes_until_exit() {
  local end=$((SECONDS + limit)) code=0
  while kill -0 "$app_pid" 2>/dev/null; do
    [ "$SECONDS" -lt "$end" ] || fail "Maltwright did not end within ${limit}s"
    if is modalTitle "$1" && dialog_has_focus; then
      xdotool key "$2"
      sleep 0.3
    fi
    sleep 0.1
  done
  wait "$app_pid" || code=$?
  app_pid=""
  [ "$code" -eq 0 ] || fail "Maltwright ended with code $code"
}
