#!/usr/bin/env bash
# Installs what is missing, builds the benchmarks (optimised) and runs them. Not part of CI.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
build=${MW_BENCH_DIR:-$root/build-bench}
MW_BUILD_DIR=$build MW_BUILD_TYPE=Release "$root/scripts/build.sh" -DMW_BUILD_TESTS=OFF -DMW_BUILD_BENCH=ON
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
"$build/bin/mw_bench" --benchmark_repetitions=${MW_BENCH_REPS:-5} --benchmark_report_aggregates_only=true "$@"
