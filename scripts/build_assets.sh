#!/usr/bin/env bash
# Builds the game's assets into the game folder GAME_DIR (assets/build.sh),
# once per machine for one set of inputs: the built assets are an entry of the
# machine's build cache (scripts/cache.sh), keyed by every input of the asset
# build (the asset sources, the code's and the page's texts that the cut face
# keeps, the game's face, this script) and the versions of the Debian tools
# that make them. A clean clone on the same machine copies the entry instead
# of rendering the pictures, the music and the movie again; a changed input
# builds in the game folder as before (only what is older than its sources)
# and keeps the result as a new entry. The last few entries are kept.
#   scripts/build_assets.sh GAME_DIR
# The cut face for the browser goes beside the game folder (web-face), as
# assets/build.sh puts it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=cache.sh
source "$root/scripts/cache.sh"
game=${1:?usage: scripts/build_assets.sh GAME_DIR}
mkdir -p "$game"
game=$(cd "$game" && pwd)
face=$(dirname "$game")/web-face
KEEP=4

# The inputs, by path relative to the checkout: the asset sources as git sees
# them (tracked and new files, not ignored ones), else every file.
inputs() {
  (
    cd "$root"
    if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
      git ls-files -co --exclude-standard -- assets
    else
      find assets -type f ! -name '*.pyc' ! -path '*/__pycache__/*'
    fi
    echo web/cut_face.py
    echo web/page_texts.js
    echo tools/gen_texts.py
    echo build/fonts/MPLUSRounded1c-Medium.ttf
  ) | LC_ALL=C sort -u
}
tools=$(dpkg-query -W librsvg2-bin fluidsynth timgm6mb-soundfont sox libsox-fmt-all vorbis-tools \
          ffmpeg abcmidi python3 python3-fonttools python3-brotli 2>&1)
files=()
while read -r f; do [ -f "$root/$f" ] && files+=("$root/$f"); done < <(inputs)
key=$(cache_key "$0" -- "$tools" "$(cd "$root" && sha256sum "${files[@]#"$root"/}")")

# Already this key's assets: nothing to do.
stamp=$game/.assets-key
if [ "$(cat "$stamp" 2>/dev/null)" = "$key" ] && [ -d "$face" ]; then
  exit 0
fi

# keep_built DIR: the assets just built in the game folder, copied into DIR.
keep_built() {
  "$root/assets/build.sh" "$game"
  mkdir -p "$1/game"
  (cd "$game" && find . -mindepth 1 -maxdepth 1 ! -name polonga ! -name data ! -name .cache \
     ! -name log.txt ! -name log.old.txt ! -name settings.ini ! -name screenshots ! -name '.assets-key' \
     -exec cp -r {} "$1/game/" \;)
  mkdir -p "$1/game/data"
  (cd "$game/data" && find . -mindepth 1 -maxdepth 1 ! -name savedata -exec cp -r {} "$1/game/data/" \;)
  cp -r "$face" "$1/web-face"
  echo "$key" >"$stamp"
}
entry=$(cache_fill assets "$key" keep_built)
if [ "$(cat "$stamp" 2>/dev/null)" != "$key" ]; then
  # Copied, not linked: the copies are new, so the asset scripts (which skip
  # what is newer than its sources) take them as built.
  cp -r "$entry/game/." "$game/"
  rm -rf "$face"
  cp -r "$entry/web-face" "$face"
fi
mkdir -p "$game/data/savedata"
echo "$key" >"$stamp"
cache_prune assets "$KEEP"
