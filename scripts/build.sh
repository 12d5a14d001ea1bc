#!/usr/bin/env bash
# Installs what is missing, configures ./build (or $TSST_BUILD_DIR) unless it is configured
# already, and builds the targets named, or everything, once a build running in the same folder
# has ended:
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
build="${TSST_BUILD_DIR:-build}"
# One build at a time in a build folder: two Ninjas there compile the same objects, a stopped one
# deletes what the other built, and both write Ninja's logs, which then read short; two set-ups
# would both run apt-get. So the set-up, the configure and the build wait for the build running
# there, then find built what it built. The lock goes with the open lock file, held by this script
# and the build it runs, so it is free once the last of them ended, however they end. Opening the
# file changes nothing, so a build stopped while it waits leaves the folder as it was. A build run
# by hand (ninja, cmake --build) does not take the lock.
mkdir -p "$build"
exec 9>>"$build/.build.lock"
if ! flock -n 9; then
  echo "Another build is running in ${build%/}/; waiting for it to end." >&2
  flock 9
fi
# Not handed to the set-up: a service an installed package starts would hold it for ever.
bash scripts/deps.sh 9>&-
# A configured tree is not configured again: that rewrites every test list and the build file,
# which a test run in the same folder is reading. Ninja configures again by itself when a CMake
# file changed.
if [ ! -f "$build/build.ninja" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
targets=()
[ $# -eq 0 ] || targets=(--target "$@")
cmake --build "$build" -j "$jobs" "${targets[@]}"
