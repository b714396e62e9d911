#!/usr/bin/env bash
# Installs what is missing, builds the benchmarks (optimised) and runs them. Not part of CI.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
build=${MW_BENCH_DIR:-$root/build-bench}
MW_BUILD_DIR=$build MW_BUILD_TYPE=Release "$root/scripts/build.sh" -DMW_BUILD_TESTS=OFF -DMW_BUILD_BENCH=ON
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
bench=("$build/bin/mw_bench" --benchmark_repetitions=${MW_BENCH_REPS:-5} --benchmark_report_aggregates_only=true)
# The reports count the pages each touches anew, which shows a buffer grown anew for each
# piece: they run in a process of their own. After the others, a large block freed (a PDF's)
# has raised the allocator's threshold for blocks of their own mapping, so such buffers come
# from memory it keeps, and the count reads 0. With a filter given, what it picks runs in
# one process.
alone=BM_ReportOfRecipes
case " $* " in
*" --benchmark_filter="*) "${bench[@]}" "$@" ;;
*)
  "${bench[@]}" --benchmark_filter="-$alone" "$@"
  "${bench[@]}" --benchmark_filter="$alone" "$@"
  ;;
esac
