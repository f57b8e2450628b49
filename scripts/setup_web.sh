#!/usr/bin/env bash
# Installs what the browser build and its test need, on top of what
# scripts/setup.sh installs (which calls this script when given --web):
#   - Debian's emscripten (the compiler), chromium (the test's browser) and brotli
#     (the compressed copies of the page's files);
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

PACKAGES=(emscripten chromium dpkg-dev brotli)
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
need_sources=0
for s in "${SOURCES[@]}"; do
  [ -f "$deps/${s%%=*}.unpacked" ] || need_sources=1
done
if [ $need_sources = 1 ]; then
  list=/etc/apt/sources.list.d/polonga-src.sources
  if ! grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ && ! grep -qs '^deb-src' /etc/apt/sources.list; then
    echo "setup_web: adding deb-src entries for the Debian suites in use"
    tmp=$(mktemp)
    for f in /etc/apt/sources.list.d/*.sources; do
      [ -f "$f" ] || continue
      sed 's/^Types: *deb *$/Types: deb-src/' "$f" >>"$tmp"
      echo >>"$tmp"
    done
    $SUDO install -m 644 "$tmp" "$list"
    rm -f "$tmp"
    $SUDO apt-get -o DPkg::Lock::Timeout=600 update -qq
  fi
  mkdir -p "$deps"
  for s in "${SOURCES[@]}"; do
    name=${s%%=*}
    [ -f "$deps/$name.unpacked" ] && continue
    rm -rf "${deps:?}/$name" "$deps/$name.tmp"
    mkdir -p "$deps/$name.tmp"
    # The newest version that the mirror still serves.
    for v in $(apt-cache showsrc "$name" | sed -n 's/^Version: //p' | sort -rV); do
      (cd "$deps/$name.tmp" && apt-get source -qq "$name=$v" >/dev/null 2>&1) && break
      rm -rf "${deps:?}/$name.tmp" && mkdir -p "$deps/$name.tmp"
    done
    dir=$(find "$deps/$name.tmp" -mindepth 1 -maxdepth 1 -type d | head -n 1)
    case "$(basename "$dir")" in
      "$name-${s#*=}"*) ;;
      *) echo "setup_web: expected $name ${s#*=}, got $(basename "$dir")" >&2; exit 1 ;;
    esac
    mv "$dir" "$deps/$name"
    rm -rf "$deps/$name.tmp"
    touch "$deps/$name.unpacked"
    echo "setup_web: $(basename "$dir") unpacked into build/web-deps/$name"
  done
fi

# The browser test's driver (no browser download: it uses Debian's chromium).
if [ ! -d "$root/web/node_modules/puppeteer-core" ]; then
  (cd "$root/web" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --silent --no-audit --no-fund)
fi
