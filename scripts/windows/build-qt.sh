#!/usr/bin/env bash
# Builds the archive qt6-mingw64.tar.xz of this folder: Qt 6.4.2 (qtbase: Core, Gui, Widgets,
# PrintSupport, Test; platform plugins windows, offscreen, minimal, direct2d; styles; image formats)
# for Windows x86-64, from Debian 12's qt6-base source package, compiled by Debian's MinGW-w64
# (POSIX threads), shared libraries, Release. About 20–30 minutes on 2 cores.
# Usage: scripts/windows/build-qt.sh OUTDIR      (writes OUTDIR/qt6-mingw64.tar.xz and its .sha256)
# Debian's source leaves out the Wintab header, so tablet events are off (drawing tablets only).
out=$(readlink -f "${1:?usage: build-qt.sh OUTDIR}")
source "$(dirname "$0")/../lib.sh"
here=$PWD/cmake # the MinGW toolchain file
work=${WORK:-$(mktemp -d)}
prefix=$work/qt6-mingw64
mkdir -p "$work" "$out"
ensure_packages g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix \
  qt6-base-dev qt6-base-dev-tools cmake ninja-build dpkg-dev xz-utils >/dev/null
cd "$work"
if [[ ! -d qtbase-everywhere-src-6.4.2 ]]; then
  # needs a deb-src entry: derive one from the system's own apt sources, then `apt-get update`
  [[ -f qt6-base_6.4.2+dfsg.orig.tar.xz ]] || apt-get source --download-only qt6-base=6.4.2+dfsg-10
  tar xf qt6-base_6.4.2+dfsg.orig.tar.xz
fi
mkdir -p build && cd build
cmake ../qtbase-everywhere-src-6.4.2 -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$here/mingw-w64-x86_64.cmake" \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON \
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
  -DINPUT_opengl=no -DFEATURE_dbus=OFF -DFEATURE_sql=OFF -DFEATURE_network=OFF \
  -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF -DFEATURE_opengl=OFF -DFEATURE_vulkan=OFF \
  -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_harfbuzz=OFF \
  -DFEATURE_system_freetype=OFF -DFEATURE_system_libpng=OFF -DFEATURE_system_jpeg=OFF \
  -DFEATURE_system_doubleconversion=OFF -DFEATURE_system_md4c=OFF \
  -DFEATURE_icu=OFF -DFEATURE_pkg_config=OFF -DFEATURE_tabletevent=OFF > "$work/configure.log" 2>&1
ninja -j"$(nproc)" > "$work/build.log" 2>&1
rm -rf "$prefix"; ninja install > "$work/install.log" 2>&1
# Make the tree relocatable: the toolchain travels inside it, build folders are not named.
cp "$here/mingw-w64-x86_64.cmake" "$prefix/lib/cmake/mingw-w64-x86_64.cmake"
sed -i "s|set(__qt_initially_configured_toolchain_file \".*\")|set(__qt_initially_configured_toolchain_file \"\${CMAKE_CURRENT_LIST_DIR}/../mingw-w64-x86_64.cmake\")|" \
  "$prefix/lib/cmake/Qt6/qt.toolchain.cmake"
grep -rIl "$work" "$prefix" | xargs -r sed -i -e "s|$work/qt6-mingw64|/opt/qt6-mingw64|g" \
  -e "s|$work/qtbase-everywhere-src-6.4.2|/usr/src/qtbase-everywhere-src-6.4.2|g" -e "s|$work/build|/usr/src/qtbase-build|g"
for f in "$prefix"/bin/*.dll "$prefix"/plugins/*/*.dll; do x86_64-w64-mingw32-strip --strip-debug "$f"; done
tar -C "$work" --sort=name --owner=0 --group=0 --numeric-owner --mtime='2026-12-13 00:00Z' \
  -cJf "$out/qt6-mingw64.tar.xz" qt6-mingw64
(cd "$out" && sha256sum qt6-mingw64.tar.xz > qt6-mingw64.tar.xz.sha256)
ls -la "$out"
