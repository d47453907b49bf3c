#!/usr/bin/env bash
# Times the desktop program's start as whole processes: from starting
# build/bin/brumalo to its main window painted for the first time, with stored
# settings (the database "Российская Федерация", international units), so no
# first-run dialog; and, in turns with it, the start of a bare Qt window with
# a menu bar, a toolbar, a status bar and a Cyrillic label
# (build/bench/brumalo_bare_window), which the program's start is given as a
# ratio to: absolute times differ between machines and with their load, the
# ratio far less.
#   bench/startup.sh [RUNS]     (default 20; needs a build in build/ and Xvfb)
#   BRUMALO=build/bin/other bench/startup.sh   times another build of the
#   program placed in build/bin (to compare two versions)
#
# One Xvfb server and, when dbus-run-session is installed, one session bus
# serve every run, as on a desktop (without a session bus, the library of
# the bus forks dbus-launch at every start to look for one). Each run sets BRUMALO_EXIT_WHEN_SHOWN=1:
# with it the program ends as soon as the main window has been painted, and
# writes no settings. The profile (settings, data and runtime folders) is a
# temporary folder made once for all runs; the user's own settings are
# neither read nor changed. One run before the timed ones fills the file cache.
# Prints the median, minimum and maximum wall time in milliseconds of each,
# the ratio of the medians, the program's peak resident memory
# (/usr/bin/time %M) and the load average of the machine; with perf installed
# also the median CPU time of a run of each and their ratio (user and
# system, every thread), which a busy machine disturbs far less than the
# wall time.
set -euo pipefail
self="$(cd "$(dirname "$0")" && pwd)/$(basename "$0")"
cd "$(dirname "$self")/.."
if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ] && command -v dbus-run-session >/dev/null; then
  exec dbus-run-session -- "$self" "$@" 2> >(grep -v "Failed to set fd limit" >&2)
fi
runs=${1:-20}
prog=${BRUMALO:-build/bin/brumalo}
bare=build/bench/brumalo_bare_window
[ -x "$prog" ] || { echo "no $prog: build first" >&2; exit 1; }
[ -x "$bare" ] || { echo "no $bare: build first" >&2; exit 1; }

profile=$(mktemp -d)
xvfb_pid=""
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$profile"
}
trap cleanup EXIT

mkdir -p "$profile/config/brumalo" "$profile/data" "$profile/runtime"
chmod 700 "$profile/runtime"
printf '[Startup]\nDatabasefile=brumalorf.mdb\nUnits=0\n' > "$profile/config/brumalo/Brumalo 2.0r.ini"
export XDG_CONFIG_HOME="$profile/config" XDG_DATA_HOME="$profile/data"
export XDG_RUNTIME_DIR="$profile/runtime"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY

# Xvfb writes its display number to the descriptor once it accepts clients.
exec 3<> <(:)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
read -r -t 10 display <&3 || { echo "Xvfb did not start" >&2; exit 1; }
exec 3>&-
export DISPLAY=":$display"

cpu=()
if command -v perf >/dev/null && perf stat -e task-clock true >/dev/null 2>&1; then
  cpu=(perf stat -x, -e task-clock -o "$profile/cpu")
fi

# The wall time is taken around the program alone: perf, /usr/bin/time and
# timeout each cost a process start of their own (20 to 70 ms on this
# machine), which would be counted as the program's. The memory and the CPU
# time are taken in runs of their own, through those tools.
fail() {
  echo "run failed:" >&2
  cat "$profile/stderr" >&2
  exit 1
}
wall_once() { # PROGRAM; prints microseconds
  local start end pid dog
  start=$EPOCHREALTIME
  BRUMALO_EXIT_WHEN_SHOWN=1 "$1" >/dev/null 2>"$profile/stderr" &
  pid=$!
  (sleep 30 && kill "$pid" 2>/dev/null) &
  dog=$!
  wait "$pid" || fail
  end=$EPOCHREALTIME
  kill "$dog" 2>/dev/null || true
  wait "$dog" 2>/dev/null || true
  echo $((${end/./} - ${start/./}))
}
rss_once() { # prints peak KB
  BRUMALO_EXIT_WHEN_SHOWN=1 /usr/bin/time -f %M -o "$profile/rss" timeout 30 "$prog" \
    >/dev/null 2>"$profile/stderr" || fail
  tail -n 1 "$profile/rss"
}
cpu_once() { # PROGRAM; prints milliseconds
  BRUMALO_EXIT_WHEN_SHOWN=1 "${cpu[@]}" timeout 30 "$1" >/dev/null 2>"$profile/stderr" || fail
  awk -F, '/task-clock/ {print $1}' "$profile/cpu"
}

# The median, minimum and maximum of a file of numbers, one a line.
stats() {
  sort -n "$1" | awk '
    { v[NR] = $1 }
    END { printf "%s %s %s\n", (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2, v[1], v[NR] }'
}

# The two in turns, so that both see the same load.
wall_once "$prog" >/dev/null # warm-up
wall_once "$bare" >/dev/null
for ((k = 0; k < runs; ++k)); do
  wall_once "$prog" >>"$profile/wall"
  wall_once "$bare" >>"$profile/bare-wall"
done
rss_once >"$profile/rss-runs"
read -r wall wall_min wall_max < <(stats "$profile/wall")
read -r bwall bwall_min bwall_max < <(stats "$profile/bare-wall")
read -r rss < "$profile/rss-runs"
awk -v n="$runs" -v m="$wall" -v lo="$wall_min" -v hi="$wall_max" -v rss="$rss" \
    -v bm="$bwall" -v blo="$bwall_min" -v bhi="$bwall_max" 'BEGIN {
  printf "start to first paint, %d runs: median %.1f ms, min %.1f ms, max %.1f ms; peak RSS %d KB\n",
         n, m / 1000, lo / 1000, hi / 1000, rss
  printf "bare window, same runs: median %.1f ms, min %.1f ms, max %.1f ms\n",
         bm / 1000, blo / 1000, bhi / 1000
  printf "wall ratio to the bare window (medians): %.2f\n", m / bm }'
if [ ${#cpu[@]} -gt 0 ]; then
  for ((k = 0; k < runs; ++k)); do
    cpu_once "$prog" >>"$profile/cpu-runs"
    cpu_once "$bare" >>"$profile/bare-cpu-runs"
  done
  read -r c c_min _ < <(stats "$profile/cpu-runs")
  read -r bc bc_min _ < <(stats "$profile/bare-cpu-runs")
  echo "CPU time a run: median $c ms, min $c_min ms; bare window: median $bc ms, min $bc_min ms"
  awk -v c="$c" -v bc="$bc" 'BEGIN { printf "CPU ratio to the bare window (medians): %.2f\n", c / bc }'
fi
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg); session bus: $([ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] && echo yes || echo no)"
