#!/usr/bin/env bash
# scripts/run_station.sh without a display, with stand-ins for the station and the drive
# simulator: the virtual display it starts holds the whole frame and takes a display number
# nobody holds, --vnc offers it on localhost, the station gets a private runtime folder, the
# simulator the stroke's travel, and every way of stopping closes the station and leaves nothing
# running.
#   bash run_station_test.sh <repository root>
. "$(dirname "$0")/stand_ins.sh"
need x11vnc ss

# Someone else's virtual display on the first number the script would look at.
for n in $(seq 99 199); do
  [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || break
done
Xvfb ":$n" -screen 0 640x480x8 >/dev/null 2>&1 &
others+=("$!")
within test -e "/tmp/.X11-unix/X$n" || fail "could not start the other display :$n"
otherDisplay=":$n"

# The settings store's "Option3" (the work screens offered) of the data folder's section.
offered() { tr -d '\r' <"$home/registry.ini" | grep -i '^ *option3 *=' | sed 's/^[^=]*= *//'; }

# A first start: the frame takes the whole display, and every work screen is offered; Ctrl-C
# (SIGINT to the terminal's process group) closes the station while its display is still there.
run first-start "" --demo
[ "$display" != "$otherDisplay" ] || fail "first-start: took the other display $display"
# The frame has no close box there: the station is ended from the script's terminal.
grep -qxF "Stop the station with Ctrl-C here (or: kill $script)." "$home/out" ||
  fail "first-start: the stop advice: $(grep -i 'stop' "$home/out")"
[ "$(note size)" = 1280x1024 ] || fail "first-start: display $(note size), not 1280x1024"
kill -INT -- "-$script"
within grep -q '^closed' "$home/notes" || fail "first-start: Ctrl-C did not close the station"
grep -q '^closed display=up sim=none' "$home/notes" || fail "first-start: $(grep '^closed' "$home/notes")"
ended
[ "$(offered)" = 1111111 ] || fail "first-start: screens offered: '$(offered)'"
grep -qxF $'[C:\\VadadevoruRunTimeFiles\\tsst\\Settings]\r' "$home/registry.ini" ||
  fail "first-start: no section of the data folder in $(cat -A "$home/registry.ini")"

# The frame where a 1280 x 1024 desktop left it; the script is told to stop (kill PID).
run placed-1280 "MainLeft=1;MainTop=1;MainWidth=19200;MainHeight=15360;FormState=0" --demo
[ "$(note size)" = 1280x1024 ] || fail "placed-1280: display $(note size), not 1280x1024"
kill -TERM "$script"
within grep -q '^closed' "$home/notes" || fail "placed-1280: SIGTERM did not close the station"
ended
[ "$(offered)" = 1111111 ] || fail "placed-1280: screens offered: '$(offered)'"
[ "$(grep -c 'Settings\]' "$home/registry.ini")" = 1 ] || fail "placed-1280: $(cat -A "$home/registry.ini")"
grep -q '^MainWidth=19200' "$home/registry.ini" || fail "placed-1280: the placement was lost"

# A larger frame, placed off the corner: the display holds all of it, offered to a VNC viewer on
# localhost. With the drive simulator, whose travel is the first start's stroke of 120 inches
# (3468 counts an inch), Ctrl-C closes the station while the display and the simulator are still
# there.
run placed-large "MainLeft=1500;MainTop=0;MainWidth=30000;MainHeight=20000;FormState=0" --vnc
[ "$(note size)" = 2100x1333 ] || fail "placed-large: display $(note size), not 2100x1333"
within test -n "$(note sim)" || fail "placed-large: no drive simulator"
[ "$(note simargs)" = "--port 3 --io 0 --travel 416160" ] || fail "placed-large: simulator started with '$(note simargs)'"
vncPort=$(sed -n 's/^VNC server on localhost, port \([0-9]*\):.*/\1/p' "$home/out")
[ -n "$vnc" ] && [ -n "$vncPort" ] || fail "placed-large: no VNC server ($(cat "$home/out"))"
if [ -n "$vncPort" ]; then
  banner=$(timeout 5 bash -c "exec 3<>/dev/tcp/127.0.0.1/$vncPort && head -c 12 <&3" 2>/dev/null)
  [ "${banner:0:4}" = "RFB " ] || fail "placed-large: port $vncPort answered '$banner'"
  ss -ltnH "sport = :$vncPort" | awk '{print $4}' | grep -qv -e '^127\.0\.0\.1:' -e '^\[::1\]:' &&
    fail "placed-large: the VNC server listens beyond localhost: $(ss -ltnH "sport = :$vncPort")"
fi
kill -INT -- "-$script"
within grep -q '^closed' "$home/notes" || fail "placed-large: Ctrl-C did not close the station"
grep -q '^closed display=up sim=up' "$home/notes" || fail "placed-large: $(grep '^closed' "$home/notes")"
ended

# A frame that takes the work area again: any display holds it. The station ends by itself
# (the exit dialog's YES). Not a first start: the screens offered are left as they are.
mkdir -p "$work/work-area/C/VadadevoruRunTimeFiles/tsst"
printf '[SYSTEM]\r\nDemo=True\r\n' >"$work/work-area/C/VadadevoruRunTimeFiles/tsst/Config.ini"
run work-area "MainLeft=0;MainTop=0;MainWidth=12225;MainHeight=8310" --demo
[ "$(note size)" = 1280x1024 ] || fail "work-area: display $(note size), not 1280x1024"
touch "$home/quit"
within grep -q '^quit' "$home/notes" || fail "work-area: the station did not end"
ended
[ -z "$(offered)" ] || fail "work-area: screens offered on a later start: '$(offered)'"

# An unreadable placement: the station centres its least frame, which any display holds. The
# screens chosen before stay chosen.
run unreadable "MainLeft=x;MainTop=1;Option3=1000001;MainWidth=19500;MainHeight=15000" --demo
[ "$(note size)" = 1280x1024 ] || fail "unreadable: display $(note size), not 1280x1024"
kill -HUP "$script"
within grep -q '^closed' "$home/notes" || fail "unreadable: SIGHUP did not close the station"
ended
[ "$(offered)" = 1000001 ] || fail "unreadable: screens offered: '$(offered)'"

# On a display of its own (the other one here): with no window manager there, nothing draws the
# frame a close box, and the station is ended from the script's terminal; with one, by closing
# its window too.
ownDisplay() {
  local name=$1 advice=$2
  mkdir -p "$work/$name"
  env -u WAYLAND_DISPLAY DISPLAY="$otherDisplay" TSST_HOME="$work/$name" TSST_BUILD_DIR="$fake" \
    bash "$root/scripts/run_station.sh" --demo >"$work/$name/out" 2>&1 &
  own=$!
  within grep -q '^Stop the station' "$work/$name/out" || fail "$name: $(cat "$work/$name/out")"
  grep -qxF "${advice//OWN/$own}" "$work/$name/out" ||
    fail "$name: the stop advice: $(grep -i 'stop' "$work/$name/out")"
  touch "$work/$name/quit"
  within eval '! alive "$own"' || { fail "$name: the script did not end"; kill -KILL "$own"; }
  wait "$own" 2>/dev/null
}
ownDisplay own-display-bare "Stop the station with Ctrl-C here (or: kill OWN)."
jwm -display "$otherDisplay" -f "$root/scripts/virtual_display.jwmrc" >"$work/jwm.log" 2>&1 &
others+=("$!")
# A window manager takes its time to start on a busy machine (a CI run's other tests beside it).
withinSeconds=60 within eval 'xprop -display "$otherDisplay" -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"' ||
  fail "own-display: JWM did not start: $(cat "$work/jwm.log")"
ownDisplay own-display "Stop the station by closing its window (its exit dialog's YES), or Ctrl-C here (or: kill OWN)."

# Another address than localhost is refused without a password file, before anything starts.
mkdir -p "$work/open-vnc"
if env -u DISPLAY TSST_HOME="$work/open-vnc" TSST_BUILD_DIR="$fake" TSST_VNC_LISTEN=0.0.0.0 \
  bash "$root/scripts/run_station.sh" --vnc >"$work/open-vnc/out" 2>&1; then
  fail "open-vnc: started without a password file"
fi
grep -q TSST_VNC_PASSWORD_FILE "$work/open-vnc/out" || fail "open-vnc: $(cat "$work/open-vnc/out")"
[ -e "$work/open-vnc/notes" ] && fail "open-vnc: the station was started"

[ "$failures" -eq 0 ] && echo "PASS" || exit 1
