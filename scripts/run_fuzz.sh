#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for a bounded time, and keeps what
# the runs find: new inputs go to BUILD_DIR/corpus/NAME (kept between runs),
# inputs that crash, leak or hang to BUILD_DIR/artifacts/NAME-* (the script
# then fails and names them). The committed corpus (fuzz/corpus/NAME) seeds
# each run; --merge adds to it the kept inputs that add coverage (the
# committed inputs, named seeds among them, all stay), ready to be committed.
#
# Every run is bounded: an input that takes longer than FUZZ_TIMEOUT seconds
# is a finding (a hang), as is one that takes more than FUZZ_RSS_MB of memory,
# and inputs stay below 8 KiB, which keeps every target's buffers small
# enough to be reused from run to run.
#
# The targets fuzz side by side, FUZZ_JOBS at a time (default: the cores);
# each one's lines are printed whole when it ends.
#
#   scripts/run_fuzz.sh BUILD_DIR           fuzz each target FUZZ_SECONDS (45)
#   scripts/run_fuzz.sh BUILD_DIR --merge   add the kept inputs that add
#                                           coverage to the committed corpora
set -euo pipefail
build=$(cd "$1" && pwd)
mode=${2:-}
seconds=${FUZZ_SECONDS:-45}
timeout=${FUZZ_TIMEOUT:-5}
rss_mb=${FUZZ_RSS_MB:-2048}
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=${FUZZ_JOBS:-$(nproc)}
options=(-max_len=8192 -timeout="$timeout" -rss_limit_mb="$rss_mb")
shopt -s nullglob
artifacts="$build/artifacts"
logs="$build/logs"
mkdir -p "$artifacts" "$logs"

# fuzz_one EXE: one target's bounded run; its last lines go to logs/NAME.log,
# and logs/NAME.failed marks a finding.
fuzz_one() {
  local exe=$1 name
  name=$(basename "$exe" _fuzz)
  local corpus="$root/fuzz/corpus/$name" kept="$build/corpus/$name"
  mkdir -p "$corpus" "$kept"
  rm -f "$logs/$name.failed"
  {
    echo "fuzz: $name for ${seconds}s (new inputs in $kept)"
    # libFuzzer writes its own files (fuzz-N.log) to the working folder.
    (cd "$artifacts" && "$exe" "${options[@]}" -max_total_time="$seconds" -print_final_stats=1 \
        -artifact_prefix="$artifacts/$name-" "$kept" "$corpus" 2>&1 | tail -n 12) || touch "$logs/$name.failed"
  } >"$logs/$name.log"
}

failed=()
exes=("$build"/*_fuzz)
if [ "$mode" = "--merge" ]; then
  for exe in "${exes[@]}"; do
    name=$(basename "$exe" _fuzz)
    corpus="$root/fuzz/corpus/$name"
    kept="$build/corpus/$name"
    mkdir -p "$corpus" "$kept"
    echo "fuzz: merging the new inputs of $name"
    (cd "$artifacts" && "$exe" "${options[@]}" -merge=1 "$corpus" "$kept" 2>&1 | tail -n 1)
    find "$kept" -type f -delete
  done
else
  for exe in "${exes[@]}"; do
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
    fuzz_one "$exe" &
  done
  wait
  for exe in "${exes[@]}"; do
    name=$(basename "$exe" _fuzz)
    cat "$logs/$name.log"
    if [ -f "$logs/$name.failed" ]; then failed+=("$name"); fi
  done
fi
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz: findings in ${failed[*]}; the inputs are in $build/artifacts/" >&2
  ls -l "$build/artifacts/" >&2
  exit 1
fi
