#!/usr/bin/env bash
# Installs the Debian 12 packages Maltwright needs to build, run and test, when missing.
set -euo pipefail
pkgs=(build-essential clang libclang-rt-14-dev cmake ninja-build pkg-config qt6-base-dev qt6-base-private-dev qt6-base-dev-tools qt6-svg-dev libgl1-mesa-dev
      libxcb1-dev libsqlite3-dev sqlite3 libgtest-dev libgmock-dev libbenchmark-dev xvfb openbox inotify-tools xdotool xclip imagemagick
      fonts-liberation poppler-utils libxml2-utils unrtf)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
