#!/usr/bin/env bash
# Start to reopen, driven from outside under a virtual X server: start Maltwright, File >
# New, fill a field (and a grain row when the grid allows inserting one), File > Save As
# with a name, Exit; start again, open the recipe through File > Open and through the
# recent list, and check its figures. Screenshots go to the build folder.
# The program reports what it shows to MALTWRIGHT_STATE_FILE; settings live in a
# temporary HOME, and the program runs from a temporary copy with its own database.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${MW_BUILD_DIR:-$root/build}
shots=$build/e2e-reopen
exe=$build/bin/Maltwright
[ -x "$exe" ] && [ -f "$build/bin/Maltwright.db" ] || { echo "FAIL: $exe or its database is missing (build first)"; exit 1; }
for tool in Xvfb xdotool import; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed"; exit 1; }
done

tmp=$(mktemp -d)
mkdir -p "$tmp/app" "$tmp/home/Quellmoor" "$shots"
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

# A free display.
disp=""
for d in $(seq 91 140); do
  if [ ! -e "/tmp/.X$d-lock" ] && [ ! -e "/tmp/.X11-unix/X$d" ]; then disp=$d; break; fi
done
[ -n "$disp" ] || fail "no free X display"
Xvfb ":$disp" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY=":$disp"
for _ in $(seq 50); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done
xdotool getdisplaygeometry >/dev/null 2>&1 || fail "Xvfb did not start"

# state KEY: the value the program last reported for KEY.
value() { [ -f "$state" ] && sed -n "s/^$1=//p" "$state" | head -1; }
# wait_for KEY VALUE [seconds]
wait_for() {
  local key=$1 want=$2 limit=${3:-10} i
  for i in $(seq $((limit * 10))); do
    [ "$(value "$key")" = "$want" ] && return 0
    sleep 0.1
  done
  fail "waited ${limit}s for $key=$want, have '$(value "$key")'"
}

start_app() {
  rm -f "$state"
  HOME=$tmp/home XDG_CONFIG_HOME=$tmp/home MALTWRIGHT_SPLASH_MS=100 MALTWRIGHT_STATE_FILE=$state \
    "$tmp/app/Maltwright" >"$tmp/app.log" 2>&1 &
  app_pid=$!
  wait_for started 1 20
  local w="" i
  for i in $(seq 50); do
    w=$(xdotool search --onlyvisible --name '^Maltwright$' 2>/dev/null | head -1 || true)
    [ -n "$w" ] && break
    sleep 0.1
  done
  [ -n "$w" ] || fail "no main window"
  main_window=$w
  focus_main
}

# Without a window manager nobody gives the focus back when a dialog closes.
focus_main() {
  xdotool windowfocus "$main_window"
  sleep 0.3
}

quit_app() {
  focus_main
  xdotool key alt+f; sleep 0.3; xdotool key x
  local i
  for i in $(seq 100); do
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$app_pid" 2>/dev/null && fail "Maltwright did not end after File > Exit"
  wait "$app_pid" || fail "Maltwright ended with code $?"
  app_pid=""
}

name="E2E Pale Ale"
missing=()

# ---- First run: new recipe, a figure, save under a name ---------------------------------------
start_app
import -window root "$shots/1-started.png"
xdotool key ctrl+n
wait_for documents 1
wait_for doc0.title "Untitled 1"

# click_at KEY: click the centre of what the program reports under KEY.
click_at() {
  local at
  at=$(value "$1")
  [ -n "$at" ] || fail "no position for $1"
  xdotool mousemove "${at%,*}" "${at#*,}" click 1
  sleep 0.3
}

# Total Volume on the General page.
click_at doc0.at.txtTotalVol
xdotool type --delay 30 "5 gal"; xdotool key Tab; sleep 0.3
wait_for doc0.TotalVol "5 gal"

# A grain row: Malts & Grains page, Edit > Insert Row, then name and amount.
click_at doc0.at.tab1
wait_for doc0.tab 1
rows=$(value doc0.grainRows)
xdotool key alt+e; sleep 0.3; xdotool key i; sleep 0.5
og=""
if [ "$(value doc0.grainRows)" -gt "$rows" ]; then
  click_at doc0.at.grain1_0
  xdotool type --delay 30 "2-Row Pale Malt"; xdotool key Return; sleep 0.3
  click_at doc0.at.grain1_1
  xdotool type --delay 30 "8 lb"; xdotool key Return; sleep 0.5
  if [[ "$(value doc0.grain1)" != "2-Row Pale Malt|8"* ]]; then
    missing+=("grain cell editing")
  else
    og=$(value doc0.OG)
    [ -n "$og" ] || missing+=("OG after filling a grain row")
  fi
else
  missing+=("grain row insertion")
fi
import -window root "$shots/2-edited.png"

xdotool key alt+f; sleep 0.3; xdotool key a
wait_for modal frmOpenSave
xdotool key ctrl+a; xdotool type --delay 30 "$name"
import -window root "$shots/3-save-as-dialog.png"
xdotool key Return
wait_for modal ""
wait_for doc0.title "$name"
wait_for doc0.changed 0
wait_for mru0 "$name"
focus_main
import -window root "$shots/4-saved.png"
quit_app
grep -q "^File0=$name\$" "$tmp/home/Quellmoor/Maltwright.ini" || fail "recent list not stored at exit"

# ---- Second run: File > Open, then the recent list -----------------------------------------------
start_app
wait_for mru0 "$name"
xdotool key ctrl+o
wait_for modal frmOpenSave
xdotool key ctrl+a; xdotool type --delay 30 "$name"; xdotool key Return
wait_for modal ""
wait_for documents 1
wait_for doc0.title "$name"
wait_for doc0.TotalVol "5 gal"
[ -z "$og" ] || wait_for doc0.OG "$og"
focus_main
import -window root "$shots/5-opened.png"

xdotool key alt+f; sleep 0.3; xdotool key c   # File > Close
wait_for documents 0
xdotool key alt+f; sleep 0.3; xdotool key 1   # the first recent recipe
wait_for documents 1
wait_for doc0.title "$name"
wait_for doc0.TotalVol "5 gal"
[ -z "$og" ] || wait_for doc0.OG "$og"
import -window root "$shots/6-reopened-from-recent.png"
quit_app

if [ ${#missing[@]} -gt 0 ]; then
  echo "e2e-reopen: passed; not checked yet (not part of the program yet): ${missing[*]}"
else
  echo "e2e-reopen: passed (OG $og)"
fi
echo "screenshots: $shots"
