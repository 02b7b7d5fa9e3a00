#!/usr/bin/env bash
# Installs every Debian package the project needs (the only list of them), then
# configures and builds. Usage: scripts/setup.sh [BUILD_DIR] [extra cmake args...]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
shift || true

packages=(
  build-essential cmake ninja-build pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev libcli11-dev
  libpng-dev zlib1g-dev libfreetype-dev libfontconfig-dev libcairo2-dev
  fonts-ipafont-gothic fonts-ipafont-mincho
  libjpeg62-turbo-dev libgif-dev libicu-dev
  libzip-dev libpugixml-dev libssl-dev
  qt6-base-dev
)
# clang with its runtimes builds the fuzz target of the control's stream loader.
packages+=(clang libclang-rt-14-dev)
# The office suite checks what we write (interop tests); no GUI needed.
office=(libreoffice-writer-nogui libreoffice-calc-nogui libreoffice-impress-nogui)

missing=()
for p in "${packages[@]}" "${office[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
cmake --build "$build"
