#!/usr/bin/env bash
# Installs what is missing, builds the program and the tests, and runs every test side by
# side: the unit tests offscreen, the end-to-end scripts each under a virtual X server of
# its own. The build uses AddressSanitizer and UndefinedBehaviorSanitizer (with clang), so
# a memory fault fails the run; MW_SANITIZE=OFF builds without them. Ends with one
# summary line. Another build folder: MW_BUILD_DIR; fewer processors: MW_JOBS.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
build=${MW_BUILD_DIR:-$root/build-tests}
export CC=${CC:-clang} CXX=${CXX:-clang++}
MW_BUILD_DIR=$build MW_BUILD_TYPE=${MW_BUILD_TYPE:-Check} "$root/scripts/build.sh" \
  -DMW_BUILD_TESTS=ON -DMW_SANITIZE="${MW_SANITIZE:-ON}"

# One test at a time per processor: an end-to-end script (the program, its X server and
# window manager) or a unit test program each keeps about one busy, so a run never asks
# more of the machine than it has and a slow start-up is never taken for a fault.
jobs=${MW_JOBS:-$(nproc)}
rm -rf "$build/test-results"
log=$(mktemp)
trap 'rm -f "$log"' EXIT
status=0
# Each entry's limit, which catches a hang, is in tests/CMakeLists.txt; this one is for an
# entry that names none.
ctest --test-dir "$build" --output-on-failure --parallel "$jobs" --timeout 300 | tee "$log" || status=1

# The summary: the unit test cases (from the programs' JSON reports) and ctest's runs.
cases=0
failed=0
for f in "$build"/test-results/*.json; do
  [ -e "$f" ] || continue
  cases=$((cases + $(grep -m1 -o '"tests": [0-9]*' "$f" | grep -o '[0-9]*$')))
  failed=$((failed + $(grep -m1 -o '"failures": [0-9]*' "$f" | grep -o '[0-9]*$')))
done
runs=$(sed -n 's/.* tests failed out of \([0-9]*\).*/\1/p' "$log" | tail -1)
runs_failed=$(sed -n 's/.*, \([0-9]*\) tests failed out of.*/\1/p' "$log" | tail -1)
[ "${runs:-0}" -gt 0 ] && [ "$cases" -gt 0 ] || status=1
echo "tests: $((cases - failed)) of $cases unit test cases passed; $((${runs:-0} - ${runs_failed:-0})) of ${runs:-0} ctest runs passed (test programs, end-to-end scripts, layer and source checks)"
exit $status
