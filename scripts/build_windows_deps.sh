#!/usr/bin/env bash
# Builds the libraries of the Windows edition with Debian's mingw-w64 cross
# compiler, static, from Debian's sources (apt-get source, pinned to the
# versions of Debian 12), once per machine: the installed headers and static
# libraries are an entry of the machine's build cache (scripts/cache.sh),
#   ~/.cache/polonga/windows-deps/KEY/prefix
# keyed by this recipe, the toolchain file, the Debian source versions and the
# versions of the compilers and tools, and build/windows-deps/prefix points at
# it. A clean clone on the same machine finds the entry and builds nothing; a
# changed recipe builds a new entry. zlib is Debian's libz-mingw-w64-dev.
# FFmpeg is cut down to what the game opens: Matroska/WebM (the ending movie,
# VP8 + Vorbis) and Ogg (the music and sounds, Vorbis), with swscale and
# swresample; SDL2_mixer plays Ogg Vorbis with its own built-in decoder.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=cache.sh
source "$root/scripts/cache.sh"
toolchain="$root/cmake/mingw-w64.cmake"
jobs=${JOBS:-$(nproc)}
triple=x86_64-w64-mingw32
# Source packages, with the upstream version Debian 12 carries (the Debian
# revision follows the suite's security updates, and is part of the key).
SOURCES=("libsdl2=2.26.5" "libsdl2-image=2.6.3" "libpng1.6=1.6.39" "freetype=2.12.1"
         "libsdl2-ttf=2.20.1" "libsdl2-mixer=2.6.2" "ffmpeg=7:5.1")

# cmake_lib NAME [cmake options...]: configures, builds and installs one library
# (called by build_all, with its src, work and prefix).
cmake_lib() {
  local name=$1
  shift
  echo "build_windows_deps: $name"
  cmake -S "$src/$name" -B "$work/$name" -G "Unix Makefiles" -Wno-dev \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DPOLONGA_WINDOWS_PREFIX="$prefix" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_PREFIX_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" >"$work/$name.log"
  cmake --build "$work/$name" -j "$jobs" >>"$work/$name.log" 2>&1 || { tail -n 30 "$work/$name.log"; return 1; }
  cmake --install "$work/$name" >>"$work/$name.log"
}

# build_all DIR: every library, built under DIR/work from sources unpacked in
# DIR/src, installed into DIR/prefix (made relocatable at the end).
build_all() {
  local base=$1
  local src="$base/src" work="$base/work" prefix="$base/prefix"
  mkdir -p "$work" "$prefix"
  "$root/scripts/debian_sources.sh" "$src" "${SOURCES[@]}"

  cmake_lib libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF

  cmake_lib libpng1.6 -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF

  cmake_lib libsdl2-image -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
    -DSDL2IMAGE_BACKEND_STB=OFF -DSDL2IMAGE_BACKEND_WIC=OFF -DSDL2IMAGE_PNG=ON \
    -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF \
    -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_LBM=OFF \
    -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF \
    -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF \
    -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF

  cmake_lib freetype -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON \
    -DFT_DISABLE_BROTLI=ON -DFT_DISABLE_ZLIB=OFF -DFT_REQUIRE_ZLIB=ON

  cmake_lib libsdl2-ttf -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF

  cmake_lib libsdl2-mixer -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
    -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
    -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_WAVE=ON -DSDL2MIXER_CMD=OFF \
    -DSDL2MIXER_SAMPLES=OFF

  echo "build_windows_deps: ffmpeg"
  mkdir -p "$work/ffmpeg"
  (cd "$work/ffmpeg" && "$src/ffmpeg/configure" --prefix="$prefix" \
    --target-os=mingw32 --arch=x86_64 --enable-cross-compile --cross-prefix=$triple- \
    --cc=$triple-gcc-posix --cxx=$triple-g++-posix --pkg-config=false \
    --enable-static --disable-shared --disable-programs --disable-doc --disable-debug \
    --disable-autodetect --enable-w32threads --disable-network --disable-everything \
    --disable-avdevice --disable-avfilter --disable-postproc \
    --enable-swscale --enable-swresample \
    --enable-protocol=file --enable-demuxer=matroska,ogg \
    --enable-decoder=vp8,vorbis --enable-parser=vp8,vorbis) >"$work/ffmpeg.log" 2>&1
  make -C "$work/ffmpeg" -j "$jobs" >>"$work/ffmpeg.log" 2>&1 || { tail -n 30 "$work/ffmpeg.log"; return 1; }
  make -C "$work/ffmpeg" install >>"$work/ffmpeg.log" 2>&1

  # The prefix is moved into place after the build, and may be moved again:
  # the libraries' pkg-config files and *-config scripts name it relative to
  # themselves instead of by the absolute path it was built at.
  shopt -s nullglob
  for pc in "$prefix"/lib/pkgconfig/*.pc; do
    sed -i "s|$prefix|\${pcfiledir}/../..|g" "$pc"
  done
  for config in "$prefix"/bin/*-config; do
    sed -i "s|$prefix|\$(cd \"\$(dirname \"\$0\")/..\" \\&\\& pwd)|g" "$config"
  done
  mkdir -p "$base/logs"
  mv "$work"/*.log "$base/logs/"
  rm -rf "$work" "$src"
}

# What the entry depends on besides this recipe: the sources' Debian versions
# and the tools' versions.
"$root/scripts/setup_windows.sh" >/dev/null
versions=$("$root/scripts/debian_sources.sh" --versions "${SOURCES[@]}")
tools=$(for t in $triple-gcc-posix $triple-g++-posix; do $t --version | head -n 1; done
        cmake --version | head -n 1; nasm -v; dpkg-query -W libz-mingw-w64-dev)
key=$(cache_key "$0" "$toolchain" -- "$versions" "$tools")
entry=$(cache_fill windows-deps "$key" build_all)
cache_link "$entry/prefix" "$root/build/windows-deps/prefix"
cache_prune windows-deps 3
