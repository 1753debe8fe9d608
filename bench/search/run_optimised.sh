#!/usr/bin/env bash
# Builds the meta-search benchmarks optimised in build/bench (under the shared build
# lock) and runs them; arguments go to the benchmark (e.g. --benchmark_filter=DataReady).
#   bench/search/run_optimised.sh [benchmark options]
set -euo pipefail
cd "$(dirname "$0")/../.."
dir=build/bench
(
  flock 9
  if [ ! -f "$dir/build.ninja" ]; then
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTURNAVI_TESTS=OFF -DTURNAVI_BENCH=ON >/dev/null
  fi
  cmake --build "$dir" -j 2 --target search_bench >/dev/null
) 9>/tmp/turnavi-build.lock
exec "$dir/bin/search_bench" "$@"
