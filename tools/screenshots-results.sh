#!/usr/bin/env bash
# Makes the screenshots of the result list's features in docs/screenshots/ on a virtual
# 1366 x 768 screen with a window manager (openbox): the filter box, the merged view,
# the progress window with the engines' figures and the "Motor durumu" table. The
# searches run against the in-process test server (loopback only).
#   tools/screenshots-results.sh [build folder]   (default build/dev)
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build/dev}
if [ "$dir" = build/dev ]; then tools/dev-build.sh turnavi-screenshots-results; fi
export QTWEBENGINE_CHROMIUM_FLAGS="--no-sandbox --disable-gpu"
export QT_QPA_PLATFORM=xcb
xvfb-run -a -s "-screen 0 1366x768x24" bash -c '
  openbox >/dev/null 2>&1 &
  wm=$!
  sleep 1
  "$0" "$1"
  rc=$?
  kill $wm
  exit $rc' "$dir/bin/turnavi-screenshots-results" "$PWD/docs/screenshots"
