#!/usr/bin/env bash
# Makes the screenshots of docs/screenshots/ on a virtual 1366 x 768 screen under the
# openbox window manager: every window and dialog of the program (terms, splash, main
# window empty and after a search, progress, sorted result list, a cancelled search, one with no hits, newspapers download,
# tree and article, options, About, a link window, easy-menu mode, a narrow window, a
# second run on the first one's settings with the merged view: restart-merged.png).
# Then the window on two more screens, each shot named after its screen: 1024 x 768 and
# 2048 x 1536 at QT_SCALE_FACTOR=2 (terms-, main- and narrow-1024x768.png and
# -scale2.png). Last, repeated searching and the newspapers' news (history completer,
# saved-searches menu, new hits with the "Yeni" filter, the tray balloon of new
# articles, the tree with the articles new since the last visit, the options'
# newspapers page).
# The search and the newspapers run against the in-process test server (loopback only).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/dev-build.sh turnavi-screenshots turnavi-screenshots-news
export QTWEBENGINE_CHROMIUM_FLAGS="--no-sandbox --disable-gpu"
export QT_QPA_PLATFORM=xcb
xvfb-run -a -s "-screen 0 1366x768x24" tools/with-openbox.sh \
  build/dev/bin/turnavi-screenshots "$PWD/docs/screenshots"
xvfb-run -a -s "-screen 0 1024x768x24" tools/with-openbox.sh \
  build/dev/bin/turnavi-screenshots "$PWD/docs/screenshots" 1024x768
QT_SCALE_FACTOR=2 xvfb-run -a -s "-screen 0 2048x1536x24" tools/with-openbox.sh \
  build/dev/bin/turnavi-screenshots "$PWD/docs/screenshots" scale2
# On a session bus of its own, where dunst shows the desktop's notifications.
xvfb-run -a -s "-screen 0 1366x768x24" dbus-run-session -- tools/with-openbox.sh \
  build/dev/bin/turnavi-screenshots-news "$PWD/docs/screenshots"
