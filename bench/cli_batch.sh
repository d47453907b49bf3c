#!/usr/bin/env bash
# Times brumalo-cli as whole processes: one calc over many project files in
# one process (JSON output), and one process for a single file.
#   bench/cli_batch.sh [COUNT [CLI...]]
# COUNT files (default 2000), each build given (default build/bin/brumalo-cli;
# several builds are timed in turns, under the same load). For the batch it
# prints the CPU time of the process (user + system, all threads; the median
# and the best of 5 runs) and that time a file; beside it the floor measured
# in the same run: the CPU time of a process that only starts and stops
# (`brumalo-cli --version`). Then the wall time of one file in one process.
set -euo pipefail
cd "$(dirname "$0")/.."
count=${1:-2000}
shift || true
clis=("$@")
if ((${#clis[@]} == 0)); then
  clis=(build/bin/brumalo-cli)
fi
db=build/bin/brumalorf.mdb
runs=5
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for ((k = 0; k < count; ++k)); do
  cp docs/examples/office.rcf "$work/p$k.rcf"
done

# The CPU time (ms, user + system, all threads) of one run of the command
# given, its output in $work/out.json: by perf's task clock where perf can
# count, otherwise by the shell's times (the kernel's accounting, coarser).
if perf stat -x, -e task-clock true > /dev/null 2>&1; then
  cpu_ms() {
    perf stat -x, -e task-clock -o "$work/perf.txt" "$@" > "$work/out.json"
    awk -F, '$3 == "task-clock" { printf "%.2f", $1 }' "$work/perf.txt"
  }
else
  cpu_ms() {
    local t
    t=$( ( "$@" > "$work/out.json"; times ) | tail -n 1 )
    # "0m0.031s 0m0.012s": the children's user and system time.
    awk -v t="$t" 'BEGIN {
      split(t, f, " "); total = 0
      for (i = 1; i <= 2; ++i) { split(f[i], p, "m"); sub("s", "", p[2]); total += p[1] * 60 + p[2] }
      printf "%.1f", total * 1000 }'
  }
fi
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
best() { sort -n | head -n 1; }

declare -A batch start
for ((r = 0; r < runs; ++r)); do
  for cli in "${clis[@]}"; do
    start[$cli]+="$(cpu_ms "$cli" --version) "
    batch[$cli]+="$(cpu_ms "$cli" calc --db "$db" --json "$work"/p*.rcf) "
  done
done
echo "== $count files, one process, --json: CPU time (user + system), median and best of $runs"
for cli in "${clis[@]}"; do
  m=$(tr ' ' '\n' <<< "${batch[$cli]}" | grep . | median)
  b=$(tr ' ' '\n' <<< "${batch[$cli]}" | grep . | best)
  s=$(tr ' ' '\n' <<< "${start[$cli]}" | grep . | median)
  awk -v c="$cli" -v m="$m" -v b="$b" -v s="$s" -v n="$count" 'BEGIN {
    printf "%s: %.1f ms (best %.1f ms), %.1f µs a file (best %.1f); floor, the process alone (--version): %.1f ms\n",
      c, m, b, m * 1000 / n, b * 1000 / n, s }'
done
echo "lines written: $(wc -l < "$work/out.json")"

echo "== one file, one process (best of 20)"
TIMEFORMAT=%3R # milliseconds; /usr/bin/time shows only hundredths
for cli in "${clis[@]}"; do
  best=""
  for ((k = 0; k < 20; ++k)); do
    t=$( { time "$cli" calc --db "$db" docs/examples/office.rcf > /dev/null; } 2>&1 )
    if [ -z "$best" ] || awk "BEGIN{exit !($t < $best)}"; then best=$t; fi
  done
  echo "$cli: wall ${best} s"
done
