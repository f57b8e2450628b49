#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for a bounded time. New inputs go to a
# scratch folder; the committed corpus (fuzz/corpus/NAME) seeds each run.
#
# Every run is bounded: an input that takes longer than FUZZ_TIMEOUT seconds
# is a finding (a hang), and inputs stay below 8 KiB, which keeps every
# target's buffers small enough to be reused from run to run.
#
#   scripts/run_fuzz.sh BUILD_DIR           fuzz each target FUZZ_SECONDS (45)
#   scripts/run_fuzz.sh BUILD_DIR --merge   shrink each committed corpus to the
#                                           inputs that add coverage
set -euo pipefail
build=$(cd "$1" && pwd)
mode=${2:-}
seconds=${FUZZ_SECONDS:-45}
timeout=${FUZZ_TIMEOUT:-5}
root=$(cd "$(dirname "$0")/.." && pwd)
options=(-max_len=8192 -timeout="$timeout")
shopt -s nullglob
for exe in "$build"/*_fuzz; do
  name=$(basename "$exe" _fuzz)
  corpus="$root/fuzz/corpus/$name"
  scratch=$(mktemp -d)
  if [ "$mode" = "--merge" ]; then
    mkdir -p "$corpus"
    echo "fuzz: merging the corpus of $name"
    (cd "$scratch" && "$exe" "${options[@]}" -merge=1 "$scratch" "$corpus" 2>&1 | tail -n 2)
    find "$corpus" -type f -delete
    cp "$scratch"/* "$corpus"/ 2>/dev/null || true
  else
    seeds=()
    [ -d "$corpus" ] && seeds+=("$corpus")
    echo "fuzz: $name for ${seconds}s"
    (cd "$scratch" && "$exe" "${options[@]}" -max_total_time="$seconds" -print_final_stats=1 \
       "$scratch" "${seeds[@]}" 2>&1 | tail -n 12)
  fi
  rm -rf "$scratch"
done
