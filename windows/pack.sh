#!/usr/bin/env bash
# Packs the Windows edition:
#   windows/pack.sh GAME_DIR WINDOWS_BUILD OUT
# GAME_DIR is the built game folder (its assets are the same on every
# system), WINDOWS_BUILD the cross build with polonga.exe. Writes
#   OUT/polonga/                         the portable game folder
#   OUT/polonga-VERSION-win64.zip        that folder, zipped
#   OUT/polonga-VERSION-setup.exe        the installer (NSIS, per user)
# Only what changed is redone: a second run with nothing new takes a moment.
set -euo pipefail
mkdir -p "$3"
game=$(realpath "$1")
winbuild=$(realpath "$2")
out=$(realpath "$3")
root=$(cd "$(dirname "$0")/.." && pwd)
version=$(sed -n 's/^project(polonga_windows VERSION \([0-9.]*\).*/\1/p' "$root/windows/CMakeLists.txt")
stage=$out/polonga
zip=$out/polonga-$version-win64.zip
setup=$out/polonga-$version-setup.exe
mkdir -p "$out"

# The game folder: the program, the assets, the face and its licence, the
# readme, and an empty data/savedata (which makes the folder portable).
# Nothing of a player's (save, log, settings, pictures) is copied.
rm -rf "$stage.new"
mkdir -p "$stage.new"
cp "$winbuild/polonga.exe" "$stage.new/"
for d in qatu sound font; do cp -a "$game/$d" "$stage.new/"; done
mkdir -p "$stage.new/data"
for d in "$game"/data/*/; do
  name=$(basename "$d")
  [ "$name" = savedata ] && continue
  cp -a "$d" "$stage.new/data/"
done
mkdir -p "$stage.new/data/savedata"
# Notepad reads UTF-8 with its byte order mark; Windows' line ends.
printf '\xef\xbb\xbf' >"$stage.new/readme.txt"
sed 's/$/\r/' "$root/windows/readme.txt" >>"$stage.new/readme.txt"
find "$stage.new" -name '.*' -prune -exec rm -rf {} +

# Unchanged since the last run: keep the zip and the installer.
if [ -d "$stage" ] && [ -f "$zip" ] && [ -f "$setup" ] && diff -rq "$stage" "$stage.new" >/dev/null 2>&1 &&
   [ "$zip" -nt "$root/windows/installer.nsi" ] && [ "$setup" -nt "$root/windows/installer.nsi" ]; then
  rm -rf "$stage.new"
  echo "pack: $zip and $setup are up to date"
  exit 0
fi
rm -rf "$stage"
mv "$stage.new" "$stage"

# The zip: one folder "polonga", names in UTF-8, fixed times (the same bytes
# from the same files).
rm -f "$zip"
python3 - "$out" "$zip" <<'PY'
import os, sys, zipfile
base, target = sys.argv[1], sys.argv[2]
with zipfile.ZipFile(target + ".tmp", "w", zipfile.ZIP_DEFLATED, compresslevel=9) as z:
    for folder, dirs, files in os.walk(os.path.join(base, "polonga")):
        dirs.sort()
        rel = os.path.relpath(folder, base)
        entry = zipfile.ZipInfo(rel.replace(os.sep, "/") + "/", (2024, 1, 1, 0, 0, 0))
        entry.external_attr = 0o40755 << 16 | 0x10
        z.writestr(entry, b"")
        for name in sorted(files):
            path = os.path.join(folder, name)
            info = zipfile.ZipInfo(os.path.join(rel, name).replace(os.sep, "/"), (2024, 1, 1, 0, 0, 0))
            info.external_attr = 0o644 << 16
            info.compress_type = zipfile.ZIP_DEFLATED
            with open(path, "rb") as f:
                z.writestr(info, f.read(), compresslevel=9)
os.replace(target + ".tmp", target)
PY

# The installer: everything but data/savedata, which an installed game keeps
# under the player's AppData instead.
makensis -V2 -INPUTCHARSET UTF8 -DVERSION="$version" -DSTAGE="$stage" -DOUTFILE="$setup" \
  -DICON="$winbuild/polonga.ico" "$root/windows/installer.nsi"
echo "pack: $zip ($(stat -c %s "$zip") bytes), $setup ($(stat -c %s "$setup") bytes)"
