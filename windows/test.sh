#!/usr/bin/env bash
# The Windows edition under Debian's wine (part of `make test`):
#   windows/test.sh BUILD WINDOWS_BUILD WINDOWS_OUT [PART...]
# PARTs (all by default):
#   imports  polonga.exe and replay.exe import only Windows' own DLLs
#   unit     the unit tests built for Windows, under wine
#   replay   the whole-town replay by replay.exe under wine: trace, captures,
#            save and history byte-identical to the native replay tool's
#   window   under Xvfb: the window, its title and size, a town started and
#            saved with real clicks in the portable folder, closed with code 0
#   readonly the game started from a read-only folder saves under %APPDATA%
#   install  the installer (/S), the installed game saving under AppData, the
#            uninstaller keeping that save
# Each part prints one line; figures (first frame, sizes) go to
# WINDOWS_OUT/figures.txt. The wine prefix lives in BUILD/windows-wine, made
# on the first run.
set -euo pipefail
build=$(realpath "$1")
winbuild=$(realpath "$2")
winout=$(realpath "$3")
shift 3
parts=("$@")
# readonly (the other user's wine on the same X server) goes last.
[ ${#parts[@]} -gt 0 ] || parts=(imports unit replay window install readonly)
root=$(cd "$(dirname "$0")/.." && pwd)
wine=/usr/lib/wine/wine64
version=$(sed -n 's/^project(polonga_windows VERSION \([0-9.]*\).*/\1/p' "$root/windows/CMakeLists.txt")
title="ポロンガ -ミルメル-"
scratch=$(mktemp -d /tmp/windows-test-XXXXXX)
chmod 755 "$scratch"
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  WINEPREFIX=$prefix wineserver -k 2>/dev/null || true
  chmod -R u+w "$scratch" 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT
fail() { echo "windows test: FAIL: $*" >&2; exit 1; }
figures=$winout/figures.txt

# One wine prefix for the tests (mono and gecko are not wanted: the game uses
# neither), made once.
prefix=$build/windows-wine
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINEPREFIX=$prefix
if [ ! -f "$prefix/system.reg" ]; then
  start=$(date +%s.%N)
  $wine wineboot -i >/dev/null 2>&1 || true
  wineserver -w
  echo "wine prefix made in $(echo "$(date +%s.%N) - $start" | bc) s" | tee -a "$figures"
fi
# The wine user's folders, as Unix paths.
user_dir=$(find "$prefix/drive_c/users" -mindepth 1 -maxdepth 1 -type d ! -name Public | head -n 1)
appdata=$user_dir/AppData/Roaming
localappdata=$user_dir/AppData/Local

# A private X server for the window parts, its screen readable as a file.
display=""
start_x() {
  [ -n "$display" ] && return 0
  mkdir -p "$scratch/fb"
  exec 5>"$scratch/display"
  Xvfb -displayfd 5 -screen 0 1600x900x24 -fbdir "$scratch/fb" -nolisten tcp >"$scratch/xvfb.log" 2>&1 &
  pids+=($!)
  exec 5>&-
  for _ in $(seq 100); do [ -s "$scratch/display" ] && break; sleep 0.1; done
  display=:$(tr -d '\n' <"$scratch/display")
  [ "$display" != ":" ] || fail "Xvfb did not start"
}

# The game's window (by its exact title) within 60 s, else "" (at once when
# the game, process $1, has ended).
find_window() {
  for _ in $(seq 600); do
    id=$(DISPLAY=$display xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | head -n 1 || true)
    [ -n "$id" ] && { echo "$id"; return 0; }
    kill -0 "$1" 2>/dev/null || return 0
    sleep 0.1
  done
}

# A click at (x, y) of the game's 1280 x 720 screen in window $1.
click() {
  local geometry wx wy
  geometry=$(DISPLAY=$display xwininfo -id "$1")
  wx=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$geometry")
  wy=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$geometry")
  # Without a window manager nothing gives the window the focus, and wine
  # takes a click on a window without it as the click that activates it.
  DISPLAY=$display xdotool windowfocus "$1" 2>/dev/null || true
  DISPLAY=$display xdotool mousemove $((wx + $2)) $((wy + $3))
  sleep 0.3
  # Held for a few frames: the game reads the button once a frame.
  DISPLAY=$display xdotool mousedown 1
  sleep 0.25
  DISPLAY=$display xdotool mouseup 1
  sleep "${4:-1}"
}

# The window $1 as a PNG; prints its number of colours.
capture() {
  local geometry wx wy
  geometry=$(DISPLAY=$display xwininfo -id "$1")
  wx=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$geometry")
  wy=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$geometry")
  python3 "$root/windows/xwd_to_png.py" "$scratch/fb/Xvfb_screen0" "$2" "$wx" "$wy" 1280 720
}

# "blue" or "other": the colour at (x, y) of window $1.
probe() {
  local geometry wx wy
  geometry=$(DISPLAY=$display xwininfo -id "$1")
  wx=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$geometry")
  wy=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$geometry")
  python3 - "$scratch/fb/Xvfb_screen0" $((wx + $2)) $((wy + $3)) <<'PY'
import struct, sys
data = open(sys.argv[1], "rb").read()
h = struct.unpack(">25I", data[:100])
x, y = int(sys.argv[2]), int(sys.argv[3])
at = h[0] + 12 * h[19] + y * h[12] + x * h[11] // 8
b, g, r = data[at], data[at + 1], data[at + 2]
print("blue" if b > g + 30 and b > r + 30 else "other")
PY
}

# Plays a game folder under wine and Xvfb: the window, a new town, the
# administration window confirmed (which saves), closed by Alt+F4.
# play_window FOLDER SAVE LOG NAME [COMMAND...]: COMMAND runs wine (for
# another user, with its own environment).
play_window() {
  local folder=$1 save=$2 log=$3 name=$4
  shift 4
  start_x
  rm -f "$save"
  local game id
  for _ in 1 2; do
    # The Japanese edition, whatever language wine's user has.
    (cd "$folder" && exec "$@" env DISPLAY="$display" LC_MESSAGES=ja_JP.UTF-8 "$wine" polonga.exe) \
      >"$scratch/$name.out" 2>&1 &
    game=$!
    pids+=("$game")
    id=$(find_window "$game")
    [ -n "$id" ] && break
    # Wine started cold on a busy machine at times refuses a program its
    # first window (the game logs that it cannot create it, and ends): once
    # more, with a new log.
    grep -q "cannot create the window" "$log" 2>/dev/null || break
    echo "windows test: $name: wine refused the window; starting the game again" >&2
    wait "$game" || true
    rm -f "$log"
  done
  [ -n "$id" ] || { cat "$scratch/$name.out" >&2; fail "$name: no window titled $title"; }
  local size
  size=$(DISPLAY=$display xwininfo -id "$id" | sed -n 's/.*Width: *\([0-9]*\)/\1/p;s/.*Height: *\([0-9]*\)/\1/p' | paste -sd x)
  [ "$size" = 1280x720 ] || fail "$name: the window is $size, not 1280x720"
  for _ in $(seq 600); do grep -q "first frame presented" "$log" 2>/dev/null && break; sleep 0.1; done
  grep -q "first frame presented" "$log" || { cat "$scratch/$name.out" "$log" >&2; fail "$name: no title in the log"; }
  sleep 3
  colours=$(capture "$id" "$winout/wine-$name-title.png")
  [ "$colours" -ge 64 ] || fail "$name: the title shows $colours colours"
  # A new town, the opening talk, then the administration window: open,
  # confirm, and yes to its question. The game runs in real time, so each
  # step waits for what the screen shows (the talk window's blue at 640,560).
  # Wine may take the first click as the one that activates the window.
  for _ in $(seq 4); do
    click "$id" 256 592 2
    for _ in $(seq 20); do [ "$(probe "$id" 640 560)" = blue ] && break 2; sleep 1; done
  done
  [ "$(probe "$id" 640 560)" = blue ] || fail "$name: no opening talk after the start button"
  for _ in $(seq 12); do
    [ "$(probe "$id" 640 560)" = blue ] || break
    click "$id" 700 300 2.5
  done
  [ "$(probe "$id" 640 560)" = blue ] && fail "$name: the opening talk did not end"
  sleep 2
  capture "$id" "$winout/wine-$name-town.png" >/dev/null
  click "$id" 185 459 4
  click "$id" 384 616 4
  # The question: a first click shows yes and no, then yes (again while the
  # game, slowed by a busy machine, has not taken them yet).
  for _ in $(seq 5); do
    click "$id" 640 400 3
    click "$id" 540 250 3
    for _ in $(seq 50); do [ -f "$save" ] && break 2; sleep 0.1; done
  done
  [ -f "$save" ] || { capture "$id" "$winout/wine-$name-failed.png" >/dev/null; fail "$name: no save at $save"; }
  DISPLAY=$display xdotool windowfocus --sync "$id" key alt+F4 2>/dev/null || true
  local status=0
  for _ in $(seq 200); do kill -0 "$game" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$game" 2>/dev/null && fail "$name: the game did not close on Alt+F4"
  wait "$game" || status=$?
  [ "$status" -eq 0 ] || fail "$name: the game exited with $status"
  if grep -iE "error|cannot|failed" "$log" | grep -v "^.*sound" ; then fail "$name: the log holds errors"; fi
  grep -o "first frame presented [0-9]* ms after start" "$log" | tail -n 1 | sed "s/^/$name: /" >>"$figures"
}

for part in "${parts[@]}"; do
  case "$part" in
  imports)
    # Windows' own DLLs (and the C runtime every Windows has); the zip ships none.
    allowed="ADVAPI32.dll BCRYPT.dll CFGMGR32.dll GDI32.dll IMM32.dll KERNEL32.dll msvcrt.dll OLE32.dll
             OLEAUT32.dll SETUPAPI.dll SHELL32.dll USER32.dll VERSION.dll WINMM.dll"
    shipped=$(cd "$winout/polonga" && ls ./*.dll 2>/dev/null | sed 's|^\./||' || true)
    for exe in "$winbuild/polonga.exe" "$winbuild/replay.exe"; do
      for dll in $(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/^\tDLL Name: //p'); do
        ok=0
        for a in $allowed $shipped; do [ "${a,,}" = "${dll,,}" ] && ok=1; done
        [ $ok = 1 ] || fail "$(basename "$exe") imports $dll"
      done
    done
    echo "windows test: imports OK ($(x86_64-w64-mingw32-objdump -p "$winbuild/polonga.exe" | sed -n 's/^\tDLL Name: //p' | paste -sd ' '))"
    ;;
  unit)
    for t in "$winbuild"/*_test.exe; do
      [ -f "$t" ] || continue
      (cd "$winbuild" && $wine "$t" --gtest_brief=1) >"$scratch/unit.out" 2>&1 ||
        { cat "$scratch/unit.out" >&2; fail "$(basename "$t") under wine"; }
      echo "windows test: $(basename "$t") OK ($(grep -o '[0-9]* tests\? from [0-9]* test suites\? ran' "$scratch/unit.out" | tail -n 1))"
    done
    ;;
  replay)
    # The clicks of the whole-town replay test, with its seed and length.
    TOWN_REPLAY_SCRIPT_OUT="$scratch/clicks.txt" "$build/town_replay_test" --gtest_filter='TownReplayTest.*' \
      >"$scratch/town_test.log" 2>&1 || { cat "$scratch/town_test.log" >&2; fail "the native town replay test"; }
    seed=$(sed -n 's/^# seed \([0-9]*\), frames \([0-9]*\)$/\1/p' "$scratch/clicks.txt")
    frames=$(sed -n 's/^# seed \([0-9]*\), frames \([0-9]*\)$/\2/p' "$scratch/clicks.txt")
    # The title, a town in the middle of the game, the ending's movie.
    total=$((frames + 600))
    shots=(300 $((frames / 2)) $((frames + 300)) $((frames + 590)))
    for side in native wine; do
      game=$scratch/$side
      mkdir -p "$game/data/savedata" "$game/shots"
      for d in qatu sound font; do ln -s "$build/game/$d" "$game/$d"; done
      for d in "build data" "char data" "admin data"; do ln -s "$build/game/data/$d" "$game/data/$d"; done
      args=(--game-dir "$game" --seed "$seed" --script "$scratch/clicks.txt" --frames "$total"
            --trace "$game/trace.txt")
      for s in "${shots[@]}"; do args+=(--capture "$s=$game/shots/$s.png"); done
      start=$(date +%s.%N)
      if [ $side = native ]; then
        "$build/replay" "${args[@]}" >"$game/out.txt" 2>&1 || { cat "$game/out.txt" >&2; fail "native replay"; }
      else
        $wine "$winbuild/replay.exe" "${args[@]}" >"$game/out.txt" 2>&1 || { cat "$game/out.txt" >&2; fail "replay.exe"; }
      fi
      echo "replay $side: $total frames in $(echo "$(date +%s.%N) - $start" | bc) s" >>"$figures"
    done
    for f in trace.txt "data/savedata/town data" "data/savedata/town history" \
             $(for s in "${shots[@]}"; do echo "shots/$s.png"; done); do
      [ -f "$scratch/native/$f" ] || fail "the native replay wrote no $f"
      cmp "$scratch/native/$f" "$scratch/wine/$f" || fail "replay.exe's $f differs from the native one's"
    done
    mkdir -p "$winout/replay-captures"
    cp "$scratch/wine/shots/"*.png "$winout/replay-captures/"
    echo "windows test: replay OK ($total frames; trace, ${#shots[@]} captures, save and history identical)"
    ;;
  window)
    portable=$scratch/portable
    cp -a "$winout/polonga" "$portable"
    play_window "$portable" "$portable/data/savedata/town data" "$portable/log.txt" portable
    echo "windows test: window OK (titled $title, 1280x720, saved in the portable folder)"
    ;;
  readonly)
    # Root writes through read-only modes: the player is nobody, with a wine
    # prefix of its own.
    ro=$scratch/readonly
    cp -a "$winout/polonga" "$ro"
    chmod -R a-w "$ro"
    (cd "$ro" && find . | LC_ALL=C sort) >"$scratch/ro-before"
    as=()
    nobody_prefix=$build/windows-wine-nobody
    if [ "$(id -u)" -eq 0 ]; then
      mkdir -p "$nobody_prefix"
      chown 65534:65534 "$nobody_prefix"
      as=(setpriv --reuid=65534 --regid=65534 --clear-groups)
    fi
    home=$scratch/home
    mkdir -p "$home"
    chown 65534:65534 "$home" 2>/dev/null || true
    start_x
    chmod 755 "$scratch/fb" 2>/dev/null || true
    if [ ! -f "$nobody_prefix/system.reg" ]; then
      "${as[@]}" env HOME="$home" WINEPREFIX="$nobody_prefix" "$wine" wineboot -i >/dev/null 2>&1 || true
      "${as[@]}" env HOME="$home" WINEPREFIX="$nobody_prefix" wineserver -w
    fi
    user=$(find "$nobody_prefix/drive_c/users" -mindepth 1 -maxdepth 1 -type d ! -name Public | head -n 1)
    play_window "$ro" "$user/AppData/Roaming/polonga/savedata/town data" \
      "$user/AppData/Local/polonga/log.txt" readonly "${as[@]}" env HOME="$home" WINEPREFIX="$nobody_prefix"
    "${as[@]}" env HOME="$home" WINEPREFIX="$nobody_prefix" wineserver -k 2>/dev/null || true
    (cd "$ro" && find . | LC_ALL=C sort) >"$scratch/ro-after"
    diff "$scratch/ro-before" "$scratch/ro-after" >&2 || fail "files appeared in the read-only folder"
    echo "windows test: readonly OK (saved under %APPDATA%\\polonga\\savedata)"
    ;;
  install)
    setup=$winout/polonga-$version-setup.exe
    installed=$localappdata/Programs/polonga
    rm -rf "$installed" "$appdata/polonga" "$localappdata/polonga"
    $wine "$setup" /S >"$scratch/setup.out" 2>&1 || fail "the installer failed: $(cat "$scratch/setup.out")"
    wineserver -w
    [ -f "$installed/polonga.exe" ] || fail "nothing installed in $installed"
    [ -f "$installed/uninstall.exe" ] || fail "no uninstaller"
    [ ! -e "$installed/data/savedata" ] || fail "the installer made data/savedata"
    $wine reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\polonga' >"$scratch/reg.txt" 2>&1 ||
      fail "no Apps & features entry"
    grep -q UninstallString "$scratch/reg.txt" || fail "no UninstallString: $(cat "$scratch/reg.txt")"
    find "$user_dir" -name "$title.lnk" | grep -q . || fail "no Start-menu entry"
    # The game in a wine of its own, not the one the installer ran in.
    wineserver -k 2>/dev/null || true
    wineserver -w
    play_window "$installed" "$appdata/polonga/savedata/town data" "$localappdata/polonga/log.txt" installed
    $wine "$installed/uninstall.exe" /S >"$scratch/uninstall.out" 2>&1 || true
    wineserver -w
    # The uninstaller copies itself away and runs from there: wait for it.
    for _ in $(seq 100); do [ -e "$installed/polonga.exe" ] || break; sleep 0.1; done
    [ ! -e "$installed/polonga.exe" ] || fail "the uninstaller left the program"
    [ -f "$appdata/polonga/savedata/town data" ] || fail "the uninstaller removed the save"
    if find "$user_dir" -name "$title.lnk" | grep -q .; then fail "the Start-menu entry stayed"; fi
    echo "windows test: install OK (installed, saved under AppData, uninstalled keeping the save)"
    ;;
  *) fail "unknown part $part" ;;
  esac
done
