# Sourced by the script benchmarks: sets `cli` to $TURNAVI_CLI, else to a Release build
# of turnavi-cli in build/release, configured and brought up to date first.
cli=${TURNAVI_CLI:-}
if [ -z "$cli" ]; then
  if [ ! -f build/release/build.ninja ]; then
    cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DTURNAVI_GUI=OFF \
      -DTURNAVI_TESTS=OFF -DTURNAVI_BENCH=ON -DCMAKE_CXX_COMPILER_LAUNCHER=ccache >/dev/null
  fi
  nice cmake --build build/release -j 2 --target turnavi-cli >/dev/null
  cli=build/release/bin/turnavi-cli
fi
