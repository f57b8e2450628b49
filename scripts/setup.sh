#!/usr/bin/env bash
# Installs the Debian packages the game, its asset build and its tests need.
# Idempotent: does nothing when every package is present. Used by `make play`,
# `make build`, `make test` and CI alike.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config git
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libavformat-dev libavcodec-dev libswscale-dev libswresample-dev libavutil-dev
  libfontconfig-dev fontconfig fonts-mplus
  libgtest-dev libgmock-dev libbenchmark-dev
  clang clang-format libclang-rt-14-dev libfuzzer-14-dev
  librsvg2-bin sox libsox-fmt-all vorbis-tools ffmpeg
  abcmidi fluidsynth timgm6mb-soundfont
  python3 python3-fonttools python3-brotli xvfb xauth
  desktop-file-utils appstream man-db dpkg-dev
  time bc libxtst6 zlib1g-dev ccache
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

# npm fetches the game's face; a machine whose Node.js brings its own npm keeps it.
if ! command -v npm >/dev/null 2>&1; then missing+=(npm); fi

if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The game's face, from the npm registry (pinned and checked).
"$(dirname "$0")/fetch_font.sh" "$(dirname "$0")/../build/fonts"

# With --web, also what the browser build and its test need (make web,
# make test): emscripten, chromium, library sources, puppeteer-core.
if [ "${1:-}" = "--web" ]; then
  "$(dirname "$0")/setup_web.sh"
fi
# With --windows, what the Windows edition and its tests need (make windows,
# make test): the mingw-w64 cross compiler, nsis, wine, library sources.
if [ "${1:-}" = "--windows" ]; then
  "$(dirname "$0")/setup_windows.sh"
fi
