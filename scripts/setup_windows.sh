#!/usr/bin/env bash
# Installs what the Windows edition and its tests need, on top of what
# scripts/setup.sh installs (which calls this script when given --windows):
#   - Debian's mingw-w64 cross compiler (the posix thread model, which C++
#     threads need), its tools (windres, objdump), its zlib;
#   - nasm (FFmpeg's assembly), nsis (the installer), wine (the tests);
#   - the sources of SDL2, SDL2_image, libpng, FreeType, SDL2_ttf, SDL2_mixer
#     and FFmpeg from Debian (apt-get source, pinned to the versions of
#     Debian 12), unpacked under build/windows-deps/src; the libraries are
#     built from them by scripts/build_windows_deps.sh.
# Idempotent: does nothing when everything is there.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
deps="$root/build/windows-deps/src"

PACKAGES=(
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
  mingw-w64-tools libz-mingw-w64-dev nasm nsis wine wine64 dpkg-dev xvfb xauth
  x11-utils xdotool librsvg2-bin python3
)
# Source packages, with the upstream version Debian 12 carries (the Debian
# revision follows the suite's security updates).
SOURCES=("libsdl2=2.26.5" "libsdl2-image=2.6.3" "libpng1.6=1.6.39" "freetype=2.12.1"
         "libsdl2-ttf=2.20.1" "libsdl2-mixer=2.6.2" "ffmpeg=7:5.1")

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup_windows: installing ${missing[*]}"
  $SUDO apt-get -o DPkg::Lock::Timeout=600 update -qq
  $SUDO apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}"
fi

"$(dirname "$0")/debian_sources.sh" "$deps" "${SOURCES[@]}"
