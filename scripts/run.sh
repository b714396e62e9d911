#!/usr/bin/env bash
# Installs what is missing, builds Maltwright and starts it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
MW_BUILD_DIR=${MW_BUILD_DIR:-$root/build} "$root/scripts/build.sh" -DMW_BUILD_TESTS=OFF
exec "${MW_BUILD_DIR:-$root/build}/bin/Maltwright" "$@"
