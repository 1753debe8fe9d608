#!/usr/bin/env bash
# Start-up time of the program, measured from outside the process: from exec to the
# main window mapped and viewable under a window manager (openbox), in development
# mode with a stored user id (no terms dialog, no splash wait). Runs the program
# several times on a virtual X server, watches for the main window with xwininfo and
# prints each time and the median. Release build. Target: 300 ms or less.
#   bench/startup.sh [runs] [program]   (default 7 runs of build/release's turnavi,
#                                        built first when no program is given)
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -z "${TURNAVI_BENCH_IN_X:-}" ]; then
  if [ -z "${2:-}" ]; then
    exec 9>/tmp/turnavi-build.lock
    flock 9
    if [ ! -f build/release/build.ninja ]; then
      cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DTURNAVI_BENCH=ON >/dev/null
    fi
    cmake --build build/release -j 2 --target turnavi >/dev/null
    flock -u 9
  fi
  export TURNAVI_BENCH_IN_X=1
  exec xvfb-run -a -s "-screen 0 1366x768x24 -noreset" tools/with-openbox.sh "$0" "$@"
fi

runs=${1:-7}
program=${2:-build/release/bin/turnavi}
export QTWEBENGINE_CHROMIUM_FLAGS="--no-sandbox --disable-gpu"
export QT_QPA_PLATFORM=xcb
# A settings folder of its own, with a stored user id.
config=$(mktemp -d)
trap 'rm -rf "$config"' EXIT
mkdir -p "$config/Turnavi"
printf '[User]\nUserid=20261213101500042\n' >"$config/Turnavi/Turnavi.conf"
export XDG_CONFIG_HOME="$config"

# The main window's caption before any page status: "   Turnavi   " + the site host.
caption="   Turnavi   www.turnavi.com.tr"
times=()
for i in $(seq 1 "$runs"); do
  start=$(date +%s%N)
  "$program" development >"$config/run$i.log" 2>&1 &
  pid=$!
  shown=""
  while [ -z "$shown" ]; do
    if xwininfo -name "$caption" 2>/dev/null | grep -q "Map State: IsViewable"; then
      shown=$(date +%s%N)
    elif ! kill -0 "$pid" 2>/dev/null; then
      echo "run $i: the program ended before its window appeared:" >&2
      tail -5 "$config/run$i.log" >&2
      exit 1
    else
      sleep 0.005
    fi
  done
  ms=$(( (shown - start) / 1000000 ))
  times+=("$ms")
  echo "run $i: ${ms} ms"
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  # Give the web engine's helper processes time to go with their parent.
  sleep 1
done
median=$(printf '%s\n' "${times[@]}" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}')
echo "median: ${median} ms (target: 300 ms or less)"
