#!/usr/bin/env bash
# The main job on the embedded default data: a fresh user's stamp book (seeded with the
# base stamp and its defaults) in a data folder of the demo's own, its selected stamp
# drawn as PNG, BMP and enhanced metafile. Usage: scripts/demo.sh [BUILD_DIR]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
out=${DEMO_OUT:-$here/demo-out}
mkdir -p "$out"
out=$(cd "$out" && pwd)

# A user of the demo's own: its settings, stamp book and registry stay under $out.
export XDG_CONFIG_HOME="$out/config"
export PERLINDE_REGISTRY_ROOT="$out/registry"
export PERLINDE_HOST_STATE_DIR="$out/host"

perlinde="$build/bin/perlinde"
"$perlinde" stamps
for format in png bmp emf; do
  "$perlinde" render --format "$format" -o "$out/stamp.$format"
done
