#!/usr/bin/env bash
# Runs the same workloads (bench/script/workloads: NAME.vbs, NAME.py, NAME.lua) through
# our script engine (`turnavi-cli script`), Debian's python3 and Debian's lua5.4, called
# by their system paths (a version manager's shim first on PATH would add its own
# start-up and run an unoptimised build), and prints per workload the CPU time and the
# whole-process time of each with start-up subtracted, and our time as a ratio to
# CPython's and to Lua's. The three must print the same result line, which is checked.
#
#   bench/script_compare.sh [runs] [workload...]   (default 5 runs each; the best counts)
#
# The CLI is taken from $TURNAVI_CLI, else a Release build in build/release is made (or
# brought up to date). Exit status 1 when a workload fails or the outputs differ.
# bench/script/compare.py does the measuring; its header says how.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-5}
shift || true

source bench/script/release_cli.sh
python=${TURNAVI_PYTHON:-/usr/bin/python3}
lua=${TURNAVI_LUA:-/usr/bin/lua5.4}
for p in "$python" "$lua"; do
  [ -x "$p" ] || { echo "$p not found (tools/deps.sh installs it)" >&2; exit 2; }
done
exec "$python" bench/script/compare.py "$cli" "$python" "$lua" bench/script/workloads "$runs" "$@"
