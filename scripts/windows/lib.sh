# shellcheck shell=bash
# The Windows build's steps, each once: sourced by scripts/windows/{build,
# package,test} and by the windows stage of scripts/test, never run.
source "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"

# windows_build: cross-builds Brumalo for Windows x86-64 into build-win/:
# brumalo.exe, brumalo-cli.exe and the tests, in the program folder
# build-win/bin with the DLLs and plugins they need beside them. The
# databases, the report template and the help are made by the Linux build's
# tools (build/tools, built first), so they are the same files on both systems. `ctest` in
# build-win runs every test as a Windows program under Wine
# (scripts/windows/wine-run; the GUI tests need a display: xvfb-run).
windows_build() {
  install_deps
  build_linux_tools >/dev/null
  local found deps qt
  found=$(scripts/windows/deps) # (its failure stops the build here)
  { read -r deps && read -r qt; } <<<"$found"
  cmake -S . -B build-win -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
    -DCMAKE_TOOLCHAIN_FILE="$qt/lib/cmake/Qt6/qt.toolchain.cmake" \
    -DQT_CHAINLOAD_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-x86_64.cmake" \
    -DQT_ADDITIONAL_PACKAGES_PREFIX_PATH="$deps" \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$PWD/scripts/windows/wine-run" \
    -DBRUMALO_HOST_TOOLS="$PWD/build/tools" -DBRUMALO_BENCH=OFF >/dev/null
  cmake --build build-win
}

# nsis_lists MANIFEST STAGE OUT: from the install rules' list of installed
# files (cmake --install's manifest, under STAGE), the installer's lists:
# OUT/install.nsh installs each file by name, OUT/uninstall.nsh removes each
# by name and then the folders (the deepest first), so the uninstaller
# removes exactly what was installed and nothing a user put beside it.
nsis_lists() {
  local manifest=$1 stage=$2 out=$3
  # Each file as "folder<TAB>path", the folder "" for the top (the top's
  # files are listed as "./name").
  sed -e "s|^$stage/||" -e 's|^\(\./\)*||' "$manifest" | awk '{ d = $0; sub("/?[^/]*$", "", d); print d "\t" $0 }' |
    LC_ALL=C sort >"$out/files.txt"
  awk -F '\t' -v stage="$stage" '
    function win(p) { gsub("/", "\\", p); return p }
    NR == 1 || $1 != last { print "SetOutPath \"$INSTDIR" ($1 == "" ? "" : "\\" win($1)) "\""; last = $1 }
    { print "File \"" stage "/" $2 "\"" }
    END { print "SetOutPath \"$INSTDIR\"" }' "$out/files.txt" >"$out/install.nsh"
  awk -F '\t' '
    function win(p) { gsub("/", "\\", p); return p }
    { print "Delete \"$INSTDIR\\" win($2) "\"" }
    # Every folder a file is in, and the folders above it.
    { d = $1; while (d != "") { dirs[d] = 1; sub("/?[^/]*$", "", d) } }
    END {
      fflush() # the Delete lines first, then the folders
      for (d in dirs) print "RMDir \"$INSTDIR\\" win(d) "\"" | "LC_ALL=C sort -r"
      close("LC_ALL=C sort -r")
    }' \
    "$out/files.txt" >"$out/uninstall.nsh"
}

# windows_package: the two Windows packages, both made from the installed
# tree (`cmake --install` of build-win into build-win/stage):
#   build-win/dist/brumalo-<version>-win64.zip        portable: unzip anywhere
#       and run; the shipped files sit beside the executables, and in a
#       writable folder the program keeps its writable files there; the
#       marker file "portable" keeps its settings there too, never touching
#       an installed copy's in %APPDATA%;
#   build-win/dist/brumalo-<version>-win64-setup.exe  the installer (NSIS):
#       the installed tree into Program Files, the Start menu, the file
#       types, an uninstaller in "Programs and Features"; what the program
#       writes goes to %APPDATA%.
# Sets WINDOWS_ZIP and WINDOWS_SETUP to their paths.
windows_package() {
  local version stage dist portable size_kb
  version=$(sed -n 's/^project(Brumalo VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
  stage=$PWD/build-win/stage
  dist=$PWD/build-win/dist
  rm -rf "$stage" "$dist" build-win/portable build-win/nsis
  mkdir -p "$dist" build-win/nsis
  cmake --install build-win --prefix "$stage" --strip >/dev/null
  if [ ! -f "$stage/brumalo.exe" ] || [ ! -f "$stage/data/brumalo.mdb" ]; then
    fail "cmake --install put no program into $stage"
  fi

  # The portable folder: the installed tree, the shipped files moved up
  # beside the executables.
  portable=build-win/portable/brumalo-$version
  mkdir -p "$portable"
  cp -r "$stage/." "$portable/"
  cp -r "$portable/data/." "$portable/"
  rm -rf "$portable/data"
  printf '%s\r\n' "Этот файл делает копию Brumalo переносной: её настройки и данные" \
    "хранятся в этой папке, а не в папке пользователя (%APPDATA%)." >"$portable/portable"
  WINDOWS_ZIP=$dist/brumalo-$version-win64.zip
  (cd build-win/portable && cmake -E tar cf "$WINDOWS_ZIP" --format=zip "brumalo-$version")

  nsis_lists build-win/install_manifest.txt "$stage" build-win/nsis
  size_kb=$(du -sk "$stage" | cut -f1)
  WINDOWS_SETUP=$dist/brumalo-$version-win64-setup.exe
  makensis -V2 -DVERSION="$version" -DLISTS="$PWD/build-win/nsis" \
    -DICON="$PWD/build-win/icons/brumalo.ico" -DOUTFILE="$WINDOWS_SETUP" \
    -DSIZE_KB="$size_kb" packaging/windows/brumalo.nsi
  export WINDOWS_ZIP WINDOWS_SETUP
}

# windows_test SETUP: every test as a Windows program under Wine (Debian's
# wine64), in one virtual display: every test of build-win (CTest runs each
# through scripts/windows/wine-run; the GUI tests with Windows' own platform
# plugin); brumalo-cli.exe on the example project, the same bytes as on
# Linux; the installer SETUP: install, calculate, start, uninstall
# (scripts/windows/check-installer).
windows_test() {
  local setup=$1
  export WINEPREFIX=$PWD/build-win/wine
  scripts/windows/wine-run cmd /c exit >/dev/null 2>&1 || true # the prefix, made once
  "$(wine_server)" -w 2>/dev/null || true # and set up in full before the tests
  # The print-queue test prints through CUPS, which a Windows program does
  # not reach: it is for the Linux build.
  unset BRUMALO_PRINT_QUEUE BRUMALO_PRINT_OUTPUT
  # The display has no window manager: a window asked to be maximised is
  # marked so, but nothing makes it larger (the tests that measure it know).
  export BRUMALO_NO_WINDOW_MANAGER=1
  xvfb-run -a -s "-screen 0 1920x1200x24" \
    bash -c 'source scripts/windows/lib.sh && windows_test_in_display "$1"' windows-test "$setup"
}

# windows_test_in_display SETUP: windows_test's part inside the display.
windows_test_in_display() {
  local setup=$1 hold
  # One Windows program kept running for the whole suite: the first program
  # of a session starts Wine's desktop and services, which inherit its
  # output and outlive it, so CTest would wait for them until the last test
  # ended (one test was seen to take the whole run, the others in one slot).
  # It waits for a key on a pipe that never gets one, and ends with Wine
  # itself (wineserver -k) at the end: programs of the session may still hold
  # the pipe open, so its closing alone does not end it.
  hold=$(mktemp -d)
  mkfifo "$hold/key"
  scripts/windows/wine-run cmd /c pause <"$hold/key" >/dev/null 2>&1 &
  exec 3>"$hold/key"
  # shellcheck disable=SC2064
  trap "exec 3>&-; $(wine_server) -k 2>/dev/null || true; wait; rm -rf '$hold'" EXIT
  scripts/windows/wine-run cmd /c exit >/dev/null 2>&1 || true
  rm -f build-win/tests/gui/*_test.txt
  if ! (cd build-win && ctest --output-on-failure -j "$(nproc)"); then
    local name report
    while IFS=: read -r _ name; do
      report=build-win/tests/gui/$name.txt
      if [ -f "$report" ]; then echo "--- $report"; cat "$report"; fi
    done <build-win/Testing/Temporary/LastTestsFailed.log
    exit 1
  fi
  check_golden "brumalo-cli.exe" build-win/bin/brumalorf.mdb build-win/cli \
    scripts/windows/wine-run build-win/bin/brumalo-cli.exe
  scripts/windows/check-installer "$setup"
}
