#!/usr/bin/env bash
# Installs what the browser build and its test need, on top of what
# scripts/setup.sh installs (which calls this script when given --web):
#   - Debian's emscripten (the compiler), chromium (the test's browser), brotli
#     (the compressed copies of the page's files) and optipng (the pictures
#     recompressed without loss for the download);
#   - puppeteer-core from npm, pinned by web/package-lock.json, without any
#     browser download (the test drives Debian's chromium).
# zlib is built from Debian's sources by scripts/build_web_deps.sh, once per
# machine. Idempotent: does nothing when everything is there.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

PACKAGES=(emscripten chromium dpkg-dev brotli optipng)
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

# The browser test's driver (no browser download: it uses Debian's chromium).
if [ ! -d "$root/web/node_modules/puppeteer-core" ]; then
  (cd "$root/web" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --silent --no-audit --no-fund)
fi
