#!/usr/bin/env bash
# Installs what the Windows edition and its tests need, on top of what
# scripts/setup.sh installs (which calls this script when given --windows):
#   - Debian's mingw-w64 cross compiler (the posix thread model, which C++
#     threads need), its tools (windres, objdump), its zlib;
#   - nasm (FFmpeg's assembly), nsis (the installer), wine (the tests).
# The libraries are built from Debian's sources by
# scripts/build_windows_deps.sh, once per machine.
# Idempotent: does nothing when everything is there.
set -euo pipefail

PACKAGES=(
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
  mingw-w64-tools libz-mingw-w64-dev nasm nsis wine wine64 dpkg-dev xvfb xauth
  x11-utils xdotool librsvg2-bin python3
)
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
