#!/usr/bin/env bash
# The main job on the embedded default data: a fresh user's stamp book in a
# temporary data folder, its base stamp drawn and placed into a sample document.
# Usage: scripts/demo.sh [BUILD_DIR]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
out=${DEMO_OUT:-$here/demo-out}
mkdir -p "$out"
"$build/bin/perlinde" --help
