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
options=(-max_len=8192 -timeout="$timeout" -rss_limit_mb="$rss_mb")
shopt -s nullglob
failed=()
for exe in "$build"/*_fuzz; do
  name=$(basename "$exe" _fuzz)
  corpus="$root/fuzz/corpus/$name"
  kept="$build/corpus/$name"
  artifacts="$build/artifacts"
  mkdir -p "$corpus" "$kept" "$artifacts"
  if [ "$mode" = "--merge" ]; then
    echo "fuzz: merging the new inputs of $name"
    (cd "$artifacts" && "$exe" "${options[@]}" -merge=1 "$corpus" "$kept" 2>&1 | tail -n 1)
    find "$kept" -type f -delete
  else
    echo "fuzz: $name for ${seconds}s (new inputs in $kept)"
    # libFuzzer writes its own files (fuzz-N.log) to the working folder.
    if ! (cd "$artifacts" && "$exe" "${options[@]}" -max_total_time="$seconds" -print_final_stats=1 \
            -artifact_prefix="$artifacts/$name-" "$kept" "$corpus" 2>&1 | tail -n 12); then
      failed+=("$name")
    fi
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz: findings in ${failed[*]}; the inputs are in $build/artifacts/" >&2
  ls -l "$build/artifacts/" >&2
  exit 1
fi
