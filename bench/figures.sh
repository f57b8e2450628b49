#!/bin/sh
# The speed and memory figures of the game, each beside its target, as medians
# of several runs. CPU figures are CPU time (user + system), not wall time, so
# that other work on the machine does not count.
#
#   bench/figures.sh [BUILD_DIR] [RUNS]
#
# Window figures run the game under its own Xvfb display (:27 unless
# FIGURES_DISPLAY says otherwise); without Xvfb they are reported as skipped.
set -eu
BUILD=$(realpath "${1:-build}")
RUNS=${2:-3}
DISPLAY_NO=${FIGURES_DISPLAY:-27}
WORK=$(mktemp -d /tmp/polonga-figures-XXXXXX)
XVFB_PID=
GAME_PID=
cleanup() {
  [ -n "$GAME_PID" ] && kill "$GAME_PID" 2>/dev/null || true
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT INT TERM
HZ=$(getconf CLK_TCK)

# A fresh game folder: the built assets linked, an empty save folder.
game_folder() { "$(dirname "$0")/../scripts/scratch_game.sh" "$BUILD/game" "$WORK/$1"; }
median() { sort -n | awk '{ v[NR] = $1 } END { if (NR) print v[int((NR + 1) / 2)]; else print "-" }'; }
# Milliseconds from the process start to when `what` was presented (wall
# clock, and CPU time of the process), from the game's log.
log_ms() { sed -n "s/^$2 presented \([0-9]*\) ms after start (.*$/\1/p" "$1/log.txt" | head -n 1; }
log_cpu() { sed -n "s/^$2 presented .* after start (\([0-9]*\) ms CPU)$/\1/p" "$1/log.txt" | head -n 1; }
# CPU ticks (user + system) of a process.
ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
kib() { sed -n "s/^$2:[[:space:]]*\([0-9]*\) kB$/\1/p" "/proc/$1/status"; }
row() { printf '%-60s %18s   %s\n' "$1" "$2" "$3"; }

echo "figures: medians of $RUNS runs"

# ---- Headless start-up (the replay tool runs the game without a window) -----
: >"$WORK/h_load"; : >"$WORK/h_first"; : >"$WORK/h_load_cpu"; : >"$WORK/h_first_cpu"
i=1
while [ "$i" -le "$RUNS" ]; do
  g=$(game_folder "h$i")
  "$BUILD/replay" --game-dir "$g" --seed 1 --frames 1 >/dev/null 2>&1
  log_ms "$g" "loading picture" >>"$WORK/h_load"
  log_ms "$g" "first frame" >>"$WORK/h_first"
  log_cpu "$g" "loading picture" >>"$WORK/h_load_cpu"
  log_cpu "$g" "first frame" >>"$WORK/h_first_cpu"
  i=$((i + 1))
done

# ---- Window: start-up, CPU at the title and in a town, peak memory ------------
click() {
  python3 - "$1" "$2" <<'PY'
import ctypes, sys, time
x11 = ctypes.CDLL("libX11.so.6"); xt = ctypes.CDLL("libXtst.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
d = ctypes.c_void_p(x11.XOpenDisplay(None))
if not d.value: sys.exit(1)
xt.XTestFakeMotionEvent(d, -1, int(sys.argv[1]), int(sys.argv[2]), 0); x11.XFlush(d); time.sleep(0.3)
xt.XTestFakeButtonEvent(d, 1, 1, 0); x11.XFlush(d); time.sleep(0.1)
xt.XTestFakeButtonEvent(d, 1, 0, 0); x11.XFlush(d)
x11.XCloseDisplay(d)
PY
}
cpu_percent() {  # CPU of process $1 over $2 seconds, in % of one core
  a=$(ticks "$1"); sleep "$2"; b=$(ticks "$1")
  echo "$a $b $2 $HZ" | awk '{ printf "%.2f\n", ($2 - $1) * 100 / ($3 * $4) }'
}
: >"$WORK/w_load"; : >"$WORK/w_first"; : >"$WORK/w_load_cpu"; : >"$WORK/w_first_cpu"; : >"$WORK/w_title_cpu"; : >"$WORK/w_town_cpu"; : >"$WORK/w_peak"
WINDOW=no
if command -v Xvfb >/dev/null 2>&1; then
  Xvfb ":$DISPLAY_NO" -screen 0 1280x720x24 -nolisten tcp >/dev/null 2>&1 &
  XVFB_PID=$!
  sleep 1
  if kill -0 "$XVFB_PID" 2>/dev/null; then WINDOW=yes; fi
fi
if [ "$WINDOW" = yes ]; then
  i=1
  while [ "$i" -le "$RUNS" ]; do
    g=$(game_folder "w$i")
    cp "$BUILD/game/polonga" "$g/polonga"  # a portable game folder: assets, save and log beside it
    (cd "$g" && DISPLAY=":$DISPLAY_NO" exec ./polonga) >/dev/null 2>&1 &
    GAME_PID=$!
    sleep 9  # start-up, the logo's landing and the menu (about 5 s of frames)
    log_ms "$g" "loading picture" >>"$WORK/w_load"
    log_ms "$g" "first frame" >>"$WORK/w_first"
    log_cpu "$g" "loading picture" >>"$WORK/w_load_cpu"
    log_cpu "$g" "first frame" >>"$WORK/w_first_cpu"
    kib "$GAME_PID" VmHWM >>"$WORK/w_peak"
    cpu_percent "$GAME_PID" 10 >>"$WORK/w_title_cpu"
    DISPLAY=":$DISPLAY_NO" click 256 592  # start
    sleep 8  # the town opens and its opening talk waits for the player
    cpu_percent "$GAME_PID" 10 >>"$WORK/w_town_cpu"
    kill "$GAME_PID" 2>/dev/null || true
    wait "$GAME_PID" 2>/dev/null || true
    GAME_PID=
    i=$((i + 1))
  done
fi

# ---- Memory over twelve title <-> town trips, and the busiest town frame ------
"$BUILD/bench/round_trip_bench" --benchmark_format=csv >"$WORK/trips.csv" 2>/dev/null || true
counter() { tr -d '"' <"$WORK/trips.csv" | awk -F, -v name="$1" 'NR == 1 { for (i = 1; i <= NF; i++) if ($i == name) c = i; next } c { print $c; exit }'; }
"$BUILD/bench/town_frame_bench" --benchmark_filter='BM_TownFrameTalk' --benchmark_repetitions="$RUNS" \
  --benchmark_format=csv 2>/dev/null | tr -d '"' | awk -F, '$1 ~ /^BM_TownFrameTalk.*_median$/ { printf "%.3f\n", $4 }' >"$WORK/busiest"

# ---- A whole 51-year replay ---------------------------------------------------
"$(dirname "$0")/town_replay.sh" "$BUILD" "$RUNS" >"$WORK/replay" 2>&1 || true
replay_cpu=$(sed -n 's/^median cpu: \(.*\) s$/\1/p' "$WORK/replay")

echo
row "figure" "measured" "target"
# Start-up: wall clock from the process start (the kernel's record) and, in
# brackets, the CPU time spent by then; a busy machine stretches the first.
both() { echo "$(median <"$WORK/$1") ($(median <"$WORK/$1_cpu") CPU)"; }
row "start to loading picture presented, headless (ms)" "$(both h_load)" "<= 300"
row "start to loading picture presented, window (ms)" "$(both w_load)" "<= 300"
row "start to the title's first frame, headless (ms)" "$(both h_first)" "<= 800"
row "start to the title's first frame, window (ms)" "$(both w_first)" "<= 800"
row "CPU at the title after the logo, window (% of a core)" "$(median <"$WORK/w_title_cpu")" "<= 1"
row "CPU in a town waiting for the player, window (% of a core)" "$(median <"$WORK/w_town_cpu")" "<= 1"
row "peak resident memory on the title, window (MiB)" "$(median <"$WORK/w_peak" | awk '{ if ($1 == "-") print "-"; else printf "%.1f\n", $1 / 1024 }')" "<= 100"
row "peak resident memory on the title, headless (MiB)" "$(counter title_peak_kib | awk '{ printf "%.1f\n", $1 / 1024 }')" "<= 100"
row "growth of the peak over 12 title <-> town trips (MiB)" "$(counter growth_kib | awk '{ printf "%.1f\n", $1 / 1024 }')" "<= 20 in all"
row "pictures alive after 1 and after 12 trips" "$(counter pictures_after_1)/$(counter pictures_after_12)" "equal"
row "busiest town frame (ms CPU)" "$(cat "$WORK/busiest")" "<= 1.0"
row "whole 51-year replay, headless, unpaced (s CPU)" "${replay_cpu:--}" "<= 2.5"
[ "$WINDOW" = yes ] || echo "(window figures skipped: no Xvfb)"
