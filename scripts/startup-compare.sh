#!/usr/bin/env bash
# Start-up and idle memory of Maltwright side by side with a bare Qt main window (menu bar
# and MDI area, the same Qt modules and SQLite linked; bench/bare/BareWindow.cpp), on one
# X server of its own (Xvfb), no splash pause, warm. Three libraries: the shipped database,
# 5,000 recipes in 200 folders and 30,000 recipes in 200 folders. The runs alternate (bare,
# then each library in turn) so both see the same machine; each run is timed from its
# start to the "ready" line (the first wait for input), then its resident memory is read
# from /proc once it has sat idle for a moment, and it is ended.
#
#   bash scripts/startup-compare.sh [runs]       (default 15 runs of each)
#
# MW_BENCH_DIR: the Release build folder (default build-bench/), built here unless
# MW_COMPARE_NO_BUILD is set. MW_COMPARE_APP: another Maltwright program to measure (for
# a before-and-after comparison; it uses the template beside it). MW_COMPARE_CASES: the
# libraries to measure, of "shipped 5000 30000" (default all three).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-15}
build=${MW_BENCH_DIR:-$root/build-bench}
if [ -z "${MW_COMPARE_NO_BUILD:-}" ]; then
  MW_BUILD_DIR=$build MW_BUILD_TYPE=Release "$root/scripts/build.sh" -DMW_BUILD_TESTS=OFF -DMW_BUILD_BENCH=ON >/dev/null
fi
app=${MW_COMPARE_APP:-$build/bin/Maltwright}
bare=$build/bin/mw_bare_window
seed=$build/bin/mw_seed_library
cases=(${MW_COMPARE_CASES:-shipped 5000 30000})
for f in "$app" "$bare" "$seed"; do
  [ -x "$f" ] || { echo "missing $f" >&2; exit 1; }
done

work=$(mktemp -d)
xvfb_pid=""
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# One program folder per library: the program and its template, a home whose settings
# turn the assistant off, and the user's database.
for c in "${cases[@]}"; do
  dir=$work/$c
  mkdir -p "$dir/app" "$dir/home/Quellmoor" "$dir/data/Quellmoor/Maltwright"
  cp "$app" "$dir/app/Maltwright"
  cp "$(dirname "$app")/Maltwright.db" "$dir/app/"
  printf '[Settings]\nShowAssistantAtStartup=False\n' >"$dir/home/Quellmoor/Maltwright.ini"
  if [ "$c" != shipped ]; then
    echo "making a library of $c recipes..." >&2
    "$seed" "$dir/app/Maltwright.db" "$dir/data/Quellmoor/Maltwright/Maltwright.db" "$c" 200
  fi
done

mkfifo "$work/display"
Xvfb -displayfd 9 -screen 0 1280x1024x24 -nolisten tcp 9>"$work/display" >/dev/null 2>&1 &
xvfb_pid=$!
disp=""
read -r -t 30 disp <"$work/display" || true
[ -n "$disp" ] || { echo "Xvfb did not start" >&2; exit 1; }

# measure NAME COMMAND...: appends "microseconds-to-ready rss-kB" to $results/NAME.
results=$work/results
mkdir -p "$results"
measure() {
  local name=$1 line t0 t1 pid rss ready=0
  shift
  local out=$work/out.$name
  rm -f "$out"
  mkfifo "$out"
  t0=$(date +%s%N)
  env DISPLAY=":$disp" QT_QPA_PLATFORM=xcb MALTWRIGHT_REPORT_READY=1 MALTWRIGHT_SPLASH_MS=0 "$@" >"$out" 2>/dev/null &
  pid=$!
  exec 3<"$out"
  while read -r -t 60 line <&3; do
    if [ "$line" = ready ]; then
      ready=1
      break
    fi
  done
  t1=$(date +%s%N)
  sleep 0.5
  rss=$(awk '/^VmRSS/ {print $2}' "/proc/$pid/status" 2>/dev/null || echo 0)
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  exec 3<&-
  rm -f "$out"
  [ "$ready" = 1 ] || { echo "$name did not report ready" >&2; exit 1; }
  echo "$(((t1 - t0) / 1000)) $rss" >>"$results/$name"
}

run_app() {
  local dir=$work/$1
  measure "$1" env HOME="$dir/home" XDG_CONFIG_HOME="$dir/home" XDG_DATA_HOME="$dir/data" \
    XDG_RUNTIME_DIR="$dir" "$dir/app/Maltwright"
}

# Warm-up: the first start copies the template for the shipped library; caches fill.
for c in "${cases[@]}"; do run_app "$c"; done
measure bare "$bare"
rm -f "$results"/*

for ((i = 1; i <= runs; i++)); do
  for c in "${cases[@]}"; do
    measure bare "$bare"
    run_app "$c"
  done
  echo "run $i of $runs" >&2
done

# median FILE COLUMN
median() {
  sort -n -k"$2" "$1" | awk -v col="$2" '{ v[NR] = $col } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

bare_us=$(median "$results/bare" 1)
bare_kb=$(median "$results/bare" 2)
printf '%-10s %12s %10s %12s %14s\n' library "ready (ms)" "x bare" "idle RSS MB" "above bare MB"
printf '%-10s %12.1f %10s %12.1f %14s\n' bare "$(echo "$bare_us / 1000" | bc -l)" 1.00 "$(echo "$bare_kb / 1024" | bc -l)" -
for c in "${cases[@]}"; do
  us=$(median "$results/$c" 1)
  kb=$(median "$results/$c" 2)
  printf '%-10s %12.1f %10.2f %12.1f %14.1f\n' "$c" "$(echo "$us / 1000" | bc -l)" "$(echo "$us / $bare_us" | bc -l)" \
    "$(echo "$kb / 1024" | bc -l)" "$(echo "($kb - $bare_kb) / 1024" | bc -l)"
done
echo "(medians of $runs alternating runs on Xvfb; bare = the bare window, measured before each library's run)"
