#!/usr/bin/env bash
# Builds the libraries of the Windows edition with Debian's mingw-w64 cross
# compiler, static, from the Debian sources scripts/setup_windows.sh unpacked:
#   build/windows-deps/src/NAME     the sources
#   build/windows-deps/work/NAME    each library's build folder
#   build/windows-deps/prefix       the installed headers and static libraries
# zlib is Debian's libz-mingw-w64-dev. Each library is built once (marked by
# prefix/.NAME.done), so a second run takes well under a second.
# FFmpeg is cut down to what the game opens: Matroska/WebM (the ending movie,
# VP8 + Vorbis) and Ogg (the music and sounds, Vorbis), with swscale and
# swresample; SDL2_mixer plays Ogg Vorbis with its own built-in decoder.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
base="$root/build/windows-deps"
src="$base/src"
work="$base/work"
prefix="$base/prefix"
toolchain="$root/cmake/mingw-w64.cmake"
jobs=${JOBS:-$(nproc)}
triple=x86_64-w64-mingw32
mkdir -p "$work" "$prefix"

done_mark() { echo "$prefix/.$1.done"; }

# cmake_lib NAME [cmake options...]: configures, builds and installs one library.
cmake_lib() {
  local name=$1
  shift
  [ -f "$(done_mark "$name")" ] && return 0
  echo "build_windows_deps: $name"
  rm -rf "${work:?}/$name"
  cmake -S "$src/$name" -B "$work/$name" -G "Unix Makefiles" -Wno-dev \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DPOLONGA_WINDOWS_PREFIX="$prefix" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_PREFIX_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" >"$work/$name.log"
  cmake --build "$work/$name" -j "$jobs" >>"$work/$name.log" 2>&1
  cmake --install "$work/$name" >>"$work/$name.log"
  touch "$(done_mark "$name")"
}

"$root/scripts/setup_windows.sh" >/dev/null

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

if [ ! -f "$(done_mark ffmpeg)" ]; then
  echo "build_windows_deps: ffmpeg"
  rm -rf "${work:?}/ffmpeg"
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
  make -C "$work/ffmpeg" -j "$jobs" >>"$work/ffmpeg.log" 2>&1
  make -C "$work/ffmpeg" install >>"$work/ffmpeg.log" 2>&1
  touch "$(done_mark ffmpeg)"
fi

# The prefix may be moved or copied (another checkout's build/): the
# libraries' pkg-config files and *-config scripts name it relative to
# themselves instead of by the absolute path it was built at.
shopt -s nullglob
for pc in "$prefix"/lib/pkgconfig/*.pc; do
  sed -i 's|[^"= ]*/build/windows-deps/prefix|${pcfiledir}/../..|g' "$pc"
done
for config in "$prefix"/bin/*-config; do
  sed -i 's|[^"= ]*/build/windows-deps/prefix|$(cd "$(dirname "$0")/.." \&\& pwd)|g' "$config"
done
