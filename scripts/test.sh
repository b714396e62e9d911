#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the unit tests offscreen,
# then the end-to-end scripts under a virtual X server. Ends with one summary line.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
build=${MW_BUILD_DIR:-$root/build}
MW_BUILD_DIR=$build MW_BUILD_TYPE=${MW_BUILD_TYPE:-Check} "$root/scripts/build.sh" -DMW_BUILD_TESTS=ON

log=$(mktemp)
trap 'rm -f "$log"' EXIT
status=0
QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} \
  ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)" --timeout 300 | tee "$log" || status=1
total=$(sed -n 's/.* tests failed out of \([0-9]*\).*/\1/p' "$log" | tail -1)
failed=$(sed -n 's/.*, \([0-9]*\) tests failed out of.*/\1/p' "$log" | tail -1)
total=${total:-0}
failed=${failed:-0}
[ "$total" -gt 0 ] || status=1

for s in "$root"/scripts/e2e-*.sh; do
  [ -e "$s" ] || continue
  echo "== $(basename "$s")"
  total=$((total + 1))
  if ! MW_BUILD_DIR=$build bash "$s"; then
    failed=$((failed + 1))
    status=1
  fi
done

echo "tests: $((total - failed)) passed, $failed failed"
exit $status
