#!/usr/bin/env bash
# What a window manager asks of the station's windows, on a real X display, under a window manager
# as a desktop sets it up: JWM given a close key (Alt+F4, as a desktop's has), Openbox with its
# own settings (Alt+F4 among them), or Fluxbox given a close key and a "show desktop" key. The
# tests that close, minimise and bring back windows from outside run there on Qt's X platform,
# each request going through the window manager: a window with no close box refuses a close, the
# frame's close box opens the exit dialog in front of the E-stop, a window that must be answered
# is shown again however often it is minimised, a desktop shown and the frame brought back leave
# nothing behind it, and no window shows a title button or a maximise its design lacks.
# On the start script's virtual display (virtual), no window of the station has a title bar.
# With no window manager at all (none), only the tests the filter names run: the window system
# carries out every program's requests itself.
# Given a screen size and a filter, it runs only the station's tests the filter names, on a screen
# of that size (the processor's windows and the frame's screens on a small screen), of the shell's
# test program or of the one named (its path in the build folder).
#   bash window_manager_requests_test.sh <repository root> <build folder>
#     jwm|openbox|fluxbox|virtual|none [WxH filter [program]]
. "$(dirname "$0")/stand_ins.sh"
need xdotool
built=$(cd "${2:?the build folder}" && pwd)
manager=${3:?the window manager: jwm, openbox, fluxbox, virtual or none}
size=${4:-1280x1024}
filter=${5:-}
program=${6:-tests/shell/shell_test}
[ "$manager" = none ] || need "${manager/virtual/jwm}"

# A display of its own: Xvfb takes the first free number and tells it. It never resets: a reset as
# the check below leaves, the window manager still connecting, would cut the window manager off.
Xvfb -displayfd 3 -nolisten tcp -noreset -screen 0 "${size}x24" 3>"$work/display" >"$work/xvfb.log" 2>&1 &
others+=($!)
withinSeconds=60 within test -s "$work/display" ||
  { echo "FAIL: Xvfb did not start: $(cat "$work/xvfb.log")"; exit 1; }
export DISPLAY=":$(head -1 "$work/display")"
case $manager in
  jwm)
    cat >"$work/jwmrc" <<'JWM'
<?xml version="1.0"?>
<JWM>
  <Desktops width="1" height="1"/>
  <Key mask="A" key="F4">close</Key>
</JWM>
JWM
    jwm -display "$DISPLAY" -f "$work/jwmrc" >"$work/wm.log" 2>&1 &
    ;;
  openbox)
    # Its own settings as installed, not a user's; its state under the test's own home.
    settings=/etc/xdg/openbox/rc.xml
    [ -f "$settings" ] || { echo "SKIP: $settings is not installed"; exit 77; }
    HOME="$work" openbox --sm-disable --config-file "$settings" >"$work/wm.log" 2>&1 &
    ;;
  fluxbox)
    # Its own settings but for its keys: a close key and a "show desktop" key, as a desktop's
    # key bindings have them (it takes no request from a panel for the desktop shown).
    mkdir -p "$work/.fluxbox"
    printf 'Mod1 F4 :Close\nMod4 d :ShowDesktop\n' >"$work/.fluxbox/keys"
    # Nor does it set a wallpaper: its style's has fbsetbg set one, which, where it fails, says so
    # in a window of its own in the middle of the screen, taking the focus, whenever it comes (late
    # on a busy machine: in front of the windows tested, their presses and close key its).
    printf 'background: none\n' >"$work/.fluxbox/overlay"
    printf 'session.styleOverlay: %s\n' "$work/.fluxbox/overlay" >"$work/.fluxbox/init"
    export TSST_TEST_SHOW_DESKTOP_KEY=super+d
    HOME="$work" fluxbox >"$work/wm.log" 2>&1 &
    ;;
  virtual)
    # The start script's virtual display: its window manager frames no window of the station,
    # named as the station names its windows.
    jwm -display "$DISPLAY" -f "$root/scripts/virtual_display.jwmrc" >"$work/wm.log" 2>&1 &
    export RESOURCE_NAME=tsst TSST_TEST_VIRTUAL_DISPLAY=1
    ;;
  none)
    [ -n "$filter" ] || { echo "FAIL: with no window manager, name the tests to run"; exit 1; }
    ;;
  *) echo "FAIL: no window manager $manager"; exit 1 ;;
esac
if [ "$manager" != none ]; then
  others+=($!)
  # The window manager holds the display once it has taken its root window's redirection.
  withinSeconds=60 within eval 'xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"' ||
    { echo "FAIL: the window manager did not start: $(cat "$work/wm.log")"; exit 1; }
fi

run() {
  local program=$1 filter=$2
  if ! env -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb TSST_TEST_CLOSE_KEY=alt+F4 \
    "$built/$program" --gtest_filter="$filter" >"$work/out" 2>&1; then
    fail "$program $filter under $manager: $(cat "$work/out")"
  elif ! grep -q '^\[  PASSED  \] [1-9]' "$work/out"; then
    fail "$program ran no test of $filter"
  else
    # The figures the tests print (a storm's counts, how long a window manager took), kept in
    # the test log with the pass.
    grep -v '^\[' "$work/out" || true
  fi
}
if [ -n "$filter" ]; then
  run "$program" "$filter"
elif [ "$manager" = virtual ]; then
  run tests/shell/shell_test '*.OnTheVirtualDisplay*'
else
  run tests/shell/shell_test '*.AWindowManager*'
  # The storm about every window has an entry of its own (tests/scripts/CMakeLists.txt).
  run pusher/pusher_defecting_test '*RunQuestionRoadTest.AWindowManager*:-*StormAboutEveryWindow*'
fi
[ "$failures" -eq 0 ] && echo "PASS" || exit 1
