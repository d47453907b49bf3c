#!/usr/bin/env bash
# Times brumalo-cli as whole processes: one calc over many project files in
# one process (JSON output), and one process for a single file.
#   bench/cli_batch.sh [COUNT]     (default 10000 files; needs a build in build/)
set -euo pipefail
cd "$(dirname "$0")/.."
count=${1:-10000}
cli=build/bin/brumalo-cli
db=build/bin/brumalorf.mdb
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for ((k = 0; k < count; ++k)); do
  cp docs/examples/office.rcf "$work/p$k.rcf"
done

echo "== $count files, one process, --json"
/usr/bin/time -f "wall %e s, user %U s, sys %S s, max RSS %M KB" \
  "$cli" calc --db "$db" --json "$work"/p*.rcf > "$work/out.json"
echo "lines written: $(wc -l < "$work/out.json")"

echo "== one file, one process (best of 20)"
best=""
TIMEFORMAT=%3R # milliseconds; /usr/bin/time shows only hundredths
for ((k = 0; k < 20; ++k)); do
  t=$( { time "$cli" calc --db "$db" docs/examples/office.rcf > /dev/null; } 2>&1 )
  if [ -z "$best" ] || awk "BEGIN{exit !($t < $best)}"; then best=$t; fi
done
echo "wall ${best} s"
