#!/usr/bin/env bash
# Draws the building sheets and the ordinance icons (SVG, from draw_sheets.py)
# and rasterises them into the game folder $1 as qatu/graphic/build/*.data
# (PNG), with their text in the game's face; the English edition's, with
# English signs, go to $1/en/qatu/graphic/build/. Deterministic; skipped when the
# pictures are newer than the sources. Fails when a sheet's frame reaches into
# its neighbour's cell or a picture has opaque pixels of the colour key.
set -euo pipefail
out=${1:?usage: build_sheets.sh GAME_DIR}
here=$(cd "$(dirname "$0")" && pwd)
pictures="$here/../../pictures"
dst="$out/qatu/graphic/build"
dst_en="$out/en/qatu/graphic/build"  # the English edition's signs and icons
mkdir -p "$dst" "$dst_en"
names="build-mayor build-auto build-event admin"
stale=0
for n in $names; do
  for built in "$dst/$n.data" "$dst_en/$n.data"; do
    if [ ! -e "$built" ]; then stale=1; fi
    for src in "$here/draw_sheets.py" "$here/iso.py" "$here/../buildings.py" "$pictures/face.py" \
               "$pictures/check_cells.py"; do
      if [ -e "$built" ] && [ "$src" -nt "$built" ]; then stale=1; fi
    done
  done
done
[ "$stale" = 1 ] || exit 0
# shellcheck source=../../fontconfig/use_game_face.sh
source "$here/../../fontconfig/use_game_face.sh"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/ja" "$tmp/en"
python3 "$here/draw_sheets.py" "$tmp/ja"
python3 "$here/draw_sheets.py" "$tmp/en" en
for ed in ja en; do
  python3 "$pictures/check_cells.py" "$tmp/$ed/build-mayor.svg" 256 512 "$tmp/$ed/build-auto.svg" 256 512 \
    "$tmp/$ed/build-event.svg" 256 512 "$tmp/$ed/admin.svg" 128 128
done
# the two editions side by side, one rasteriser each
for ed in ja en; do
  ( for n in $names; do rsvg-convert "$tmp/$ed/$n.svg" -o "$tmp/$ed/$n.png" || exit 1; done ) &
done
for job in $(jobs -p); do wait "$job"; done
python3 "$pictures/check_key.py" "$tmp"/ja/*.png "$tmp"/en/*.png
for n in $names; do
  mv "$tmp/ja/$n.png" "$dst/$n.data"
  mv "$tmp/en/$n.png" "$dst_en/$n.data"
done
