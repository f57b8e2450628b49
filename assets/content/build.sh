#!/usr/bin/env bash
# Builds the game's content into the game folder $1: the five definition files
# of each edition (UTF-8 sources converted to Shift-JIS; an unconvertible
# character fails the build; the English edition's go to $1/en/) and the
# picture sheets of the buildings and ordinances. Deterministic; outputs newer
# than their sources are left alone.
set -euo pipefail
out=${1:?usage: assets/content/build.sh GAME_DIR}
here=$(cd "$(dirname "$0")" && pwd)

# The text files must be what the tables say (edit the tables, then run
# make_content.py).
check=$(mktemp -d)
trap 'rm -rf "$check"' EXIT
mkdir -p "$check/en"
python3 "$here/make_content.py" "$check" "$check/en"
for f in build-mayor.txt build-auto.txt build-event.txt char.txt admin.txt \
         en/build-mayor.txt en/build-auto.txt en/build-event.txt en/char.txt en/admin.txt; do
  if ! cmp -s "$check/$f" "$here/$f"; then
    echo "assets/content/$f differs from its tables: run assets/content/make_content.py" >&2
    exit 1
  fi
done

convert() {  # convert SOURCE.txt "TARGET PATH" (both below this folder / the game folder)
  local src="$here/$1" dst="$out/$2"
  mkdir -p "$(dirname "$dst")"
  if [ ! -e "$dst" ] || [ "$src" -nt "$dst" ]; then
    iconv -f UTF-8 -t CP932 "$src" > "$dst.tmp"
    mv "$dst.tmp" "$dst"
  fi
}
convert build-mayor.txt "data/build data/build-mayor.data"
convert build-auto.txt "data/build data/build-auto.data"
convert build-event.txt "data/build data/build-event.data"
convert char.txt "data/char data/char.data"
convert admin.txt "data/admin data/admin.data"
python3 "$here/check_content.py" "$out" > /dev/null
# The English edition: the same five files in the game folder's en/.
convert en/build-mayor.txt "en/data/build data/build-mayor.data"
convert en/build-auto.txt "en/data/build data/build-auto.data"
convert en/build-event.txt "en/data/build data/build-event.data"
convert en/char.txt "en/data/char data/char.data"
convert en/admin.txt "en/data/admin data/admin.data"
python3 "$here/check_content.py" "$out/en" > /dev/null

if [ -x "$here/sheets/build_sheets.sh" ]; then
  "$here/sheets/build_sheets.sh" "$out"
fi
