#!/usr/bin/env bash
# Builds the program-writing fuzzer in the sanitizer build (build/test, as ./test.sh
# configures it) and runs it at the lowest priority.
#
#   fuzz/run-programs.sh [seconds] [first-seed]     (default: 3600 s, a seed from the clock)
#
# Findings go to build/test/fuzz-findings/ (see fuzz/README.md). Exit status 1 when the
# run found anything.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-3600}
seed=${2:-}
exec 9>/tmp/turnavi-build.lock
flock 9
if [ ! -f build/test/build.ninja ]; then
  cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" -DTURNAVI_SANITIZE=ON -DTURNAVI_TESTS=ON >/dev/null
fi
cmake --build build/test -j 2 --target script_program_fuzzer >/dev/null
flock -u 9
mkdir -p build/test/fuzz-findings
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
args=(--seconds "$seconds" --out build/test/fuzz-findings)
if [ -n "$seed" ]; then args+=(--seed "$seed"); fi
exec nice -n 19 build/test/bin/script_program_fuzzer "${args[@]}"
