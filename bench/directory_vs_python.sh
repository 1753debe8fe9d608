#!/usr/bin/env bash
# Builds the newspapers tree from a generated directory of 20 000 items and compares
# the time with what python3's ElementTree needs merely to parse the same file.
# Builds the benchmarks optimised (under the shared build lock): the model build in
# build/bench, the widget fill (--with-widget) in build/bench-gui.
#   bench/directory_vs_python.sh [--with-widget]
set -euo pipefail
cd "$(dirname "$0")/.."
dir=build/bench
build() {  # build <dir> <gui ON|OFF> <target>
  (
    flock 9
    if [ ! -f "$1/build.ninja" ]; then
      cmake -S . -B "$1" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTURNAVI_TESTS=OFF -DTURNAVI_BENCH=ON \
        -DTURNAVI_GUI="$2" >/dev/null
    fi
    cmake --build "$1" -j 2 --target "$3" >/dev/null
  ) 9>/tmp/turnavi-build.lock
}
build "$dir" OFF directory_bench
if [ "${1:-}" = "--with-widget" ]; then build build/bench-gui ON gazeteler_widget_bench; fi

sample=$(mktemp --suffix=.xml)
trap 'rm -f "$sample"' EXIT
"$dir/bin/directory_bench" --write-sample "$sample"
echo "sample: $(stat -c %s "$sample") bytes"

# Best of several runs each, in milliseconds.
python_ms=$(python3 - "$sample" <<'PY'
import sys, time, xml.etree.ElementTree as ET
best = min((lambda t0: (ET.parse(sys.argv[1]), time.perf_counter() - t0)[1])(time.perf_counter()) for _ in range(15))
print(f"{best * 1000:.2f}")
PY
)
model_ms=$("$dir/bin/directory_bench" --benchmark_filter='BM_ModelBuild$' --benchmark_repetitions=5 \
  --benchmark_report_aggregates_only=true --benchmark_format=csv 2>/dev/null |
  awk -F, '/BM_ModelBuild_min|BM_ModelBuild_median/ { if ($1 ~ /median/) print $4 }')
# CPU time of the median repetition is in column 4 (ms).
echo "python3 ElementTree parse: ${python_ms} ms (best of 15)"
echo "model build (parse, index, tree): ${model_ms} ms (median of 5)"
python3 -c "import sys; p, m = float(sys.argv[1]), float(sys.argv[2]); print('model build is %.1fx faster than the parse alone' % (p / m) if m < p else 'model build is SLOWER than the parse alone'); sys.exit(0 if m < p else 1)" "$python_ms" "$model_ms"
if [ "${1:-}" = "--with-widget" ]; then
  QT_QPA_PLATFORM=offscreen build/bench-gui/bin/gazeteler_widget_bench 2>/dev/null | grep BM_
fi
