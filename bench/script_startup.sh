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
source bench/script/release_cli.sh
lua=${TURNAVI_LUA:-/usr/bin/lua5.4}
[ -x "$lua" ] || { echo "$lua not found (tools/deps.sh installs it)" >&2; exit 2; }
exec /usr/bin/python3 bench/script/startup.py "$cli" "$lua" "$runs"
