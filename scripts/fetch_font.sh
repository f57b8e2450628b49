#!/usr/bin/env bash
# Fetches the game's face, "Rounded Mplus 1c" Medium (OFL 1.1), from the npm
# registry at a pinned version and checks the archive's checksum. Leaves the
# face and its licence in the folder given as $1 (default build/fonts).
# Idempotent: does nothing when the face is already there.
set -euo pipefail
out=${1:-build/fonts}
PACKAGE=@expo-google-fonts/m-plus-rounded-1c
VERSION=0.4.4
SHA256=273d6b5f5a4de023effb8192adfa898806545e6495f6ca062bc19f067eec76bb
FACE=MPLUSRounded1c-Medium.ttf

if [ -s "$out/$FACE" ] && [ -s "$out/OFL.txt" ]; then exit 0; fi
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$work" && npm pack --silent "$PACKAGE@$VERSION" >/dev/null)
tgz=("$work"/*.tgz)
echo "$SHA256  ${tgz[0]}" | sha256sum --check --quiet
tar -xzf "${tgz[0]}" -C "$work" package/500Medium/MPLUSRounded1c_500Medium.ttf package/LICENSE_FONT
cp "$work/package/500Medium/MPLUSRounded1c_500Medium.ttf" "$out/$FACE.tmp"
cp "$work/package/LICENSE_FONT" "$out/OFL.txt"
mv "$out/$FACE.tmp" "$out/$FACE"
echo "fetch_font: $FACE $VERSION into $out"
