#!/usr/bin/env bash
# scripts/run_station.sh told to stop twice, as an impatient operator does: Ctrl-C pressed twice
# at its terminal (SIGINT to the whole foreground process group, the script's own commands of the
# moment included) at gaps from none to one that falls into the stopping of its helpers, a closed
# terminal (the terminal's hangup and then its shell's), `kill PID` twice. However the requests
# fall, while the station runs or while the script still waits for the simulator, everything it
# started ends: the virtual display, its window manager, the VNC server (its port listening no
# more), the simulator and the station. A second request may hurry the station's close, it never
# cuts short the stopping of the rest.
#   bash repeated_stop_test.sh <repository root>
. "$(dirname "$0")/stand_ins.sh"
need x11vnc ss

# A simulator that never links its port: the script goes on waiting for the link, with the
# display, its window manager and the VNC server up, the station's runtime folder made (noted
# here) and the station not started yet.
slow="$work/slow-build"
cp -r "$fake" "$slow"
cat >"$slow/tools/drive_sim/drive_sim" <<'SIM'
#!/usr/bin/env bash
[ -n "${FAKE_SIM_CATCHES_INT:-}" ] || FAKE_SIM_CATCHES_INT=1 exec env --default-signal=INT "$0" "$@"
trap 'exit 0' INT TERM
echo "simruntime=$XDG_RUNTIME_DIR" >>"$TSST_HOME/notes"
echo "sim=$$" >>"$TSST_HOME/notes"
while :; do sleep 0.05 & wait $!; done
SIM

# The listening sockets (their inode numbers) on VNC port $1: another server may take the port
# once this run's has ended, its own sockets are no concern here.
sockets() { ss -ltneH "sport = :$1" | grep -o 'ino:[0-9]*' | sort -u; }

# $1: the case; $2: the signal; $3: whom it goes to (group: the script's process group, as from
# its terminal; script: the script alone, as from kill); $4: the seconds between the two
# requests; $5: when they come (running: the station runs; starting: the script still waits for
# the simulator).
twice() {
  local case=$1 signal=$2 target=$3 gap=$4 when=$5 port listening left
  if [ "$when" = running ]; then
    run "$case" "" --vnc
  else
    # As run, but awaiting the helpers rather than the station, which is not started yet.
    name=$case home="$work/$case"
    mkdir -p "$home"
    env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR --default-signal=INT TSST_HOME="$home" \
      TSST_BUILD_DIR="$slow" setsid bash "$root/scripts/run_station.sh" --vnc >"$home/out" 2>&1 &
    script=$!
    withinSeconds=30 within eval 'test -n "$(note sim)"' || fail "$name: the simulator did not start ($(cat "$home/out"))"
    display=$(sed -n 's/^No display: the station runs on the virtual display \(:[0-9]*\) .*/\1/p' "$home/out")
    xvfb=$(pgrep -P "$script" -f "^Xvfb $display " | head -1)
    wm=$(pgrep -P "$script" -f "^jwm -display $display " | head -1)
    vnc=$(pgrep -P "$script" -f "^x11vnc -display $display " | head -1)
    runtime="$(note simruntime) 700"
  fi
  port=$(sed -n 's/^VNC server on localhost, port \([0-9]*\):.*/\1/p' "$home/out")
  listening=""
  [ -n "$port" ] && listening=$(sockets "$port")
  [ -n "$vnc" ] && [ -n "$listening" ] || fail "$name: no VNC server listening ($(cat "$home/out"))"
  [ -n "$(note sim)" ] || fail "$name: no simulator"

  if [ "$target" = group ]; then target="-$script"; else target=$script; fi
  kill "-$signal" -- "$target"
  sleep "$gap"
  kill "-$signal" -- "$target" 2>/dev/null
  # The station closes at once, the helpers within a second each (3 s at most). The port is
  # looked at once the script has ended, before the checks put away what it left.
  withinSeconds=15 within eval '! alive "$script"'
  if [ -n "$port" ] && [ -n "$listening" ]; then
    left=$(comm -12 <(echo "$listening") <(sockets "$port"))
    [ -z "$left" ] || fail "$name: port $port still listens ($(ss -ltnpH "sport = :$port"))"
  fi
  ended 1
}

twice ctrl-c-together INT group 0 running
twice ctrl-c-50ms INT group 0.05 running
twice ctrl-c-150ms INT group 0.15 running
twice terminal-closed HUP group 0.02 running
twice ctrl-c-starting INT group 0.05 starting
twice kill-twice-starting TERM script 0.15 starting

[ "$failures" -eq 0 ] && echo "PASS" || exit 1
