#!/usr/bin/env bash
# Rasterises the picture sources (svg/*.svg) into the game folder given as $1.
# manifest.tsv lists each SVG with the picture file it becomes (PNG bytes in a
# ".data" file) and its pixel size. A picture whose file is newer than its SVG
# is skipped. The output depends only on the SVGs and the installed fonts.
set -euo pipefail
out=${1:?usage: assets/pictures/build.sh GAME_DIR}
here=$(cd "$(dirname "$0")" && pwd)
command -v rsvg-convert >/dev/null || { echo "pictures: rsvg-convert is missing (librsvg2-bin)" >&2; exit 1; }
mkdir -p "$out"

built=0
while IFS=$'\t' read -r svg target width height _ids; do
  [ -n "$svg" ] || continue
  src="$here/svg/$svg"
  dst="$out/$target"
  if [ -f "$dst" ] && [ "$dst" -nt "$src" ]; then
    continue
  fi
  mkdir -p "$(dirname "$dst")"
  rsvg-convert --format=png --width="$width" --height="$height" --output="$dst.tmp" "$src"
  mv -f "$dst.tmp" "$dst"
  built=$((built + 1))
done < "$here/manifest.tsv"
echo "pictures: $built built"
