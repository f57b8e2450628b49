#!/bin/sh
# Whole-game figure: a town of 51 years played from the title to the ending
# by build/replay, headless and unpaced. Reports the total CPU time (user +
# system) and the peak memory of each run and their medians.
#
#   bench/town_replay.sh [BUILD_DIR] [RUNS]
#
# The clicks come from the whole-town replay test, which writes them out.
set -eu
BUILD=${1:-build}
RUNS=${2:-3}
WORK=$(mktemp -d /tmp/town-replay-bench-XXXXXX)
trap 'rm -rf "$WORK"' EXIT

TOWN_REPLAY_SCRIPT_OUT="$WORK/clicks.txt" "$BUILD/town_replay_test" \
  --gtest_filter='TownReplayTest.*' >"$WORK/test.log" 2>&1 || {
  cat "$WORK/test.log"; echo "the replay test failed" >&2; exit 1; }
SEED=$(sed -n 's/^# seed \([0-9]*\), frames \([0-9]*\)$/\1/p' "$WORK/clicks.txt")
FRAMES=$(sed -n 's/^# seed \([0-9]*\), frames \([0-9]*\)$/\2/p' "$WORK/clicks.txt")

: >"$WORK/runs"
i=1
while [ "$i" -le "$RUNS" ]; do
  GAME=$("$(dirname "$0")/../scripts/scratch_game.sh" "$BUILD/game" "$WORK/game$i")
  /usr/bin/time -v "$BUILD/replay" --game-dir "$GAME" --seed "$SEED" --script "$WORK/clicks.txt" \
    --frames "$FRAMES" 2>"$WORK/time$i" >/dev/null
  user=$(sed -n 's/.*User time (seconds): //p' "$WORK/time$i")
  sys=$(sed -n 's/.*System time (seconds): //p' "$WORK/time$i")
  rss=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$WORK/time$i")
  cpu=$(echo "$user + $sys" | bc)
  echo "run $i: $FRAMES frames, cpu ${cpu} s, peak ${rss} KiB"
  echo "$cpu $rss" >>"$WORK/runs"
  i=$((i + 1))
done
mid=$(( (RUNS + 1) / 2 ))
echo "median cpu: $(cut -d' ' -f1 "$WORK/runs" | sort -n | sed -n "${mid}p") s"
echo "median peak memory: $(cut -d' ' -f2 "$WORK/runs" | sort -n | sed -n "${mid}p") KiB"
