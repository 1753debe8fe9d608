#!/usr/bin/env bash
# Checks the search engines against the services themselves: one query per engine of
# the engine pack and of the user's engine folder, one line per engine (kind, name,
# ok / blocked / no hits / error, hits, milliseconds, the engine's status text).
# Needs internet. Never run by ./test.sh: the services change their pages and bot
# walls, and the tests must not depend on them (the tests run the same command against
# the test server's sample pages).
#
#   tools/live-check.sh [check-engines options]      e.g. --query ankara --engines bing
#
# Uses turnavi-cli from $TURNAVI_CLI, else the Release build, else the test build, else
# the one on PATH. Exit status: that of turnavi-cli check-engines (0 all ok, 1 some
# engine not ok, 2 bad usage).
#
# The check is a list of sections, each a turnavi-cli command printing a header and
# lines of its own kind (first column); a further section (for instance one line per
# feed of a feed list: ok / failed / items) is one more run_section call at the end,
# and its lines join the same report.
set -uo pipefail
cd "$(dirname "$0")/.."

cli="${TURNAVI_CLI:-}"
if [ -z "$cli" ]; then
  for candidate in build/release/bin/turnavi-cli build/test/bin/turnavi-cli "$(command -v turnavi-cli || true)"; do
    if [ -n "$candidate" ] && [ -x "$candidate" ]; then
      cli="$candidate"
      break
    fi
  done
fi
if [ -z "$cli" ]; then
  echo "live-check: turnavi-cli not found; build it (./run.sh builds build/release) or set TURNAVI_CLI" >&2
  exit 2
fi

status=0
header_done=0
# Runs one section (a turnavi-cli command and its arguments) and adds its lines to the
# report; its header line is printed only for the first section.
run_section() {
  local output rc
  output="$("$cli" "$@")"
  rc=$?
  if [ $header_done -eq 0 ]; then
    printf '%s\n' "$output"
    header_done=1
  else
    printf '%s\n' "$output" | tail -n +2
  fi
  if [ $rc -gt $status ]; then status=$rc; fi
}

run_section check-engines "$@"
exit $status
