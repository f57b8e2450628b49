#!/usr/bin/env bash
# The player's files made hostile: each of settings.ini, the save, the town's
# history, the records of finished towns and log.txt in turn is a FIFO, a symlink to a file elsewhere, a
# folder, a 300 MB sparse file, or a file the game may not read. Each time the
# game (the replay tool, portable layout) must start, reach its title, start a
# new town (which reads the save and the history) after a look at the records
# page (which reads the records), and turn the volume
# down (which writes settings.ini) within the usual frames, never hang, leave the
# file elsewhere untouched, and say what it did in a bounded number of log
# lines. Then the installed game with HOME unset and a user the system does
# not know: it plays, says once that nothing is kept, and writes nothing.
#
#   tests/hostile_files_test.sh REPLAY GAME_DIR
# Prints the table of cases. The no-permission cases run the game as nobody
# (setpriv); without setpriv, as root they are skipped with a message.
set -uo pipefail
replay=$(readlink -f "$1")
game=$(readlink -f "$2")
work=$(mktemp -d /tmp/polonga-hostile.XXXXXX)
chmod 755 "$work"
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

setpriv_cmd=""
if [ "$(id -u)" -eq 0 ]; then
  if command -v setpriv >/dev/null; then
    setpriv_cmd="setpriv --reuid=65534 --regid=65534 --clear-groups"
  else
    echo "hostile_files: setpriv is missing; as root every file is readable, so the no-permission cases are skipped"
  fi
fi

# A scratch portable game folder: the built assets linked, the player's files its own.
make_game() {
  local dir=$1
  mkdir -p "$dir/data/savedata"
  for entry in "$game"/*; do
    case "$(basename "$entry")" in
      data|log.txt|settings.ini|screenshots|polonga) ;;
      *) ln -s "$entry" "$dir/$(basename "$entry")" ;;
    esac
  done
  for entry in "$game"/data/*; do
    [ "$(basename "$entry")" = savedata ] || ln -s "$entry" "$dir/data/$(basename "$entry")"
  done
}

# Title at ~frame 250, its menu from ~290; R at frame 295 opens the records
# page, Esc at 298 closes it; the start button at frame 301 starts a new town; frame 380
# presses minus (volume down, settings.ini written).
script="$work/clicks.txt"
printf '295 key r 1\n296 key r 0\n298 key escape 1\n299 key escape 0\n' > "$script"
printf '301 256 592 1\n302 256 592 0\n380 key minus 1\n381 key minus 0\n' >> "$script"
frames=460

declare -A files=(
  [settings]="settings.ini"
  [save]="data/savedata/town data"
  [history]="data/savedata/town history"
  [records]="data/savedata/town records"
  [log]="log.txt"
)
# What the log says about each file (its lines are counted).
declare -A topics=([settings]="settings" [save]="save file" [history]="town history" [records]="town records" [log]="log")

printf '%-9s %-10s %-6s %-7s %-6s %s\n' file case exit outside lines "what happens"
for name in settings save history records log; do
  for kind in fifo symlink folder sparse noperm; do
    dir="$work/$name-$kind"
    make_game "$dir"
    target="$dir/${files[$name]}"
    outside="$work/outside-$name-$kind.txt"
    printf 'a file of the player, elsewhere\n' > "$outside"
    chmod 644 "$outside"
    run_as=""
    case $kind in
      fifo) mkfifo "$target" ;;
      symlink) ln -s "$outside" "$target" ;;
      folder) mkdir "$target" ;;
      sparse) truncate -s 300M "$target" ;;
      noperm)
        if [ "$(id -u)" -eq 0 ] && [ -z "$setpriv_cmd" ]; then
          printf '%-9s %-10s skipped (root reads any file)\n' "$name" "$kind"
          continue
        fi
        printf 'secret\n' > "$target"
        chmod 000 "$target"
        [ -n "$setpriv_cmd" ] && chown -R 65534:65534 "$dir" && chown 0:0 "$target"
        run_as=$setpriv_cmd
        ;;
    esac
    before=$(sha256sum "$outside")
    # A hang is a failure: the run is bounded.
    # The trace goes into the game folder, which the player (nobody) owns.
    (cd "$work" && timeout 120 $run_as "$replay" --game-dir "$dir" --seed 3 --script "$script" \
        --frames $frames --trace "$dir/trace.txt" > "$dir.out" 2> "$dir.err")
    status=$?
    after=$(sha256sum "$outside")
    log="$dir/log.txt"
    [ -f "$log" ] || log=/dev/null
    lines=$(grep -c "^${topics[$name]}" "$log" 2>/dev/null)
    # The log's own trouble goes to stderr, or (rotated) to the new log.
    said_in="$dir.err"
    [ -f "$dir/log.txt" ] && [ ! -L "$dir/log.txt" ] && said_in="$said_in $dir/log.txt"
    [ "$name" = log ] && lines=$(cat $said_in 2>/dev/null | grep -c "for the log\|^log:")
    said=$(grep "^${topics[$name]}" "$log" 2>/dev/null | head -n 1 | cut -c1-110)
    [ "$name" = log ] && said=$(cat $said_in 2>/dev/null | grep "for the log\|^log:" | head -n 1 | cut -c1-110)
    outside_state=same
    [ "$before" = "$after" ] || outside_state=CHANGED
    printf '%-9s %-10s %-6s %-7s %-6s %s\n' "$name" "$kind" "$status" "$outside_state" "$lines" "$said"

    [ "$status" -eq 0 ] || { fail "$name/$kind: exit $status (124: it hung)"; cat "$dir.err" >&2; continue; }
    [ "$outside_state" = same ] || fail "$name/$kind: the file elsewhere was changed"
    last=$(tail -n 1 "$dir/trace.txt")
    [ "$(wc -l < "$dir/trace.txt")" -eq $frames ] || fail "$name/$kind: $(wc -l < "$dir/trace.txt") frames traced"
    case $last in
      *scene=GAME_MAIN*) ;;
      *) fail "$name/$kind: no town at the last frame: $last" ;;
    esac
    # One line for each time the file is read or written (the save is read by
    # the title and again by the town). A symlink is followed for reading (the
    # player may link their own file): its text is then read as settings, one
    # line for each of the five keys it lacks, one for its one line.
    most=2
    [ "$name/$kind" = settings/symlink ] && most=6
    [ "$lines" -ge 1 ] && [ "$lines" -le $most ] || fail "$name/$kind: $lines log lines about it"
    # settings.ini was written by the volume key as a file of its own (a
    # folder in its place stays, and the write fails with a log line).
    if [ "$name" = settings ] && [ "$kind" != folder ] && [ "$kind" != noperm ]; then
      [ -f "$target" ] && [ ! -L "$target" ] && grep -q "volume = " "$target" ||
        fail "$name/$kind: settings.ini was not written as a file of its own"
    fi
    [ -L "$target" ] && [ "$(readlink "$target")" != "$outside" ] && fail "$name/$kind: the symlink was changed"
    # (The records are written only at an ending, which this run does not reach.)
    if [ "$kind" = sparse ] && [ "$name" != log ] && [ "$name" != settings ] && [ "$name" != records ]; then
      ls "$target".damaged-* >/dev/null 2>&1 || fail "$name/$kind: the damaged file was not kept aside"
    fi
  done
done

# HOME unset, as a user the system does not know: no folder for the player's
# files, so the game plays without keeping any, says so once on stderr, and
# never writes under /tmp (or anywhere).
home_dir="$work/home-unset"
mkdir -p "$home_dir"
chown 54321:54321 "$home_dir" 2>/dev/null
if [ "$(id -u)" -eq 0 ] && [ -n "$setpriv_cmd" ] && ! getent passwd 54321 >/dev/null; then
  tmp_local_before=$([ -e /tmp/.local ] && echo yes || echo no)
  (cd "$home_dir" && timeout 120 env -u HOME -u XDG_DATA_HOME -u XDG_STATE_HOME -u XDG_CONFIG_HOME \
      -u XDG_PICTURES_DIR setpriv --reuid=54321 --regid=54321 --clear-groups \
      "$replay" --installed --game-dir "$game" --seed 3 --script "$script" --frames $frames \
      --trace "$home_dir/trace" > "$home_dir/out" 2> "$home_dir/err")
  status=$?
  said=$(grep -c "no home folder" "$home_dir/err")
  printf '%-9s %-10s %-6s %-7s %-6s %s\n' "HOME" unset "$status" - "$said" "$(grep "no home folder" "$home_dir/err" | head -n 1 | cut -c1-110)"
  [ "$status" -eq 0 ] || fail "HOME unset: exit $status"
  [ "$said" -eq 1 ] || fail "HOME unset: told $said times on stderr"
  grep -q "scene=GAME_MAIN" "$home_dir/trace" || fail "HOME unset: no town"
  [ "$tmp_local_before" = yes ] || [ ! -e /tmp/.local ] || fail "HOME unset: files were written under /tmp/.local"
  [ -z "$(ls -A "$home_dir" | grep -v -x -e out -e err -e trace)" ] || fail "HOME unset: files were written in the working folder"
  [ ! -e /.local ] && [ ! -e /polonga ] || fail "HOME unset: something was written at /"
else
  echo "hostile_files: HOME unset case skipped (needs root with setpriv, and uid 54321 unknown)"
fi

if [ $failures -gt 0 ]; then
  echo "hostile_files: $failures failure(s)" >&2
  exit 1
fi
echo "hostile_files: every case passed"
