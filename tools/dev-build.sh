#!/usr/bin/env bash
# Builds targets in a shared build folder, one build at a time (several people may
# work in this checkout at once). Usage:
#   tools/dev-build.sh [--asan] [target...]
# Without --asan: build/dev (Debug, tests and benchmarks on). With --asan: build/test,
# the configuration ./test.sh uses. No target builds everything.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=build/dev
args=(-DCMAKE_BUILD_TYPE=Debug -DTURNAVI_TESTS=ON -DTURNAVI_BENCH=ON)
if [ "${1:-}" = "--asan" ]; then
  shift
  dir=build/test
  args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g" -DTURNAVI_SANITIZE=ON -DTURNAVI_TESTS=ON)
fi
exec 9>/tmp/turnavi-build.lock
flock 9
if [ ! -f "$dir/build.ninja" ]; then
  cmake -S . -B "$dir" -G Ninja "${args[@]}" >/dev/null
fi
targets=()
for t in "$@"; do targets+=(--target "$t"); done
cmake --build "$dir" -j 2 "${targets[@]}"
