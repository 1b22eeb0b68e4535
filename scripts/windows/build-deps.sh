#!/usr/bin/env bash
# build-deps.sh SOURCES PREFIX: cross-builds the libraries beneath the Windows program, static, for
# i686, from Debian's sources unpacked in SOURCES/src (fetch-sources.sh), into PREFIX (include/, lib/,
# lib/pkgconfig/), each in a folder of its own under PREFIX.build/. PREFIX/READY marks a whole prefix:
# once it is there nothing is built again.
set -Eeuo pipefail

src=$(realpath "$1")/src
prefix=$(realpath -m "$2")
work=$prefix.build
host=i686-w64-mingw32
jobs=${JOBS:-$(nproc)}
[[ -e $prefix/READY ]] && exit 0
mkdir -p "$prefix" "$work"

export CC=$host-gcc-posix CXX=$host-g++-posix AR=$host-gcc-ar-posix RANLIB=$host-gcc-ranlib-posix
export CFLAGS="-O2" CPPFLAGS="-I$prefix/include" LDFLAGS="-L$prefix/lib"
export PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig PKG_CONFIG_PATH=
toolchain=$(realpath "$(dirname "$0")/../../cmake/windows/i686-w64-mingw32.cmake")

unpacked() { compgen -G "$src/$1-[0-9]*/" | head -n 1; }
step() { echo "build-deps: $1 after $SECONDS s"; }

# A library's own CMake build, static, installed into the prefix.
cmake_build() {
  local name=$1
  shift
  cmake -S "$(unpacked "$name")" -B "$work/$name" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DQUIZ_WINDOWS_DEPS="$prefix" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DBUILD_SHARED_LIBS=OFF "$@" >"$work/$name.log" 2>&1
  cmake --build "$work/$name" -j "$jobs" --target install >>"$work/$name.log" 2>&1
  step "$name"
}

# A library's own configure script, out of its source folder, static; "configure args -- make args".
autotools_build() {
  local name=$1 configure=()
  shift
  while (($#)) && [[ $1 != -- ]]; do configure+=("$1"); shift; done
  shift || true
  mkdir -p "$work/$name"
  (cd "$work/$name" &&
   "$(unpacked "$name")/configure" --host=$host --prefix="$prefix" --disable-shared --enable-static \
     "${configure[@]}" && make -j "$jobs" "$@" install) >"$work/$name.log" 2>&1
  step "$name"
}

# A step that fails shows the end of its log.
trap 'echo "build-deps: failed; the end of the log:" >&2; tail -n 40 "$(ls -t "$work"/*.log | head -n 1)" >&2' ERR

# zlib's configure builds in its own folder only: a copy of it.
rm -rf "$work/zlib" && cp -a "$(unpacked zlib)" "$work/zlib"
(cd "$work/zlib" && CHOST=$host ./configure --static --prefix="$prefix" && make -j "$jobs" install) \
  >"$work/zlib.log" 2>&1
step zlib

autotools_build libpng1.6 --disable-tools
autotools_build pixman --disable-gtk --disable-libpng --disable-openmp -- -C pixman
make -C "$work/pixman" install-pkgconfigDATA >>"$work/pixman.log" 2>&1
cmake_build freetype -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
cmake_build libjpeg-turbo -DENABLE_SHARED=OFF -DWITH_TURBOJPEG=OFF -DCMAKE_ASM_NASM_COMPILER=nasm
cmake_build nlohmann-json3 -DJSON_BuildTests=OFF -DJSON_Install=ON
# cairo: its image surface with pixman, Windows' GDI surface and fonts, FreeType fonts on files the
# program names (no fontconfig), PNG; none of the other surfaces or its tools.
# Debian's patches to its build files (maintainer mode, the tools' build, the shared library's exports)
# mean nothing to a static library: the generated files are marked newer, so make does not ask for
# automake to make them again.
cairo_src=$(unpacked cairo)
now=$(date +%s)
touch -d "@$now" "$cairo_src/aclocal.m4"
touch -d "@$((now + 1))" "$cairo_src/configure" "$cairo_src/config.h.in"
find "$cairo_src" -name Makefile.in -exec touch -d "@$((now + 1))" {} +
autotools_build cairo --enable-win32 --enable-win32-font --enable-ft --disable-fc --enable-png \
  --disable-xlib --disable-xcb --disable-quartz --disable-gobject --disable-trace \
  --disable-interpreter --disable-script --disable-ps --disable-pdf --disable-svg \
  --disable-full-testing --disable-gtk-doc -- -C src
# What a static cairo needs that its .pc leaves out: GDI, AlphaBlend's library, and the stack
# protector's runtime for the _FORTIFY_SOURCE cairo's configure always compiles with.
sed -i 's/^Libs.private:.*/& -lgdi32 -lmsimg32 -lssp/' "$prefix/lib/pkgconfig/cairo.pc"
step "all"
touch "$prefix/READY"
