#!/usr/bin/env bash
# Builds the platform tests' media into GAME_DIR/qatu/test:
#   testmovie.data  2 s, 25 fps (50 frames), 320 x 180, VP8 + Vorbis in WebM
#   testsound.data  0.5 s of a 440 Hz tone, Ogg Vorbis
# Deterministic (bit-exact encoders, no metadata); skips work when up to date.
set -euo pipefail
out=${1:?usage: assets/movie_test/build.sh GAME_DIR}
here=$(cd "$(dirname "$0")" && pwd)
dir="$out/qatu/test"
mkdir -p "$dir"

exact=(-fflags +bitexact -flags:v +bitexact -flags:a +bitexact -map_metadata -1)

movie="$dir/testmovie.data"
if [ ! -s "$movie" ] || [ "$here/build.sh" -nt "$movie" ]; then
  ffmpeg -loglevel error -y -threads 1 \
    -f lavfi -i "testsrc=size=320x180:rate=25:duration=2" \
    -f lavfi -i "sine=frequency=440:sample_rate=44100:duration=2" \
    -c:v libvpx -b:v 200k -auto-alt-ref 0 -c:a libvorbis -ac 1 -q:a 2 \
    "${exact[@]}" -f webm "$movie.tmp"
  mv "$movie.tmp" "$movie"
fi

sound="$dir/testsound.data"
if [ ! -s "$sound" ] || [ "$here/build.sh" -nt "$sound" ]; then
  ffmpeg -loglevel error -y -threads 1 \
    -f lavfi -i "sine=frequency=440:sample_rate=44100:duration=0.5" \
    -c:a libvorbis -ac 1 -q:a 2 "${exact[@]}" -f ogg "$sound.tmp"
  mv "$sound.tmp" "$sound"
fi
