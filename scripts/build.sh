#!/usr/bin/env bash
# Configures and builds into build/ (or $MW_BUILD_DIR), with $MW_JOBS jobs (default: one a
# processor). Extra arguments go to cmake's configure step.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${MW_BUILD_DIR:-$root/build}
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=${MW_BUILD_TYPE:-RelWithDebInfo} "$@" >/dev/null
cmake --build "$build" --parallel "${MW_JOBS:-$(nproc)}"
