#!/usr/bin/env bash
# The game as installed on a player's machine: `cmake --install` into a scratch
# DESTDIR, then
#
#   install_test.sh files BUILD_DIR
#       the installed tree (executable, assets without the portable game's
#       player files or test media, icons of every size), and the desktop
#       entry, metainfo and manual page through their validators;
#   install_test.sh play BUILD_DIR REPLAY
#       the tree made read-only; the installed executable started from another
#       working folder with a private HOME under Xvfb must present frames and
#       log into the private XDG_STATE_HOME; the replay tool, with the path
#       rules of the installed game, plays a new town to the administration
#       window's confirmation, whose save must appear in the private
#       XDG_DATA_HOME with its 133,648 bytes; nothing under the prefix may
#       change, nothing may appear in the working folder.
#
# Run as root, the game runs as the user nobody, so that the read-only tree is
# really read-only to it.
set -euo pipefail

mode=${1:?usage: install_test.sh files|play BUILD_DIR [REPLAY]}
build=$(cd "${2:?build folder}" && pwd)
replay=${3:-}
APP_ID=jp.polonga.mirumeru
SAVE_BYTES=133648

fail() {
  echo "install_test: FAIL: $*" >&2
  exit 1
}

scratch=$(mktemp -d /tmp/polonga-install.XXXXXX)
chmod 755 "$scratch"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  chmod -R u+w "$scratch" 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT

dest=$scratch/root
prefix=/usr
root=$dest$prefix
DESTDIR=$dest cmake --install "$build" --prefix "$prefix" >"$scratch/install.log" ||
  { cat "$scratch/install.log" >&2; fail "cmake --install failed"; }

# ---- files -------------------------------------------------------------------------------
if [ "$mode" = files ]; then
  [ -x "$root/bin/polonga" ] || fail "no executable at bin/polonga"
  for f in qatu/graphic/etc/loading.data "data/build data/build-mayor.data" "data/char data/char.data" \
           "data/admin data/admin.data" qatu/endingmovie-eng.data font/OFL.txt; do
    [ -s "$root/share/polonga/$f" ] || fail "share/polonga/$f is missing"
  done
  [ -d "$root/share/polonga/sound" ] || fail "share/polonga/sound is missing"
  for f in data/savedata qatu/test log.txt settings.ini screenshots; do
    [ ! -e "$root/share/polonga/$f" ] || fail "share/polonga/$f belongs to the portable game, not the install"
  done
  if find "$dest" -name '*.tmp*' | grep -q .; then fail "a half-written file was installed"; fi

  # Every icon size, each a PNG of that size, and the scalable one.
  for size in 48 64 128 256 512; do
    png=$root/share/icons/hicolor/${size}x${size}/apps/$APP_ID.png
    [ -s "$png" ] || fail "icon $size missing"
    dims=$(python3 -c 'import sys,struct; d=open(sys.argv[1],"rb").read(24); assert d[:8]==b"\x89PNG\r\n\x1a\n"; print("%dx%d" % struct.unpack(">II", d[16:24]))' "$png") ||
      fail "icon $size is not a PNG"
    [ "$dims" = "${size}x${size}" ] || fail "icon $size is $dims"
  done
  grep -q '<svg' "$root/share/icons/hicolor/scalable/apps/$APP_ID.svg" || fail "no scalable icon"

  # One id everywhere: the desktop entry's name and icon, the metainfo's id
  # and launchable.
  desktop=$root/share/applications/$APP_ID.desktop
  metainfo=$root/share/metainfo/$APP_ID.metainfo.xml
  grep -qx "Icon=$APP_ID" "$desktop" || fail "the desktop entry names another icon"
  grep -qx "Exec=polonga" "$desktop" || fail "the desktop entry starts something else"
  grep -q "<id>$APP_ID</id>" "$metainfo" || fail "the metainfo has another id"
  grep -q "<launchable type=\"desktop-id\">$APP_ID.desktop</launchable>" "$metainfo" ||
    fail "the metainfo launches another desktop entry"

  echo "== desktop-file-validate $desktop"
  desktop-file-validate "$desktop" || fail "desktop-file-validate"
  echo "== appstreamcli validate --no-net $metainfo"
  appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate"
  man_page=$root/share/man/man6/polonga.6
  [ -s "$man_page" ] || fail "no manual page"
  echo "== man --warnings $man_page"
  warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$man_page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "manual page: $warnings"
  echo "install_test: files OK"
  exit 0
fi

# ---- play --------------------------------------------------------------------------------
[ "$mode" = play ] || fail "unknown mode $mode"
[ -x "$replay" ] || fail "no replay tool at $replay"

# The player: nobody when we are root (root writes through read-only modes).
player=()
if [ "$(id -u)" -eq 0 ] && setpriv --reuid=65534 --regid=65534 --clear-groups true 2>/dev/null; then
  player=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
# The replay tool, where that player can run it whatever the build folder's modes.
cp "$replay" "$scratch/replay"
chmod 755 "$scratch/replay"
replay=$scratch/replay
home=$scratch/home
elsewhere=$scratch/elsewhere
mkdir -p "$home" "$elsewhere"
[ ${#player[@]} -eq 0 ] || chown 65534:65534 "$home" "$elsewhere"
data_home=$home/xdg/data
state_home=$home/xdg/state
player_env=(env -i "PATH=/usr/bin:/bin" "HOME=$home" "XDG_DATA_HOME=$data_home"
            "XDG_STATE_HOME=$state_home" "XDG_CONFIG_HOME=$home/xdg/config" SDL_AUDIODRIVER=dummy)

chmod -R a-w "$dest"
snapshot() {
  (cd "$dest" && find . -printf '%p %y %s %m %T@\n' | LC_ALL=C sort &&
   find . -type f -print0 | LC_ALL=C sort -z | xargs -0 sha256sum)
}
snapshot >"$scratch/before"

# A private X server; its screen is also a file we can read back.
mkdir -p "$scratch/fb"
exec 5>"$scratch/display"
Xvfb -displayfd 5 -screen 0 1280x720x24 -fbdir "$scratch/fb" -nolisten tcp >"$scratch/xvfb.log" 2>&1 &
xvfb=$!
pids+=("$xvfb")
exec 5>&-
for _ in $(seq 100); do [ -s "$scratch/display" ] && break; sleep 0.1; done
display=$(tr -d '\n' <"$scratch/display")
[ -n "$display" ] || { cat "$scratch/xvfb.log" >&2; fail "Xvfb did not start"; }

# Colours on the screen (the frame buffer file, XWD with 32-bit pixels).
screen_colours() {
  python3 - "$scratch/fb/Xvfb_screen0" <<'PY'
import struct, sys
data = open(sys.argv[1], "rb").read()
header = struct.unpack(">25I", data[:100])
size, bpp, line, ncolors, w, h = header[0], header[11], header[12], header[19], header[4], header[5]
pixels = data[size + 12 * ncolors:]
seen = set()
for y in range(0, h, 4):
    row = pixels[y * line: y * line + w * bpp // 8]
    for x in range(0, w, 4):
        seen.add(row[x * 4: x * 4 + 3])
print(len(seen))
PY
}

(cd "$elsewhere" && exec "${player[@]}" "${player_env[@]}" "DISPLAY=:$display" "$root/bin/polonga") \
  >"$scratch/game.out" 2>&1 &
game=$!
pids+=("$game")

# It logs where it found its assets, into the private state folder.
log=$state_home/polonga/log.txt
for _ in $(seq 600); do
  grep -q "assets in" "$log" 2>/dev/null && break
  kill -0 "$game" 2>/dev/null || break
  sleep 0.1
done
grep -qF "assets in $root/share/polonga," "$log" 2>/dev/null ||
  { cat "$scratch/game.out" "$log" >&2 2>/dev/null; fail "the installed game did not log its assets into $log"; }
grep -q "(installed)" "$log" || fail "the installed game did not take the installed layout: $(cat "$log")"

# It presents frames: the screen fills with the game's pictures, not one
# background colour.
colours=0
for _ in $(seq 300); do
  colours=$(screen_colours)
  [ "$colours" -ge 64 ] && break
  kill -0 "$game" 2>/dev/null || break
  sleep 0.2
done
[ "$colours" -ge 64 ] || { cat "$scratch/game.out" "$log" >&2; fail "the installed game shows $colours colours"; }
kill -0 "$game" 2>/dev/null || fail "the installed game stopped by itself"

# A second start on the same save folder (a double click on the icon) writes
# nothing, says the game is already running (on the standard error where no
# message box can be shown) and exits with code 0.
starts_before=$(grep -c "assets in" "$log")
save_folder_before=$(ls -A "$data_home/polonga/savedata" 2>/dev/null | sort | tr '\n' ' ')
status=0
(cd "$elsewhere" && exec timeout 20 "${player[@]}" "${player_env[@]}" "$root/bin/polonga") \
  >"$scratch/second.out" 2>&1 || status=$?
[ "$status" -eq 0 ] || { cat "$scratch/second.out" >&2; fail "the second start exited with $status"; }
grep -q "already running" "$scratch/second.out" || { cat "$scratch/second.out" >&2; fail "the second start said nothing"; }
# (The first game may still be logging: the second one's start line is what
# must not be there.)
[ "$(grep -c "assets in" "$log")" -eq "$starts_before" ] || fail "the second start wrote to the log"
[ "$(ls -A "$data_home/polonga/savedata" 2>/dev/null | sort | tr '\n' ' ')" = "$save_folder_before" ] ||
  fail "the second start changed the save folder"
kill -0 "$game" 2>/dev/null || fail "the first game stopped when the second started"
echo "install_test: a second start on the same save folder was turned away"
kill -TERM "$game"
status=0
wait "$game" || status=$?
[ "$status" -eq 0 ] || { cat "$scratch/game.out" >&2; fail "the installed game exited with $status on SIGTERM"; }
echo "install_test: the installed game presented frames ($colours colours) and logged to $log"

# The display goes away under a running game (a player logs out, a remote
# desktop drops): the game ends within a second or two, says so in its log,
# and leaves its files whole.
frames_before=$(grep -c "first frame presented" "$log" 2>/dev/null || true)
(cd "$elsewhere" && exec "${player[@]}" "${player_env[@]}" "DISPLAY=:$display" "$root/bin/polonga") \
  >"$scratch/game2.out" 2>&1 &
game=$!
pids+=("$game")
for _ in $(seq 600); do
  [ "$(grep -c "first frame presented" "$log" 2>/dev/null || true)" -gt "$frames_before" ] && break
  kill -0 "$game" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$game" 2>/dev/null || { cat "$scratch/game2.out" "$log" >&2; fail "the second start stopped by itself"; }
kill -KILL "$xvfb"
gone=
for _ in $(seq 50); do
  kill -0 "$game" 2>/dev/null || { gone=1; break; }
  sleep 0.1
done
[ -n "$gone" ] || { kill -KILL "$game"; cat "$scratch/game2.out" >&2; fail "the game went on for 5 s after its display went away"; }
wait "$game" || true
grep -q "the display went away" "$log" || { cat "$log" >&2; fail "no log line about the display going away"; }
echo "install_test: the game ended when its display went away"

# A new town, then the administration window: open, confirm, yes.
cat >"$scratch/script" <<'SCRIPT'
# start a new town
290 256 592 0
310 256 592 1
312 256 592 0
# the opening talk
420 700 300 1
422 700 300 0
440 700 300 1
442 700 300 0
# the administration button, then its confirm button
500 185 459 0
540 185 459 1
542 185 459 0
560 384 616 0
580 384 616 1
582 384 616 0
# the question: a first click shows yes and no, then yes
600 640 400 1
602 640 400 0
620 540 250 1
622 540 250 0
SCRIPT
chmod 644 "$scratch/script"
touch "$scratch/trace"
chmod 666 "$scratch/trace"
(cd "$elsewhere" && exec "${player[@]}" "${player_env[@]}" "$replay" --installed \
   --game-dir "$root/share/polonga" --seed 1 --script "$scratch/script" --frames 700 \
   --trace "$scratch/trace") >"$scratch/replay.out" 2>&1 ||
  { cat "$scratch/replay.out" >&2; fail "the replay tool failed"; }
grep -q " admin=3 " "$scratch/trace" ||
  { tail -n 5 "$scratch/trace" >&2; fail "the administration window never confirmed"; }

save="$data_home/polonga/savedata/town data"
[ -f "$save" ] || fail "no save at $save"
bytes=$(stat -c %s "$save")
[ "$bytes" -eq "$SAVE_BYTES" ] || fail "the save has $bytes bytes"
if find "$data_home" -name '*.tmp*' | grep -q .; then fail "a temporary save was left behind"; fi

snapshot >"$scratch/after"
diff -u "$scratch/before" "$scratch/after" >&2 || fail "the installed tree changed"
[ -z "$(ls -A "$elsewhere")" ] || fail "files appeared in the working folder: $(ls -A "$elsewhere")"
echo "install_test: play OK (save of $bytes bytes at $save)"
