#!/usr/bin/env bash
# Builds the one library of the browser edition, zlib, with Debian's
# emscripten from Debian's sources (apt-get source, pinned to the version of
# Debian 12), once per machine: an entry of the machine's build cache
# (scripts/cache.sh),
#   ~/.cache/polonga/web-deps/KEY/{include,lib/libz.a}
# keyed by this recipe, the Debian source version and the compiler's version;
# build/web-deps points at it. emscripten's own "ports" would be downloaded
# from elsewhere, which we do not do.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=cache.sh
source "$root/scripts/cache.sh"
# Debian's emscripten finds its JavaScript helpers among Debian's Node.js modules.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
SOURCES=("zlib=1.2.13")

# build_zlib DIR: the library into DIR/lib, its two headers into DIR/include,
# compiled as a CMake Release build would (-O3, no assertions).
build_zlib() {
  local base=$1
  "$root/scripts/debian_sources.sh" "$base/src" "${SOURCES[@]}"
  mkdir -p "$base/obj" "$base/lib" "$base/include"
  local c
  for c in "$base"/src/zlib/*.c; do
    emcc -O3 -DNDEBUG -w -c "$c" -o "$base/obj/$(basename "$c" .c).o"
  done
  emar rcs "$base/lib/libz.a" "$base"/obj/*.o
  cp "$base/src/zlib/zlib.h" "$base/src/zlib/zconf.h" "$base/include/"
  rm -rf "$base/obj" "$base/src"
}

versions=$("$root/scripts/debian_sources.sh" --versions "${SOURCES[@]}")
key=$(cache_key "$0" -- "$versions" "$(emcc --version 2>/dev/null | head -n 1)")
entry=$(cache_fill web-deps "$key" build_zlib)
cache_link "$entry" "$root/build/web-deps"
cache_prune web-deps 3
