#!/usr/bin/env bash
# Rasterises the picture sources (svg/*.svg) into the game folder given as $1.
# manifest.tsv lists each SVG with the picture file it becomes (PNG bytes in a
# ".data" file) and its pixel size (the other columns are for the game's picture
# table, tools/gen_graphic_table.py). A picture whose file is newer than its SVG
# is skipped. The output depends only on the SVGs and the fonts: text is set in
# the game's own face from build/fonts (see assets/fontconfig). Every picture
# built is checked for opaque pixels of the transparent colour key
# (255, 255, 254), which the game would show as holes, and every sheet of
# frames for art that reaches from one frame into another (check_cells.py).
set -euo pipefail
out=${1:?usage: assets/pictures/build.sh GAME_DIR}
here=$(cd "$(dirname "$0")" && pwd)
command -v rsvg-convert >/dev/null || { echo "pictures: rsvg-convert is missing (librsvg2-bin)" >&2; exit 1; }
mkdir -p "$out"
# shellcheck source=../fontconfig/use_game_face.sh
source "$here/../fontconfig/use_game_face.sh"

built=()
sheets=()
failed=0
while IFS=$'\t' read -r svg target width height _first frames fw fh _game_path _loaded; do
  [ -n "$svg" ] || continue
  src="$here/svg/$svg"
  dst="$out/$target"
  if [ -f "$dst" ] && [ "$dst" -nt "$src" ]; then
    continue
  fi
  mkdir -p "$(dirname "$dst")"
  # two at a time; each writes to a temporary name and renames when done
  if [ "$(jobs -rp | wc -l)" -ge 2 ]; then wait -n || failed=1; fi
  { rsvg-convert --format=png --width="$width" --height="$height" --output="$dst.tmp" "$src" \
      && mv -f "$dst.tmp" "$dst"; } &
  built+=("$dst")
  if [ "$frames" -gt 1 ]; then sheets+=("$src" "$fw" "$fh"); fi
done < "$here/manifest.tsv"
for job in $(jobs -p); do wait "$job" || failed=1; done
if [ "$failed" -ne 0 ]; then
  echo "pictures: rsvg-convert failed" >&2
  rm -f "${built[@]}" "${built[@]/%/.tmp}"
  exit 1
fi
if [ ${#built[@]} -gt 0 ]; then
  if [ ${#sheets[@]} -gt 0 ]; then
    python3 "$here/check_cells.py" "${sheets[@]}" || { rm -f "${built[@]}"; exit 1; }
  fi
  if command -v ffmpeg >/dev/null; then
    python3 "$here/check_key.py" "${built[@]}" || { rm -f "${built[@]}"; exit 1; }
  else
    echo "pictures: ffmpeg is missing, the key colour check is skipped" >&2
  fi
fi
echo "pictures: ${#built[@]} built"
