#!/usr/bin/env bash
# Builds the C libraries the game links (SDL2, FreeType with Brotli for WOFF2 fonts, HarfBuzz,
# FriBidi) for WebAssembly from Debian's source packages, once, into a cache outside the checkout:
#   ${XDG_CACHE_HOME:-$HOME/.cache}/quaymora/web/{src,build,prefix}
# Emscripten's own ports would be downloaded at build time, which this project never does.
# Each library leaves a stamp in the prefix; a finished one is never built again.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source=web/env.sh
. "$here/env.sh"

jobs=${QM_JOBS:-$(nproc 2>/dev/null || echo 2)}
SRC=$QM_WEB_CACHE/src
BUILD=$QM_WEB_CACHE/build
PREFIX=$QM_WEB_PREFIX
mkdir -p "$SRC" "$BUILD" "$PREFIX"

# Debian's source package of the same suite; apt-get source needs a deb-src entry, which the set-up
# adds (tools/quaymora.sh). Only the unpacked tree is kept.
fetch() {  # fetch <source package> -> prints the unpacked directory
    local pkg=$1 dir
    dir=$(find "$SRC" -maxdepth 1 -type d -name "$pkg-[0-9]*" | head -n1)
    if [ -z "$dir" ]; then
        (cd "$SRC" && apt-get source -qq "$pkg" >&2)
        dir=$(find "$SRC" -maxdepth 1 -type d -name "$pkg-[0-9]*" | head -n1)
    fi
    [ -n "$dir" ] || { echo "web deps: cannot unpack the source of $pkg" >&2; exit 1; }
    echo "$dir"
}

done_() { [ -f "$PREFIX/.built-$1" ]; }
mark() { touch "$PREFIX/.built-$1"; }

cmake_dep() {  # cmake_dep <name> <source dir> [cmake args...]
    local name=$1 src=$2
    shift 2
    rm -rf "${BUILD:?}/$name"
    emcmake cmake -S "$src" -B "$BUILD/$name" -G Ninja \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX" \
        -DCMAKE_PREFIX_PATH="$PREFIX" -DCMAKE_FIND_ROOT_PATH="$PREFIX" \
        -DBUILD_SHARED_LIBS=OFF -DCMAKE_C_FLAGS="-O2" -DCMAKE_CXX_FLAGS="-O2" "$@" >/dev/null
    cmake --build "$BUILD/$name" -j "$jobs" >/dev/null
    cmake --install "$BUILD/$name" >/dev/null
}

export PKG_CONFIG_LIBDIR="$PREFIX/lib/pkgconfig"
export PKG_CONFIG_PATH=""

if ! done_ sdl2; then
    echo "web deps: SDL2"
    cmake_dep sdl2 "$(fetch libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
        -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF
    mark sdl2
fi

if ! done_ brotli; then
    # FreeType needs only the decoder, for WOFF2 fonts. Brotli's CMake installs nothing when it
    # sees Emscripten, so the two archives, the headers and their pkg-config files are put in
    # place here.
    echo "web deps: Brotli"
    src=$(fetch brotli)
    rm -rf "${BUILD:?}/brotli"
    emcmake cmake -S "$src" -B "$BUILD/brotli" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DBROTLI_DISABLE_TESTS=ON -DCMAKE_C_FLAGS="-O2" >/dev/null
    cmake --build "$BUILD/brotli" -j "$jobs" --target brotlidec-static brotlicommon-static >/dev/null
    mkdir -p "$PREFIX/lib/pkgconfig" "$PREFIX/include"
    cp "$BUILD/brotli/libbrotlidec-static.a" "$PREFIX/lib/libbrotlidec.a"
    cp "$BUILD/brotli/libbrotlicommon-static.a" "$PREFIX/lib/libbrotlicommon.a"
    cp -r "$src/c/include/brotli" "$PREFIX/include/"
    for l in common dec; do
        req=""
        [ $l = dec ] && req="Requires.private: libbrotlicommon"
        printf 'prefix=%s\nName: libbrotli%s\nDescription: Brotli %s\nVersion: 1.0.9\n%s\nLibs: -L${prefix}/lib -lbrotli%s\nCflags: -I${prefix}/include\n' \
            "$PREFIX" "$l" "$l" "$req" "$l" >"$PREFIX/lib/pkgconfig/libbrotli$l.pc"
    done
    mark brotli
fi

if ! done_ freetype; then
    echo "web deps: FreeType"
    cmake_dep freetype "$(fetch freetype)" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
        -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_REQUIRE_BROTLI=ON
    mark freetype
fi

if ! done_ harfbuzz; then
    echo "web deps: HarfBuzz"
    cmake_dep harfbuzz "$(fetch harfbuzz)" -DHB_HAVE_FREETYPE=ON -DHB_HAVE_GLIB=OFF \
        -DHB_HAVE_ICU=OFF -DHB_HAVE_GOBJECT=OFF -DHB_BUILD_UTILS=OFF -DHB_BUILD_SUBSET=OFF \
        -DHB_BUILD_TESTS=OFF -DCMAKE_CXX_FLAGS="-O2 -DHB_NO_MT"
    mark harfbuzz
fi

if ! done_ fribidi; then
    # FriBidi's configure script predates WebAssembly hosts; its library is a handful of C files
    # whose Unicode tables come generated in the source, so they are compiled directly.
    echo "web deps: FriBidi"
    src=$(fetch fribidi)
    b=$BUILD/fribidi
    rm -rf "${b:?}" && mkdir -p "$b/obj" "$PREFIX/include/fribidi" "$PREFIX/lib/pkgconfig"
    version=$(sed -n '1s/.*(\([0-9.]*\).*/\1/p' "$src/debian/changelog")
    IFS=. read -r major minor micro <<<"$version"
    sed -e "s/@PACKAGE@/fribidi/; s/@PACKAGE_NAME@/GNU FriBidi/; s/@PACKAGE_BUGREPORT@//" \
        -e "s/@FRIBIDI_VERSION@/$version/; s/@FRIBIDI_MAJOR_VERSION@/$major/" \
        -e "s/@FRIBIDI_MINOR_VERSION@/$minor/; s/@FRIBIDI_MICRO_VERSION@/$micro/" \
        -e "s/@FRIBIDI_INTERFACE_VERSION@/4/g; s/@SIZEOF_INT@/4/; s/@FRIBIDI_MSVC_BUILD_PLACEHOLDER@//" \
        "$src/lib/fribidi-config.h.in" >"$b/fribidi-config.h"
    printf '%s\n' '#define HAVE_STDLIB_H 1' '#define HAVE_STRING_H 1' '#define HAVE_STRINGIZE 1' \
        '#define HAVE_MEMSET 1' '#define HAVE_MEMMOVE 1' '#define STDC_HEADERS 1' \
        '#define SIZEOF_INT 4' >"$b/config.h"
    objs=()
    for c in "$src"/lib/*.c; do
        o="$b/obj/$(basename "$c" .c).o"
        emcc -O2 -w -DHAVE_CONFIG_H -DFRIBIDI_BUILD -I"$b" -I"$src/lib" -c "$c" -o "$o" &
        objs+=("$o")
        # A few at a time, within the job cap.
        while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n; done
    done
    wait
    rm -f "$PREFIX/lib/libfribidi.a"
    emar rcs "$PREFIX/lib/libfribidi.a" "${objs[@]}"
    cp "$src"/lib/fribidi*.h "$b/fribidi-config.h" "$PREFIX/include/fribidi/"
    printf 'prefix=%s\nName: GNU FriBidi\nDescription: Unicode Bidirectional Algorithm Library\nVersion: %s\nLibs: -L${prefix}/lib -lfribidi\nCflags: -I${prefix}/include/fribidi\n' \
        "$PREFIX" "$version" >"$PREFIX/lib/pkgconfig/fribidi.pc"
    mark fribidi
fi
echo "web deps: ready in $PREFIX"
