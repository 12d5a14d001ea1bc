#!/usr/bin/env bash
# The station itself on scripts/run_station.sh's virtual display, its window manager with it,
# against the remote station's simulator: each time the remote station is lost, the home screen
# comes in front of the work with the red box over it; one press on the box's OK closes it for
# good (nothing of it left on the screen to take the next press), and one press on the home
# screen's OK, then in front, takes the operator back to the work. Again and again: the window
# manager's timing differs from one time to the next.
#   bash red_box_test.sh <repository root> <build folder>
. "$(dirname "$0")/stand_ins.sh"
need xdotool xwininfo
built=$(cd "${2:?the build folder}" && pwd)
for program in programs/tsst/tsst tools/drive_sim/drive_sim tools/remote_sim/remote_sim; do
  [ -x "$built/$program" ] || { echo "FAIL: no $program in $built"; exit 1; }
done
losses=${RED_BOX_LOSSES:-15}

home="$work/station"
mkdir -p "$home/ports" "$home/C/VadadevoruRunTimeFiles/tsst"
# The remote station on port 7 and the drive on the simulator run_station.sh starts; no other
# device, so nothing looks for one on this machine's own ports.
printf '[SYSTEM]\r\nDemo=False\r\nIO_Option=4\r\nTSPortSearch=False\r\n[MDRIVE1]\r\nMDrivePort=3\r\nStroke=120\r\n[OPTIONS]\r\nREMOTE_SERIALPORT=7\r\n' \
  >"$home/C/VadadevoruRunTimeFiles/tsst/Config.ini"
remote=""
startRemote() {
  TSST_HOME="$home" setsid "$built/tools/remote_sim/remote_sim" --port 7 </dev/null >>"$work/remote.log" 2>&1 &
  remote=$!
  others+=("$remote")
}
# The remote station goes as a cable pulled: its line hangs up, and its port's name, which led to
# the simulator's terminal, leads nowhere (never to a port of this machine).
loseRemote() {
  kill -KILL "$remote"
  wait "$remote" 2>/dev/null
  ln -sfn "$work/nowhere" "$home/ports/COM7"
}
startRemote
within test -L "$home/ports/COM7" || fail "the remote station's simulator did not link COM7"

startReal run_station.sh
xdo() { DISPLAY=$display xdotool "$@"; }
station=""
withinSeconds=30 within eval 'station=$(pgrep -P "$script" -x tsst); [ -n "$station" ]' ||
  { fail "no station process"; finish; }
# Whether the station holds the remote station's line open.
holdsRemote() {
  local terminal
  terminal=$(readlink "$home/ports/COM7") && [ -e "$terminal" ] &&
    ls -l "/proc/$station/fd" 2>/dev/null | grep -q -- "-> $terminal\$"
}
# The station's window of that caption that shows (one, or none), and where: X Y WIDTH HEIGHT.
shown() { xdo search --onlyvisible --name "^$1\$" 2>/dev/null | head -1; }
place() {
  (eval "$(xdo getwindowgeometry --shell "$1")" && echo "$X $Y $WIDTH $HEIGHT")
}
# A press there (the pointer moved without --sync, which waits for a move that never comes when
# the pointer is there already).
press() { xdo mousemove "$1" "$2" sleep 0.1 click 1; }

# The start-up: the drive homed through the home screen's OK (at its design place, 500 pixels
# down the screen, across the middle of the frame).
drive="$home/drive_sim.log"
withinSeconds=60 within grep -q 'RX Hc' "$drive" || { fail "the start-up did not reach the home request"; finish; }
frame=""
within eval 'frame=$(xdo search --onlyvisible --name "Positioning Software" 2>/dev/null | head -1); [ -n "$frame" ]' ||
  { fail "the station's frame does not show"; finish; }
read -r fx fy fw _ < <(place "$frame")
sleep 1
press $((fx + fw / 2)) $((fy + 500))
withinSeconds=30 within grep -q 'TX WH' "$drive" || { fail "the stop was not homed"; finish; }
withinSeconds=20 within holdsRemote || { fail "the station did not open the remote station"; finish; }

for ((loss = 1; loss <= losses; loss++)); do
  name="loss $loss"
  loseRemote
  box="" cover=""
  if ! within eval 'box=$(shown Message); cover=$(shown "Home Request"); [ -n "$box" ] && [ -n "$cover" ]'; then
    fail "$name: the red box ($box) and the home screen ($cover) did not come in front"
    break
  fi
  # The box's OK: at its design place in the box.
  read -r bx by _ < <(place "$box")
  press $((bx + 328)) $((by + 304))
  if ! within eval '[ -z "$(shown Message)" ]'; then
    fail "$name: the red box stayed after its OK"
    break
  fi
  sleep 0.5
  [ -z "$(shown Message)" ] || { fail "$name: an image of the red box came back after its OK"; break; }
  read -r hx hy hw _ < <(place "$cover")
  press $((hx + hw / 2)) $((hy + 500))
  if ! within eval '[ -z "$(shown "Home Request")" ]'; then
    fail "$name: the home screen's OK did not lead back to the work ($(shown Message) shows)"
    break
  fi
  echo "$name: the red box and the home screen went, a press each"
  # The remote station back: the station takes it up again by itself.
  startRemote
  withinSeconds=15 within holdsRemote || { fail "$name: the remote station was not taken up again"; break; }
done
finish
