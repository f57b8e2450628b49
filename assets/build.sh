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
mkdir -p "$out/data/savedata"
