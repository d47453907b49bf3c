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
    libxlsxwriter-dev python3-openpyxl
  # A Russian locale (decimal comma), so the tests can show that number text
  # does not depend on the system's regional settings.
  if ! locale -a 2>/dev/null | grep -qi '^ru_RU\.utf-\?8$'; then
    as_root localedef -i ru_RU -f UTF-8 ru_RU.UTF-8 || say "ru_RU.UTF-8 locale not generated"
  fi
  export BRUMALO_DEPS_DONE=1
}

# build_linux: configures and builds build/ (the program folder build/bin),
# once per run of a script and its children.
build_linux() {
  [ -z "${BRUMALO_LINUX_BUILT:-}" ] || return 0
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build build
  export BRUMALO_LINUX_BUILT=1
}

# build_linux_tools: the build machine's tools the Windows build runs
# (build/tools: brumalo-mkdb makes the databases, brumalo-mkicons the icon),
# without the rest of the Linux build when that is not made yet.
build_linux_tools() {
  [ -z "${BRUMALO_LINUX_BUILT:-}" ] || return 0
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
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
