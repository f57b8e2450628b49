#!/usr/bin/env bash
# Installs what the browser build and its test need, on top of what
# scripts/setup.sh installs (which calls this script when given --web):
#   - Debian's emscripten (the compiler), chromium (the test's browser), brotli
#     (the compressed copies of the page's files) and optipng (the pictures
#     recompressed without loss for the download);
#   - the sources of zlib from Debian (apt-get source, pinned to the version
#     of Debian 12), unpacked under build/web-deps; the browser build
#     compiles it itself (emscripten's own "ports" would be downloaded from
#     elsewhere, which we do not do);
#   - puppeteer-core from npm, pinned by web/package-lock.json, without any
#     browser download (the test drives Debian's chromium).
# Idempotent: does nothing when everything is there.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
deps="$root/build/web-deps"

PACKAGES=(emscripten chromium dpkg-dev brotli optipng)
# Source packages, with the upstream version Debian 12 carries (the Debian
# revision follows the suite's security updates).
SOURCES=("zlib=1.2.13")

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
  echo "setup_web: installing ${missing[*]}"
  $SUDO apt-get -o DPkg::Lock::Timeout=600 update -qq
  $SUDO apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}"
fi

# Library sources, from the same suites and keyring as the binary packages.
"$(dirname "$0")/debian_sources.sh" "$deps" "${SOURCES[@]}"

# The browser test's driver (no browser download: it uses Debian's chromium).
if [ ! -d "$root/web/node_modules/puppeteer-core" ]; then
  (cd "$root/web" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --silent --no-audit --no-fund)
fi
