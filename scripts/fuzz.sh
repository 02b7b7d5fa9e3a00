#!/usr/bin/env bash
# Builds the fuzz target of the seal control's stream loader with clang (libFuzzer,
# AddressSanitizer, UndefinedBehaviorSanitizer) and runs it for a bounded time over a
# copy of the committed seed corpus. Usage: scripts/fuzz.sh [BUILD_DIR] [SECONDS]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build-fuzz}
seconds=${2:-60}
CC=clang CXX=clang++ cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DPERLINDE_FUZZ=ON -DPERLINDE_SANITIZE=ON -DPERLINDE_BENCH=OFF -DPERLINDE_WERROR=ON
cmake --build "$build" --target fuzz_control_stream_load
corpus=$(mktemp -d)
trap 'rm -rf "$corpus"' EXIT
cp "$here"/tests/data/control/stream_corpus/* "$corpus"/
# fontconfig keeps its parsed configuration for the whole process.
LSAN_OPTIONS=suppressions=$here/tests/control/fuzz_lsan.supp \
  "$build/bin/fuzz_control_stream_load" -max_total_time="$seconds" -print_final_stats=1 "$corpus"
