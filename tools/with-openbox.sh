#!/usr/bin/env bash
# Runs a command on the current X display ($DISPLAY) under the openbox window manager,
# so that windows get frames and geometry behaves as on a user's desktop:
#   xvfb-run -a tools/with-openbox.sh ctest ...
# Waits for the window manager to be up before the command starts and ends it after.
set -uo pipefail
if [ -z "${DISPLAY:-}" ]; then
  echo "with-openbox.sh: no DISPLAY" >&2
  exit 2
fi
openbox --sm-disable >/dev/null 2>&1 &
wm=$!
for _ in $(seq 1 100); do
  wmctrl -m >/dev/null 2>&1 && break
  sleep 0.05
done
"$@"
rc=$?
kill "$wm" 2>/dev/null
wait "$wm" 2>/dev/null
exit $rc
