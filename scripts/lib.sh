# shellcheck shell=bash
# What the scripts share; sourced by them (`source scripts/lib.sh`), never
# run. It moves to the repository's folder, so every path below is relative
# to it, and stops a script at its first failing command.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
BRUMALO_SCRIPT=${BRUMALO_SCRIPT:-${0##*/}}

say() { echo "$BRUMALO_SCRIPT: $*" >&2; }
fail() {
  echo "$BRUMALO_SCRIPT: $*" >&2
  exit 1
}

# as_root COMMAND...: runs COMMAND as root (through sudo unless already root).
as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# ensure_packages PACKAGE...: installs the Debian packages not yet installed;
# when every one is present, it only checks (no `apt-get update`).
ensure_packages() {
  local p missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  ((${#missing[@]})) || return 0
  say "installing ${missing[*]}"
  as_root env DEBIAN_FRONTEND=noninteractive apt-get update -qq >&2
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
    "${missing[@]}" >&2
}

# install_deps: every Debian package Brumalo needs to build, test and run
# on Linux (scripts/install-deps), once per run of a script and its children.
install_deps() {
  [ -z "${BRUMALO_DEPS_DONE:-}" ] || return 0
  ensure_packages \
    cmake ninja-build g++ pkg-config \
    libsqlite3-dev libsqlitecpp-dev \
    nlohmann-json3-dev libcli11-dev \
    libgtest-dev libgmock-dev libbenchmark-dev \
    qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev qt6-translations-l10n \
    fonts-dejavu-core xvfb xauth poppler-utils locales \
    qt6-svg-dev dpkg-dev file desktop-file-utils appstream shared-mime-info man-db \
    clang-14 libclang-rt-14-dev \
    cups cups-client cups-bsd cups-filters \
    libxlsxwriter-dev python3-openpyxl \
    libpugixml-dev libminizip-dev
  # A Russian locale (decimal comma), so the tests can show that number text
  # does not depend on the system's regional settings.
  if ! locale -a 2>/dev/null | grep -qi '^ru_RU\.utf-\?8$'; then
    as_root localedef -i ru_RU -f UTF-8 ru_RU.UTF-8 || say "ru_RU.UTF-8 locale not generated"
  fi
  export BRUMALO_DEPS_DONE=1
}

# ensure_deb_src PACKAGE=VERSION: makes Debian's source packages reachable
# (`apt-get source`) when PACKAGE's is not: a deb-src entry derived from the
# system's own apt sources (the same mirrors and suites), never a host name
# of ours.
ensure_deb_src() {
  if apt-get source --print-uris "$1" >/dev/null 2>&1; then return; fi
  local list=/etc/apt/sources.list.d/brumalo-deb-src.sources
  say "enabling source packages in $list (from the system's entries)"
  local from
  for from in /etc/apt/sources.list.d/*.sources; do
    [ "$from" = "$list" ] && continue
    sed -n '/^Types:.*\bdeb\b/,/^$/p' "$from" | sed 's/^Types:.*/Types: deb-src/'
    echo
  done | as_root tee "$list" >/dev/null
  if [ -f /etc/apt/sources.list ]; then
    grep -E '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' |
      as_root tee /etc/apt/sources.list.d/brumalo-deb-src.list >/dev/null || true
  fi
  as_root apt-get update -qq
}

# xlsxwriter_prefix: prints the folder of libxlsxwriter built as a static
# library from Debian's source of the installed libxlsxwriter-dev, with the
# minizip and MD5 code it carries and its own number conversion (the options
# the Windows build uses), made once into build-deps/. Debian's shared
# library loads OpenSSL's libcrypto and minizip into every process that
# links it, about 5 ms of CPU at each start of brumalo and brumalo-cli,
# for the one Excel export that needs them. Prints nothing when the source
# cannot be had (no network): the build then links Debian's shared library.
xlsxwriter_prefix() {
  local version prefix src log
  version=$(dpkg-query -W -f '${source:Version}' libxlsxwriter-dev)
  prefix=$PWD/build-deps/xlsxwriter-${version//:/_}
  if [ ! -f "$prefix/.done" ]; then
    src=$PWD/build-deps/xlsxwriter-src
    log=$PWD/build-deps/xlsxwriter.log
    rm -rf "$prefix" "$src"
    mkdir -p "$src"
    if ! { ensure_deb_src "libxlsxwriter=$version" &&
      (cd "$src" && apt-get source -qq "libxlsxwriter=$version"); } >"$log" 2>&1; then
      say "no source package of libxlsxwriter $version (see $log): linking Debian's shared library"
      rm -rf "$src"
      return 0
    fi
    say "libxlsxwriter $version from Debian's source, as a static library"
    local dir
    dir=$(find "$src" -maxdepth 1 -type d -name 'libxlsxwriter-*' | head -1)
    cmake -S "$dir" -B "$src/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_POSITION_INDEPENDENT_CODE=ON \
      -DBUILD_SHARED_LIBS=OFF -DUSE_DTOA_LIBRARY=ON -DBUILD_TESTS=OFF \
      -DBUILD_EXAMPLES=OFF >>"$log" 2>&1 &&
      cmake --build "$src/build" >>"$log" 2>&1 &&
      cmake --install "$src/build" >>"$log" 2>&1 ||
      fail "libxlsxwriter did not build from its source (see $log)"
    rm -rf "$src"
    touch "$prefix/.done"
  fi
  echo "$prefix"
}

# configure_linux: configures build/, the static libxlsxwriter in it when
# there is one.
configure_linux() {
  local xlsx
  xlsx=$(xlsxwriter_prefix)
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DBRUMALO_XLSXWRITER_PREFIX="$xlsx" >/dev/null
}

# build_linux: configures and builds build/ (the program folder build/bin),
# once per run of a script and its children.
build_linux() {
  [ -z "${BRUMALO_LINUX_BUILT:-}" ] || return 0
  configure_linux
  cmake --build build
  export BRUMALO_LINUX_BUILT=1
}

# build_linux_tools: the build machine's tools the Windows build runs
# (build/tools: brumalo-mkdb makes the databases, brumalo-mkicons the icon),
# without the rest of the Linux build when that is not made yet.
build_linux_tools() {
  [ -z "${BRUMALO_LINUX_BUILT:-}" ] || return 0
  configure_linux
  cmake --build build --target brumalo-mkdb brumalo-mkicons
}

# The read-only files every installed copy ships in its program folder
# (share/brumalo on Linux, data on Windows), as the checks of the packages
# expect them.
BRUMALO_SHIPPED_FILES=(brumalo.mdb brumalorf.mdb brumaloprnr.mdb brumaloprnr.rpt brumalosum.rpt
  help/index.html)

# check_golden WHAT DB OUTDIR COMMAND...: COMMAND (a brumalo-cli, possibly
# behind a runner) calculates the example project on the reference database
# DB in both unit systems, byte for byte as tests/golden expects; its output
# is kept in OUTDIR/office.<units>.txt.
check_golden() {
  local what=$1 db=$2 out=$3 units
  shift 3
  mkdir -p "$out"
  for units in si us; do
    "$@" calc docs/examples/office.rcf --units "$units" --db "$db" >"$out/office.$units.txt"
    cmp -s "$out/office.$units.txt" "tests/golden/office.$units.txt" || {
      diff -u "tests/golden/office.$units.txt" "$out/office.$units.txt" | head -20 >&2
      fail "$what calculates otherwise than tests/golden/office.$units.txt"
    }
  done
}

# wine_server: the path of Wine's server (waits for, or ends, a prefix's
# programs), which Debian keeps outside PATH.
wine_server() {
  if [ -x /usr/lib/wine/wineserver ]; then
    echo /usr/lib/wine/wineserver
  else
    command -v wineserver || echo true
  fi
}

# print_queue: the CUPS queue with a PDF printer on a file, for the test that
# prints the report as a user's printer would (scripts/print-queue).
print_queue() {
  read -r BRUMALO_PRINT_QUEUE BRUMALO_PRINT_OUTPUT < <(scripts/print-queue)
  export BRUMALO_PRINT_QUEUE BRUMALO_PRINT_OUTPUT
}
