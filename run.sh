#!/usr/bin/env bash
# Installs what is missing, builds a Release build into build/release and starts
# the program. "./run.sh development" also starts the local test server and runs
# the program in development mode against it.
set -euo pipefail
cd "$(dirname "$0")"
source tools/deps.sh
turnavi_install_packages "${TURNAVI_RUNTIME_PACKAGES[@]}"

cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DTURNAVI_TESTS=OFF >/dev/null
cmake --build build/release

bin=build/release/bin
if [ "${1:-}" = "development" ]; then
  server_pid=""
  if [ -x "$bin/turnavi-devserver" ]; then
    "$bin/turnavi-devserver" --port 8080 &
    server_pid=$!
    trap '[ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null || true' EXIT
    # The engines' hosts are reached through the test server, for this program only.
    export http_proxy=http://127.0.0.1:8080 no_proxy=localhost,127.0.0.1
  fi
  "$bin/turnavi" development
else
  exec "$bin/turnavi" "$@"
fi
