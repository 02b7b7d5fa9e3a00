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
  libzip-dev libpugixml-dev nettle-dev
  qt6-base-dev
)
# clang with its runtimes builds the fuzz target of the control's stream loader.
packages+=(clang libclang-rt-14-dev)
# The office suite checks what we write (interop tests); no GUI needed.
office=(libreoffice-writer-nogui libreoffice-calc-nogui libreoffice-impress-nogui)
# The demo turns the stamped documents' first pages into pictures.
office+=(poppler-utils)

# Installs the packages of the list that are missing; extra apt-get options first.
install_missing() {
  local options=() missing=() p
  while [ "$1" != "--" ]; do options+=("$1"); shift; done
  shift
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -gt 0 ] || return 0
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  if [ -z "${apt_updated:-}" ]; then
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq
    apt_updated=1
  fi
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${options[@]}" "${missing[@]}"
}
install_missing -- "${packages[@]}"
# The office suite without what it recommends, which is its desktop.
install_missing --no-install-recommends -- "${office[@]}"

cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
cmake --build "$build"
