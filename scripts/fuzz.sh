#!/usr/bin/env bash
# Builds every libFuzzer target with clang (AddressSanitizer, UndefinedBehaviorSanitizer) and
# runs each for a bounded time over a copy of its committed seed corpus; stops at the first
# finding and names the target and the input that found it.
# Usage: scripts/fuzz.sh [BUILD_DIR] [SECONDS_PER_TARGET] [TARGET...]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build-fuzz}
seconds=${2:-15}
shift $(( $# < 2 ? $# : 2 ))
# Each target and its seed corpus.
declare -A corpus_of=(
  [fuzz_control_stream_load]=tests/data/control/stream_corpus
  [fuzz_picture]=tests/data/fuzz/picture
  [fuzz_registry_file]=tests/data/fuzz/registry_file
  [fuzz_key_value_file]=tests/data/fuzz/key_value_file
  [fuzz_ooxml_package]=tests/data/fuzz/ooxml_package
  [fuzz_command_bar_store]=tests/data/fuzz/command_bar_store
)
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(fuzz_control_stream_load fuzz_picture fuzz_registry_file
  fuzz_key_value_file fuzz_ooxml_package fuzz_command_bar_store)
CC=clang CXX=clang++ cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DPERLINDE_FUZZ=ON -DPERLINDE_SANITIZE=ON -DPERLINDE_BENCH=OFF -DPERLINDE_WERROR=ON
cmake --build "$build" --target "${targets[@]}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
findings=$build/fuzz-findings
mkdir -p "$findings"
for target in "${targets[@]}"; do
  mkdir -p "$work/$target"
  cp "$here/${corpus_of[$target]}"/* "$work/$target"/
  echo "== $target: ${seconds} s over ${corpus_of[$target]}"
  # fontconfig keeps its parsed configuration for the whole process.
  if ! LSAN_OPTIONS=suppressions=$here/tests/control/fuzz_lsan.supp \
    "$build/bin/$target" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 \
      -print_final_stats=1 -artifact_prefix="$findings/$target-" "$work/$target"; then
    echo "FUZZ FINDING: $target failed; the input is in $findings/$target-*" >&2
    echo "Replay it with: $build/bin/$target $findings/$target-<file>" >&2
    exit 1
  fi
done
echo "== fuzzing found nothing in ${#targets[@]} targets"
