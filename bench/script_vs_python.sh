#!/usr/bin/env bash
# Runs the same workloads through our script engine (`turnavi-cli script`) and through
# Debian's python3 (/usr/bin/python3, by its system path: a version manager's shim
# first on PATH would add its own start-up), with the same iteration counts, and prints the CPU seconds of
# each and the ratio. Both must print the same result line, which is checked too.
#
#   bench/script_vs_python.sh [runs]      (default 3 runs each; the best run counts)
#
# The CLI is taken from $TURNAVI_CLI, else a Release build in build/bench is made (or
# brought up to date) under the shared build lock. CPU time (user + system) is
# compared rather than wall time, so other work on the machine disturbs the figures
# less. Exit status 1 when a workload fails or the two outputs differ.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-3}
workloads=(arith strings calls dict sort scan)
dir=bench/script/workloads

cli=${TURNAVI_CLI:-}
if [ -z "$cli" ]; then
  exec 9>/tmp/turnavi-build.lock
  flock 9
  if [ ! -f build/bench/build.ninja ]; then
    cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DTURNAVI_GUI=OFF \
      -DTURNAVI_TESTS=OFF -DTURNAVI_BENCH=ON >/dev/null
  fi
  cmake --build build/bench -j 2 --target turnavi-cli >/dev/null
  flock -u 9
  cli=build/bench/bin/turnavi-cli
fi
python=${TURNAVI_PYTHON:-/usr/bin/python3}
[ -x "$python" ] || { echo "$python not found" >&2; exit 2; }

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# best_cpu OUTFILE CMD...: runs CMD $runs times, keeps its stdout of the last run in
# OUTFILE and prints the smallest user+system CPU time in seconds ("FAIL" on error).
best_cpu() {
  local out=$1
  shift
  local best="" t
  for ((r = 0; r < runs; r++)); do
    if ! /usr/bin/time -f "%U %S" -o "$tmp/time" "$@" >"$out" 2>"$tmp/err"; then
      echo FAIL
      return
    fi
    t=$(awk '{ printf "%.2f", $1 + $2 }' "$tmp/time")
    if [ -z "$best" ] || awk -v a="$t" -v b="$best" 'BEGIN { exit !(a < b) }'; then best=$t; fi
  done
  echo "$best"
}

status=0
printf "%-10s %10s %10s %12s  %s\n" workload "ours (s)" "python (s)" "python/ours" check
for w in "${workloads[@]}"; do
  ours=$(best_cpu "$tmp/ours.out" "$cli" script "$dir/$w.vbs")
  if [ "$ours" = FAIL ]; then
    printf "%-10s %10s %10s %12s  %s\n" "$w" FAIL - - "$(head -c 200 "$tmp/err")"
    status=1
    continue
  fi
  py=$(best_cpu "$tmp/py.out" "$python" "$dir/$w.py")
  check=same
  if ! cmp -s "$tmp/ours.out" "$tmp/py.out"; then
    check="DIFFERENT: ours '$(head -c 80 "$tmp/ours.out")' python '$(head -c 80 "$tmp/py.out")'"
    status=1
  fi
  # Times below the timer's 10 ms resolution count as 10 ms.
  ratio=$(awk -v o="$ours" -v p="$py" 'BEGIN { if (o < 0.01) o = 0.01; printf "%.2f", p / o }')
  printf "%-10s %10s %10s %12s  %s\n" "$w" "$ours" "$py" "$ratio" "$check"
done
echo "python/ours above 1 means our engine used less CPU than CPython."
exit $status
