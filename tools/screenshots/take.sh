#!/bin/sh
# take.sh BUILD_DIR OUT_DIR [TEST_REGEX]: runs the built tests whose names match TEST_REGEX
# (default: the screens' caption checks, the caption walk over every screen and the screenshot
# cases) and keeps the PNG files they take of the screens in OUT_DIR. The test suite itself
# writes none. The tests draw on the offscreen platform's desktops of
# tests/support/offscreen_desktops.json (1024x768, where every window opens, and 1280x1024); the
# caption walk (WayBackTest.EveryScreen...) draws every screen on both.
set -eu
if [ $# -lt 2 ]; then
  echo "usage: $0 BUILD_DIR OUT_DIR [TEST_REGEX]" >&2
  exit 2
fi
build=$1
out=$2
tests=${3:-'CaptionsFit|EveryScreenShowsItsCaptions|Screenshot'}
mkdir -p "$out"
out=$(cd "$out" && pwd)
TSST_SCREENSHOTS="$out" QT_QPA_PLATFORM=offscreen \
  ctest --test-dir "$build" -R "$tests" -j3 --output-on-failure
ls "$out"
