#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
build=${MW_BUILD_DIR:-$root/build}
MW_BUILD_DIR=$build "$root/scripts/build.sh" -DMW_BUILD_TESTS=ON
QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} \
  ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)" --timeout 300
# Scripted end-to-end runs under a virtual X server.
for s in "$root"/scripts/e2e-*.sh; do
  [ -e "$s" ] || continue
  echo "== $(basename "$s")"
  MW_BUILD_DIR=$build bash "$s"
done
