#!/usr/bin/env bash
# Draws the building sheets and the ordinance icons (SVG, from draw_sheets.py)
# and rasterises them into the game folder $1 as qatu/graphic/build/*.data
# (PNG). Deterministic; skipped when the pictures are newer than the sources.
set -euo pipefail
out=${1:?usage: build_sheets.sh GAME_DIR}
here=$(cd "$(dirname "$0")" && pwd)
dst="$out/qatu/graphic/build"
mkdir -p "$dst"
names="build-mayor build-auto build-event admin"
stale=0
for n in $names; do
  if [ ! -e "$dst/$n.data" ]; then stale=1; fi
  for src in "$here/draw_sheets.py" "$here/iso.py" "$here/../buildings.py"; do
    if [ -e "$dst/$n.data" ] && [ "$src" -nt "$dst/$n.data" ]; then stale=1; fi
  done
done
[ "$stale" = 1 ] || exit 0
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
python3 "$here/draw_sheets.py" "$tmp"
for n in $names; do
  rsvg-convert "$tmp/$n.svg" -o "$tmp/$n.png"
  mv "$tmp/$n.png" "$dst/$n.data"
done
