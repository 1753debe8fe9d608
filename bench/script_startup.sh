#!/usr/bin/env bash
# Start-up of `turnavi-cli script` on an empty file against Debian's lua5.4 and an empty
# C program, best of interleaved runs (bench/script/startup.py says how).
#
#   bench/script_startup.sh [runs]   (default 40)
#
# The CLI is taken from $TURNAVI_CLI, else a Release build in build/release is made (or
# brought up to date), as bench/script_compare.sh does.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-40}
cli=${TURNAVI_CLI:-}
if [ -z "$cli" ]; then
  if [ ! -f build/release/build.ninja ]; then
    cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DTURNAVI_GUI=OFF \
      -DTURNAVI_TESTS=OFF -DTURNAVI_BENCH=ON -DCMAKE_CXX_COMPILER_LAUNCHER=ccache >/dev/null
  fi
  nice cmake --build build/release -j 2 --target turnavi-cli >/dev/null
  cli=build/release/bin/turnavi-cli
fi
lua=${TURNAVI_LUA:-/usr/bin/lua5.4}
[ -x "$lua" ] || { echo "$lua not found (tools/deps.sh installs it)" >&2; exit 2; }
exec /usr/bin/python3 bench/script/startup.py "$cli" "$lua" "$runs"
