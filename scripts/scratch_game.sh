#!/bin/sh
# Makes a scratch game folder over a built one, for the tests, the benchmarks
# and the tools: the built game's read-only asset folders (qatu, sound, font,
# the English edition's en, and the three definition folders under data)
# linked into it by absolute path, those the built game lacks left out, and
# an empty data/savedata of its own, so that a game played there never touches
# the built game's save, log, settings or screenshots.
#
#   scripts/scratch_game.sh GAME_DIR [DEST]
#
# DEST may exist (empty) or not; without it a new folder is made under /tmp.
# Prints the scratch folder's path.
set -eu
game=$(cd "${1:?usage: scripts/scratch_game.sh GAME_DIR [DEST]}" && pwd -P)
if [ $# -ge 2 ]; then
  dest=$2
  mkdir -p "$dest"
else
  dest=$(mktemp -d /tmp/polonga-game-XXXXXX)
fi
dest=$(cd "$dest" && pwd -P)
mkdir -p "$dest/data/savedata"
for d in qatu sound font en "data/build data" "data/char data" "data/admin data"; do
  if [ -e "$game/$d" ]; then ln -s "$game/$d" "$dest/$d"; fi
done
echo "$dest"
