#!/usr/bin/env bash
# Installs what is missing, configures ./build (or $TSST_BUILD_DIR) unless it is configured
# already, and builds the targets named, or everything:
#
#   bash scripts/build.sh            everything, the tests included (scripts/test.sh)
#   bash scripts/build.sh station    what scripts/start.sh runs: the station and the simulators
#
# TSST_JOBS=N builds with N parallel jobs (every core by default).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="${TSST_JOBS:-$(nproc)}"
# Ninja takes 0 for "no limit", the opposite of what a smaller number asks for.
if ! [[ "$jobs" =~ ^[1-9][0-9]*$ ]]; then
  echo "TSST_JOBS=$jobs: give the number of parallel jobs, 1 or more." >&2
  exit 2
fi
bash scripts/deps.sh
build="${TSST_BUILD_DIR:-build}"
# A configured tree is not configured again: that rewrites every test list and the build file,
# which a test run in the same folder is reading. Ninja configures again by itself when a CMake
# file changed.
if [ ! -f "$build/build.ninja" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
targets=()
[ $# -eq 0 ] || targets=(--target "$@")
cmake --build "$build" -j "$jobs" "${targets[@]}"
