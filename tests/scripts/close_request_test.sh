#!/usr/bin/env bash
# A window manager's close on the station's windows, on a real X display whose window manager has
# a close key (Alt+F4, as a desktop's has) and closes what a taskbar asks it to close: the tests
# that close windows from outside run there on Qt's X platform, each close going through the
# window manager: the E-stop's window and a standing alarm's refuse it, a window with a close box
# closes, and the frame's close box opens the exit dialog in front of the E-stop.
#   bash close_request_test.sh <repository root> <build folder>
. "$(dirname "$0")/stand_ins.sh"
need xdotool
built=$(cd "${2:?the build folder}" && pwd)

# A display of its own: Xvfb takes the first free number and tells it.
Xvfb -displayfd 3 -nolisten tcp -screen 0 1280x1024x24 3>"$work/display" >"$work/xvfb.log" 2>&1 &
others+=($!)
withinSeconds=60 within test -s "$work/display" ||
  { echo "FAIL: Xvfb did not start: $(cat "$work/xvfb.log")"; exit 1; }
export DISPLAY=":$(head -1 "$work/display")"
cat >"$work/jwmrc" <<'JWM'
<?xml version="1.0"?>
<JWM>
  <Desktops width="1" height="1"/>
  <Key mask="A" key="F4">close</Key>
</JWM>
JWM
jwm -display "$DISPLAY" -f "$work/jwmrc" >"$work/jwm.log" 2>&1 &
others+=($!)
# The window manager holds the display once it has taken its root window's redirection.
withinSeconds=60 within eval 'xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"' ||
  { echo "FAIL: the window manager did not start: $(cat "$work/jwm.log")"; exit 1; }

run() {
  local program=$1 filter=$2
  if ! env -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb TSST_TEST_CLOSE_KEY=alt+F4 \
    "$built/$program" --gtest_filter="$filter" >"$work/out" 2>&1; then
    fail "$program $filter: $(cat "$work/out")"
  elif ! grep -q '^\[  PASSED  \] [1-9]' "$work/out"; then
    fail "$program ran no test of $filter"
  fi
}
run tests/shell/shell_test 'ScreenLayer.AWindowManagersClose*'
run pusher/pusher_defecting_test '*RunQuestionRoadTest.AWindowManagersClose*'
[ "$failures" -eq 0 ] && echo "PASS" || exit 1
