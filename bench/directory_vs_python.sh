#!/usr/bin/env bash
# Builds the newspapers tree from a generated directory of 20 000 items and compares
# the time with what python3's ElementTree needs merely to parse the same file: first
# whole processes side by side (turnavi-cli directory, printing the tree, against
# /usr/bin/python3 parsing the file; the target is at most half python's time), then
# the model build alone in process.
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
build "$dir" OFF turnavi-cli
if [ "${1:-}" = "--with-widget" ]; then build build/bench-gui ON gazeteler_widget_bench; fi

sample=$(mktemp --suffix=.xml)
config=$(mktemp -d)
trap 'rm -f "$sample"; rm -rf "$config"' EXIT
"$dir/bin/directory_bench" --write-sample "$sample"
echo "sample: $(stat -c %s "$sample") bytes"

# Whole processes, alternating, 21 runs each; the median wall time of each. The CLI
# gets its favourites on the command line and an empty configuration folder.
XDG_CONFIG_HOME="$config" /usr/bin/python3 - "$sample" "$dir/bin/turnavi-cli" <<'PY'
import statistics, subprocess, sys, time
sample, cli = sys.argv[1], sys.argv[2]
commands = {
    "python3 ElementTree parse": ["/usr/bin/python3", "-c",
                                  "import sys, xml.etree.ElementTree as ET; ET.parse(sys.argv[1])", sample],
    "turnavi-cli directory": [cli, "directory", "--favorite-sources", "1|2|3",
                              "--favorite-authors", "y1|y2|y3", sample],
}
times = {name: [] for name in commands}
for _ in range(21):
    for name, argv in commands.items():
        t0 = time.perf_counter()
        subprocess.run(argv, stdout=subprocess.DEVNULL, check=True)
        times[name].append((time.perf_counter() - t0) * 1000)
med = {name: statistics.median(t) for name, t in times.items()}
for name, m in med.items():
    print(f"whole process, {name}: {m:.1f} ms (median of 21, best {min(times[name]):.1f})")
ratio = med["turnavi-cli directory"] / med["python3 ElementTree parse"]
print(f"whole process ratio turnavi-cli / python3: {ratio:.2f} (target <= 0.50)")
PY

# In process: best of several runs each, in milliseconds.
python_ms=$(/usr/bin/python3 - "$sample" <<'PY'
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
/usr/bin/python3 -c "import sys; p, m = float(sys.argv[1]), float(sys.argv[2]); print('model build is %.1fx faster than the parse alone' % (p / m) if m < p else 'model build is SLOWER than the parse alone'); sys.exit(0 if m < p else 1)" "$python_ms" "$model_ms"
# The window's rebuild (worker thread, model swap) against the same build done in
# place, both in wall time: the window's should be no slower.
"$dir/bin/directory_bench" --benchmark_filter='BM_ModelBuild$|BM_WindowBuild' --benchmark_repetitions=5 \
  --benchmark_report_aggregates_only=true --benchmark_format=csv 2>/dev/null |
  awk -F, '/_median/ { gsub(/"/, "", $1); t[$1] = $3 }
    END { m = t["BM_ModelBuild_median"]; w = t["BM_WindowBuild/real_time_median"];
          printf "wall time, model build in place: %.1f ms, window rebuild: %.1f ms (median of 5; window/in place %.2f)\n", m, w, w / m }'
if [ "${1:-}" = "--with-widget" ]; then
  QT_QPA_PLATFORM=offscreen build/bench-gui/bin/gazeteler_widget_bench 2>/dev/null | grep BM_
fi
