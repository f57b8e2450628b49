#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for a bounded time. New inputs go to a
# scratch folder; the committed corpus (fuzz/corpus/NAME) seeds each run.
set -euo pipefail
build=$(cd "$1" && pwd)
seconds=${FUZZ_SECONDS:-45}
root=$(cd "$(dirname "$0")/.." && pwd)
shopt -s nullglob
for exe in "$build"/*_fuzz; do
  name=$(basename "$exe" _fuzz)
  scratch=$(mktemp -d)
  seeds=()
  [ -d "$root/fuzz/corpus/$name" ] && seeds+=("$root/fuzz/corpus/$name")
  echo "fuzz: $name for ${seconds}s"
  (cd "$scratch" && "$exe" -max_total_time="$seconds" -print_final_stats=1 "$scratch" "${seeds[@]}" 2>&1 | tail -n 12)
  rm -rf "$scratch"
done
