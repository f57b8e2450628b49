#!/usr/bin/env bash
# Lays out the browser build in $3 (default build/web): the page, the code
# from $2 (default build/web-build), the game folder $1 (default build/game)
# in packs, and beside them the files the page fetches later: the face cut
# to the game's characters (web/cut_face.py, made by the asset build into
# $1/../web-face) and the streamed music and movie (stream/, with empty
# stand-ins in the packs so that paths resolve as they do elsewhere).
#
# Packs, so that the title comes first and the rest while the logo plays:
#   polonga-title     every file but the pictures (definitions, effects), and
#                     the title's pictures;
#   polonga-title-en  the English edition's title pictures;
#   polonga-rest      every other picture;
#   polonga-rest-en   every other picture of the English edition.
# polonga-title holds an empty stand-in of every picture of the other packs.
# A picture the title draws that is missing from the title list below only
# makes the title wait for the rest (never fail). The pictures go in
# recompressed by optipng (lossless), kept in the machine's build cache
# (scripts/cache.sh) under the hash of the picture they were made from, so
# that a clean clone recompresses none of the pictures it did not change.
#
# Every file but index.html then gets its content's hash in its name
# (index.html lists them), so that a browser keeps them for good; and a
# brotli and a gzip copy beside each one that shrinks.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
game=${1:-$root/build/game}
code=${2:-$root/build/web-build}
out=${3:-$root/build/web}
face=$(cd "$game/.." && pwd)/web-face/polonga-face.woff2
pictures="$("$root/scripts/cache.sh")/web-pictures/$(optipng -v | head -n 1 | tr -c 'A-Za-z0-9.\n' _)"
mkdir -p "$pictures"
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT

[ -f "$code/polonga.wasm" ] || { echo "pack: no $code/polonga.wasm (build the code first)" >&2; exit 1; }
[ -f "$face" ] || { echo "pack: no $face (make build cuts the face)" >&2; exit 1; }
rm -rf "$out"
mkdir -p "$out/stream" "$out/font"

# The pictures the title draws (paths inside the game folder or its en/).
title_pictures=" qatu/graphic/etc/bak.data qatu/graphic/etc/kuro.data qatu/graphic/etc/loading.data
  qatu/graphic/etc/title-logo-all.data qatu/graphic/etc/title-logo-polo1.data qatu/graphic/etc/title-logo-polo2.data
  qatu/graphic/etc/title-logo-polo3.data qatu/graphic/etc/title-logo-polopolopolo.data
  qatu/graphic/etc/title-logo-mirumeru.data qatu/UI/button/button1-start.data qatu/UI/button/button1-continue.data
  qatu/UI/button/button1-exit.data qatu/UI/button/language-switch.data "
title_pictures=$(echo $title_pictures)

# The assets the game reads; not the player's files, the desktop executable
# or the test files.
(cd "$game" && find data qatu sound en -type f \
  ! -path 'data/savedata/*' ! -path 'qatu/test/*' ! -name '*.tmp') | sort | while IFS= read -r f; do
  case "$f" in
    sound/BGM/*|qatu/endingmovie-eng.data) pack=polonga-title ;;
    en/qatu/*) case " $title_pictures " in *" ${f#en/} "*) pack=polonga-title-en ;; *) pack=polonga-rest-en ;; esac ;;
    qatu/*) case " $title_pictures " in *" $f "*) pack=polonga-title ;; *) pack=polonga-rest ;; esac ;;
    *) pack=polonga-title ;;
  esac
  mkdir -p "$stage/$pack/$(dirname "$f")"
  case "$f" in
    sound/BGM/*|qatu/endingmovie-eng.data)
      mkdir -p "$out/stream/$(dirname "$f")"
      cp "$game/$f" "$out/stream/$f"
      : >"$stage/$pack/$f"
      ;;
    qatu/*|en/qatu/*)
      # Pictures recompressed without loss (same pixels, same colour type, so
      # that the game's own PNG reader takes them), kept by their source's hash.
      small="$pictures/$(sha256sum <"$game/$f" | cut -c1-40).png"
      if [ ! -f "$small" ]; then
        cp "$game/$f" "$small.$$.png"
        optipng -quiet -o2 -nx "$small.$$.png"
        mv "$small.$$.png" "$small"
      fi
      cp "$small" "$stage/$pack/$f"
      # An empty stand-in in the first pack, so that the game sees the file
      # there (the English edition picks its own pictures where they exist)
      # and knows it is still coming.
      if [ "$pack" != polonga-title ]; then
        mkdir -p "$stage/polonga-title/$(dirname "$f")"
        : >"$stage/polonga-title/$f"
      fi
      ;;
    *) cp "$game/$f" "$stage/$pack/$f" ;;
  esac
done
mkdir -p "$stage/polonga-title/data/savedata"

# (The packager reminds on stderr that the code needs a file system; it has.)
for pack in polonga-title polonga-title-en polonga-rest polonga-rest-en; do
  python3 /usr/share/emscripten/tools/file_packager.py "$out/$pack.data" --preload "$stage/$pack@/game" \
    --js-output="$out/$pack.data.js" --no-node >/dev/null 2> >(grep -v 'FORCE_FILESYSTEM' >&2)
done
cp "$face" "$out/font/polonga-face.woff2"
cp "$game/font/OFL.txt" "$out/font/"
cp "$code/polonga.js" "$code/polonga.wasm" "$root/web/index.html" "$root/web/page_texts.js" "$out/"

# Hashed names, listed in index.html (stream/ names as the game asks for
# them: its paths with every byte but letters, digits and / - _ . ~ escaped).
/usr/bin/python3 - "$out" <<'PY'
import hashlib, json, pathlib, re, sys, urllib.parse
out = pathlib.Path(sys.argv[1])
# The packager stamps each loader with a random id (used only by a cache we
# do not use): the pack's own hash in its place keeps a loader's name from
# one build to the next.
for loader in out.glob("*.data.js"):
    pack = hashlib.sha256((out / loader.name[:-3]).read_bytes()).hexdigest()
    text = re.sub(r'"package_uuid": "[^"]*"', f'"package_uuid": "{pack}"', loader.read_text(encoding="utf-8"))
    loader.write_text(text, encoding="utf-8")
names = {}
for f in sorted(out.rglob("*")):
    rel = f.relative_to(out).as_posix()
    if not f.is_file() or rel in ("index.html", "font/OFL.txt"):
        continue
    digest = hashlib.sha256(f.read_bytes()).hexdigest()[:10]
    hashed = f.with_name(f"{f.name.split('.')[0]}.{digest}.{f.name.split('.', 1)[1]}" if "." in f.name
                         else f"{f.name}.{digest}")
    f.rename(hashed)
    quote = lambda p: urllib.parse.quote(p, safe="/-_.~")
    names[quote(rel)] = quote(hashed.relative_to(out).as_posix())
page = out / "index.html"
text = page.read_text(encoding="utf-8")
for old, new in (("var polongaFiles = {};", "var polongaFiles = " + json.dumps(names, indent=0) + ";"),
                 ('src="page_texts.js"', f'src="{names["page_texts.js"]}"')):
    assert old in text, old
    text = text.replace(old, new, 1)
page.write_text(text, encoding="utf-8")
PY

# Compressed copies beside the files that shrink (the server sends the one
# a browser takes); pictures, music and movie are compressed already, but
# the packs' own layout shrinks a little.
# One file per core at a time.
printf '%s\0' "$out"/index.html "$out"/*.js "$out"/*.wasm "$out"/*.data |
  xargs -0 -n 1 -P "$(nproc)" sh -c 'gzip -9 -n -k -f "$1" && brotli -q 11 -k -f "$1"' sh
echo "pack: $out ($(du -sh "$out" | cut -f1))"
