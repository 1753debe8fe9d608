#!/usr/bin/env bash
# Makes the screenshots of docs/screenshots/ on a virtual 1366 x 768 screen: the
# splash, the progress window during a search, the main window after it and in
# easy-menu mode. The search runs against the in-process test server (loopback only).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/dev-build.sh turnavi-screenshots
export QTWEBENGINE_CHROMIUM_FLAGS="--no-sandbox --disable-gpu"
export QT_QPA_PLATFORM=xcb
xvfb-run -a -s "-screen 0 1366x768x24" build/dev/bin/turnavi-screenshots "$PWD/docs/screenshots"
