#!/usr/bin/env bash
# Draws the building sheets and the ordinance icons (SVG, from draw_sheets.py)
# and rasterises them into the game folder $1 as qatu/graphic/build/*.data
# (PNG), with their text in the game's face. Deterministic; skipped when the
# pictures are newer than the sources. Fails when a sheet's frame reaches into
# its neighbour's cell or a picture has opaque pixels of the colour key.
set -euo pipefail
out=${1:?usage: build_sheets.sh GAME_DIR}
here=$(cd "$(dirname "$0")" && pwd)
pictures="$here/../../pictures"
dst="$out/qatu/graphic/build"
mkdir -p "$dst"
names="build-mayor build-auto build-event admin"
stale=0
for n in $names; do
  if [ ! -e "$dst/$n.data" ]; then stale=1; fi
  for src in "$here/draw_sheets.py" "$here/iso.py" "$here/../buildings.py" "$pictures/face.py" \
             "$pictures/check_cells.py"; do
    if [ -e "$dst/$n.data" ] && [ "$src" -nt "$dst/$n.data" ]; then stale=1; fi
  done
done
[ "$stale" = 1 ] || exit 0
# shellcheck source=../../fontconfig/use_game_face.sh
source "$here/../../fontconfig/use_game_face.sh"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
python3 "$here/draw_sheets.py" "$tmp"
python3 "$pictures/check_cells.py" "$tmp/build-mayor.svg" 256 512 "$tmp/build-auto.svg" 256 512 \
  "$tmp/build-event.svg" 256 512 "$tmp/admin.svg" 128 128
for n in $names; do
  rsvg-convert "$tmp/$n.svg" -o "$tmp/$n.png"
done
python3 "$pictures/check_key.py" "$tmp"/*.png
for n in $names; do
  mv "$tmp/$n.png" "$dst/$n.data"
done
