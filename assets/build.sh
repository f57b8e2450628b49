#!/usr/bin/env bash
# Builds every asset from its sources into the game folder given as $1.
# Each kind of asset has its own script (pictures, sound, content); each is
# deterministic and skips work whose outputs are newer than their sources.
set -euo pipefail
out=${1:?usage: assets/build.sh GAME_DIR}
mkdir -p "$out"
out=$(cd "$out" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
for part in pictures content sound movie_test; do
  if [ -x "$here/$part/build.sh" ]; then
    "$here/$part/build.sh" "$out"
  fi
done
# The game's face and its licence (fetched by scripts/fetch_font.sh).
mkdir -p "$out/font"
for f in MPLUSRounded1c-Medium.ttf OFL.txt; do
  cmp -s "$here/../build/fonts/$f" "$out/font/$f" || cp "$here/../build/fonts/$f" "$out/font/$f"
done
mkdir -p "$out/data/savedata"
# The face cut to the characters of the content, for the browser, beside the
# game folder (web/cut_face.py; checked by the unit tests).
"$here/../web/cut_face.py" "$out" "$(dirname "$out")/web-face"
