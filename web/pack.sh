#!/usr/bin/env bash
# Lays out the browser build in $3 (default build/web): the page, the code
# from $2 (default build/web-build), the game folder $1 (default build/game)
# packed as polonga.data, and beside it the files the page fetches later:
# the face (font/) and the streamed music and movie (stream/, with empty
# stand-ins in the pack so that paths resolve as they do elsewhere).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
game=${1:-$root/build/game}
code=${2:-$root/build/web-build}
out=${3:-$root/build/web}
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT

[ -f "$code/polonga.wasm" ] || { echo "pack: no $code/polonga.wasm (build the code first)" >&2; exit 1; }
rm -rf "$out"
mkdir -p "$out/stream" "$out/font"

# The assets the game reads; not the player's files, the desktop executable
# or the test files.
(cd "$game" && find data qatu sound en -type f \
  ! -path 'data/savedata/*' ! -path 'qatu/test/*' ! -name '*.tmp') | sort | while IFS= read -r f; do
  mkdir -p "$stage/$(dirname "$f")"
  case "$f" in
    sound/BGM/*|qatu/endingmovie-eng.data)
      mkdir -p "$out/stream/$(dirname "$f")"
      cp "$game/$f" "$out/stream/$f"
      : >"$stage/$f"
      ;;
    *) cp "$game/$f" "$stage/$f" ;;
  esac
done
mkdir -p "$stage/data/savedata"

# (The packager reminds on stderr that the code needs a file system; it has.)
python3 /usr/share/emscripten/tools/file_packager.py "$out/polonga.data" --preload "$stage@/game" \
  --js-output="$out/polonga.data.js" --no-node >/dev/null 2> >(grep -v 'FORCE_FILESYSTEM' >&2)
cp "$game/font/MPLUSRounded1c-Medium.ttf" "$game/font/OFL.txt" "$out/font/"
cp "$code/polonga.js" "$code/polonga.wasm" "$root/web/index.html" "$root/web/page_texts.js" "$out/"
# Compressed copies beside the files that shrink (the server sends the one
# a browser takes); music and movie are compressed already.
for f in "$out"/index.html "$out"/page_texts.js "$out"/polonga.* "$out"/font/*.ttf; do
  gzip -9 -n -k -f "$f"
  brotli -q 11 -k -f "$f"
done
echo "pack: $out ($(du -sh "$out" | cut -f1); first load $(du -cb "$out"/index.html "$out"/page_texts.js "$out"/polonga.{js,wasm,data,data.js} "$out"/font/*.ttf | tail -1 | cut -f1) bytes)"
