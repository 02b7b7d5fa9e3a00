#!/usr/bin/env bash
# The main job on the embedded default data: a fresh user's stamp book (seeded with the
# base stamp and its defaults) in a data folder of the demo's own; its selected stamp is
# drawn as PNG, BMP and enhanced metafile, then stamped into copies of a sample Word,
# Excel and PowerPoint document, each of which is shown with what it now holds and
# turned into a PDF and a picture of its first page by the office suite.
# Usage: scripts/demo.sh [BUILD_DIR]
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

# The stamped copies; the samples in the repository stay as they are.
for sample in report.docx expense.xlsx slides.pptx; do
  cp "$here/tests/data/office/$sample" "$out/stamped-$sample"
  "$perlinde" stamp "$out/stamped-$sample"
  "$perlinde" info "$out/stamped-$sample"
done

# Pictures of the stamped pages, when the office suite is there.
if command -v soffice >/dev/null 2>&1; then
  profile="$out/office-profile"
  for sample in report.docx expense.xlsx slides.pptx; do
    soffice -env:UserInstallation="file://$profile" --headless --convert-to pdf \
      --outdir "$out" "$out/stamped-$sample" >/dev/null 2>&1
    pdf="$out/stamped-${sample%.*}.pdf"
    if [ -f "$pdf" ] && command -v pdftoppm >/dev/null 2>&1; then
      pdftoppm -png -r 60 -f 1 -l 1 -singlefile "$pdf" "$out/stamped-${sample%.*}"
    fi
  done
  echo "Pages of the stamped documents: $out/stamped-*.pdf and $out/stamped-*.png"
else
  echo "The office suite (soffice) is not installed: no pictures of the stamped pages."
fi
