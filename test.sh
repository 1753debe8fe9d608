#!/usr/bin/env bash
# Installs what is missing (test tools included), builds into build/test with
# AddressSanitizer and UndefinedBehaviorSanitizer, and runs every test under a
# virtual X server. Exits non-zero when anything fails.
set -euo pipefail
cd "$(dirname "$0")"
source tools/deps.sh
turnavi_install_packages "${TURNAVI_RUNTIME_PACKAGES[@]}" "${TURNAVI_TEST_PACKAGES[@]}"

# The same lock as tools/dev-build.sh, so a build in progress in this checkout is waited for.
exec 9>/tmp/turnavi-build.lock
flock 9
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" -DTURNAVI_SANITIZE=ON -DTURNAVI_TESTS=ON >/dev/null
cmake --build build/test -j "$(nproc)"
flock -u 9

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=0"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export QTWEBENGINE_CHROMIUM_FLAGS="--no-sandbox --disable-gpu"
export QTEST_FUNCTION_TIMEOUT=120000
export QT_QPA_PLATFORM=xcb
cd build/test
# -noreset: the X server otherwise resets whenever its last client leaves, and a test
# process that connects during the reset fails to start. openbox frames the windows,
# so geometry and focus behave as on a user's desktop.
xvfb-run -a -s "-screen 0 1366x768x24 -noreset" ../../tools/with-openbox.sh \
  ctest --output-on-failure -j "$(nproc)" "$@"
