#!/usr/bin/env bash
# Installs the Debian packages Maltwright needs to build, run and test, when missing. The
# names are those of Debian 12 and 13 alike, but for the sanitizers' runtime, which is
# named after clang's version (libclang-rt-14-dev on 12, libclang-rt-19-dev on 13): it is
# asked of the clang package, installed or to be installed. llvm brings the sanitizers'
# symbolizer: without it their reports name no function, and the suppressions of the
# libraries' leaks (tests/sanitizer), which name functions, match nothing. DejaVu is the
# desktop's sans-serif face, which the tests measure windows in: Debian 13 installs it only
# where no other face meets fontconfig's need, and fonts-liberation does. acl brings the tools
# the printing script gives and reads a file's access list with.
set -euo pipefail
pkgs=(build-essential clang llvm cmake ninja-build pkgconf qt6-base-dev qt6-base-private-dev qt6-base-dev-tools qt6-svg-dev libgl-dev
      libxcb1-dev libxcb-xtest0-dev libsqlite3-dev sqlite3 libgtest-dev libgmock-dev libbenchmark-dev xvfb openbox inotify-tools xdotool x11-utils xclip imagemagick
      fonts-dejavu-core fonts-liberation poppler-utils libxml2-utils unrtf acl)

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }

# libclang-rt-<N>-dev for the clang-<N> that the clang package depends on: the installed
# one's, else the one apt would install. Empty when neither is known.
clang_runtime() {
  local depends
  if installed clang; then
    depends=$(dpkg-query -W -f='${Depends}' clang)
  else
    depends=$(apt-cache show --no-all-versions clang 2>/dev/null | sed -n 's/^Depends: //p')
  fi
  grep -o '\bclang-[0-9][0-9]*\b' <<<"$depends" | head -1 | sed 's/^clang-\(.*\)/libclang-rt-\1-dev/'
}

missing=()
for p in "${pkgs[@]}"; do
  installed "$p" || missing+=("$p")
done
runtime=$(clang_runtime)
[ -n "$runtime" ] && ! installed "$runtime" && missing+=("$runtime")
[ ${#missing[@]} -eq 0 ] && exit 0
# sudo's env_reset drops the caller's environment, so apt's setting is passed by env, which
# sudo runs as root with it.
sudo=()
[ "$(id -u)" -ne 0 ] && sudo=(sudo)
"${sudo[@]}" apt-get update -qq
if [ -z "$runtime" ]; then
  runtime=$(clang_runtime)
  if [ -z "$runtime" ]; then
    echo "install-deps.sh: apt names no version of clang, so the sanitizers' runtime is unknown" >&2
    exit 1
  fi
  missing+=("$runtime")
fi
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
