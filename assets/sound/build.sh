#!/usr/bin/env bash
# Builds the game's sounds and the ending movie into the game folder $1:
#   sound/SE/*.data         effects (Ogg Vorbis), synthesised by effects.py and
#                           announce.py (a fanfare rendered from MIDI)
#   sound/BGM/**.data       the title tune and the nine era tunes (Ogg Vorbis),
#                           written as MIDI by tunes.py, rendered with fluidsynth
#                           and the General MIDI sound font, cut to whole bars so
#                           they loop without a seam (LOOPSTART / LOOPLENGTH
#                           tags after a 20 ms fade-in), all at one loudness
#   qatu/endingmovie-eng.data  the ending movie (WebM), made by movie.py
# Deterministic; an output is rebuilt only when one of its sources is newer.
# Intermediate files live in GAME_DIR/.cache/sound (the large ones are removed).
set -euo pipefail
out=${1:?usage: assets/sound/build.sh GAME_DIR}
mkdir -p "$out"
out=$(cd "$out" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
work="$out/.cache/sound"
mkdir -p "$work" "$out/sound/SE" "$out/sound/BGM"
export SF2=${SF2:-/usr/share/sounds/sf2/TimGM6mb.sf2}
export PYTHONDONTWRITEBYTECODE=1

# stale OUT DEP... : true when OUT is missing or older than any DEP.
stale() {
  local target=$1; shift
  [ -e "$target" ] || return 0
  local dep
  for dep in "$@"; do
    [ "$dep" -nt "$target" ] && return 0
  done
  return 1
}

# encode WAV OUT: Ogg Vorbis at quality 4 with a fixed stream serial number,
# written atomically.
encode() {
  oggenc --quiet -q 4 -s 20260 -o "$2.tmp" "$1"
  mv -f "$2.tmp" "$2"
}

# ---- Effects -------------------------------------------------------------------
effects=(test_SE4 test_SE3 test_SE1 test_SE6 test_SE2 button02 snareroll hito_ge_kansei02)
todo=()
for name in "${effects[@]}"; do
  if stale "$out/sound/SE/$name.data" "$here/effects.py" "$here/build.sh"; then
    todo+=("$name")
  fi
done
if [ ${#todo[@]} -gt 0 ]; then
  python3 "$here/effects.py" "$work/se" "${todo[@]}"
  for name in "${todo[@]}"; do
    encode "$work/se/$name.wav" "$out/sound/SE/$name.data"
    rm -f "$work/se/$name.wav"
  done
fi

if stale "$out/sound/SE/announce.data" "$here/announce.py" "$here/midi.py" "$here/build.sh"; then
  mkdir -p "$work/se"
  python3 "$here/announce.py" "$work/se/announce.mid"
  fluidsynth -ni -q -F "$work/se/announce_raw.wav" -r 44100 -g 0.5 -O s16 -T wav "$SF2" "$work/se/announce.mid"
  # Keep 1.9 s, let the held chord ring out over the last 0.5 s, peak at -6 dBFS (as loud as the music).
  sox -R "$work/se/announce_raw.wav" "$work/se/announce.wav" trim 0 1.9 fade t 0.003 1.9 0.5 gain -n -6
  encode "$work/se/announce.wav" "$out/sound/SE/announce.data"
  rm -f "$work/se/"announce*.wav
fi

music_deps=("$here/tunes.py" "$here/compose.py" "$here/midi.py" "$here/render_tune.sh" "$SF2")

# ---- Ending movie --------------------------------------------------------------
# Made from the game's own pictures when they are built (the picture and content
# builds run first), from plain shapes otherwise; rebuilt when any of them changes.
movie="$out/qatu/endingmovie-eng.data"
mapfile -d '' art < <(find "$out/qatu/graphic" "$out/data/build data" "$out/data/char data" \
  -type f -print0 2>/dev/null | sort -z)
make_movie() {
  mkdir -p "$work/movie" "$out/qatu"
  samples=$(python3 "$here/tunes.py" ending "$work/movie/ending.mid")
  fluidsynth -ni -q -F "$work/movie/ending_raw.wav" -r 44100 -g 0.5 -O s16 -T wav "$SF2" "$work/movie/ending.mid"
  # The piece and three seconds of its last chord, faded out over four seconds,
  # at the loudness of the game's music.
  sox -R "$work/movie/ending_raw.wav" -b 24 "$work/movie/ending_cut.wav" \
    trim 0 "$((samples + 3 * 44100))s" fade t 0.01 -0 4
  local loudness gain
  loudness=$(ffmpeg -nostdin -hide_banner -nostats -i "$work/movie/ending_cut.wav" -af ebur128 -f null - 2>&1 |
    awk '/^ *I:/{v=$2} END{print v}')
  gain=$(python3 -c "print('%.2f' % (-18 - ($loudness)))")
  sox -R "$work/movie/ending_cut.wav" -b 16 "$work/movie/ending.wav" gain "$gain"
  python3 "$here/movie.py" "$out" "$work/movie/frames" "$work/movie/ending.wav" "$movie.tmp.webm"
  mv -f "$movie.tmp.webm" "$movie"
  rm -f "$work/movie/"ending*.wav
  echo "sound: ending movie $(du -k "$movie" | cut -f1) KB"
}
movie_pid=
if stale "$movie" "$here/movie.py" "${music_deps[@]}" "$here/build.sh" "${art[@]}"; then
  make_movie &  # alongside the music
  movie_pid=$!
fi

# ---- Music (two tunes at a time, beside the movie) -----------------------------
todo=()
while read -r name rel; do
  if stale "$out/$rel" "${music_deps[@]}"; then
    todo+=("$name" "$out/$rel")
  fi
done < <(python3 "$here/tunes.py" list)
if [ ${#todo[@]} -gt 0 ]; then
  printf '%s\0' "${todo[@]}" |
    xargs -0 -n 2 -P 2 sh -c '"$0" "$2" "$3" "$1"' "$here/render_tune.sh" "$work/bgm"
fi

if [ -n "$movie_pid" ]; then
  wait "$movie_pid" || { echo "sound: the ending movie failed" >&2; exit 1; }
fi
