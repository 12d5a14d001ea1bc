# The part the tests of scripts/run_station.sh share, sourced by them with the repository root as
# $1: stand-ins for the station and the drive simulator in a build folder of their own, and the
# script run without a display, as at a terminal, then checked to have stopped all it started.
# Skips the test (77) when a program it needs is not installed; a test needing more names them:
#   need xdotool ss
set -uo pipefail
root=$(cd "${1:-$(dirname "$0")/../..}" && pwd)
need() {
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
  done
}
need Xvfb xdpyinfo xprop setsid jwm
work=$(mktemp -d)
others=()
cleanup() {
  for p in "${others[@]}"; do kill "$p" 2>/dev/null; wait "$p" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
# Waits up to 10 s (or withinSeconds) for the command to succeed.
within() { for _ in $(seq $((${withinSeconds:-10} * 10))); do "$@" && return 0; sleep 0.1; done; return 1; }

# The stand-ins note what they see in TSST_HOME/notes. The station ends by itself when
# TSST_HOME/quit appears (the exit dialog's YES) and closes on SIGTERM (a close by the system),
# noting whether its display and the simulator were still there to close against. Given a
# document in TSST_HOME/document, it shows its frame over the whole display (a window named as
# the station names its windows) and opens the document as the station does, with xdg-open,
# noting how the opener ended (opener=, which the station tells only when not 0); it opens it
# again, as when its button is pressed again, when TSST_HOME/again appears (again=). The
# simulator, like the real one, ends on SIGINT.
fake="$work/build"
mkdir -p "$fake/programs/tsst" "$fake/tools/drive_sim"
cat >"$fake/programs/tsst/tsst" <<'STATION'
#!/usr/bin/env bash
notes="$TSST_HOME/notes"
close() {
  local display=gone sim=none
  xdpyinfo -display "$DISPLAY" >/dev/null 2>&1 && display=up
  sim=$(grep -m1 '^sim=' "$notes" | cut -d= -f2)
  if [ -z "$sim" ]; then sim=none; elif kill -0 "$sim" 2>/dev/null; then sim=up; else sim=gone; fi
  echo "closed display=$display sim=$sim" >>"$notes"
  exit 0
}
trap close TERM
echo "display=$DISPLAY" >>"$notes"
echo "runtime=$XDG_RUNTIME_DIR $(stat -c %a "$XDG_RUNTIME_DIR")" >>"$notes"
size=$(xdpyinfo -display "$DISPLAY" | awk '/dimensions:/ {print $2}')
echo "size=$size" >>"$notes"
echo "station=$$" >>"$notes"
if [ -f "$TSST_HOME/document" ]; then
  xlogo -name tsst -geometry "$size+0+0" &
  for _ in $(seq 100); do
    frame=$(xdotool search --onlyvisible --classname '^tsst$' 2>/dev/null | head -1)
    [ -n "$frame" ] && break
    sleep 0.1
  done
  echo "frame=$frame" >>"$notes"
fi
open() {
  (xdg-open "$(cat "$TSST_HOME/document")" </dev/null >>"$TSST_HOME/opener.log" 2>&1
    echo "$1=$?" >>"$notes") &
}
[ -f "$TSST_HOME/document" ] && open opener
until [ -e "$TSST_HOME/quit" ]; do
  if [ -e "$TSST_HOME/again" ]; then rm -f "$TSST_HOME/again"; open again; fi
  sleep 0.05 & wait $!
done
echo quit >>"$notes"
STATION
cat >"$fake/tools/drive_sim/drive_sim" <<'SIM'
#!/usr/bin/env bash
# Started in the background, this shell inherits SIGINT ignored; the real simulator catches it.
[ -n "${FAKE_SIM_CATCHES_INT:-}" ] || FAKE_SIM_CATCHES_INT=1 exec env --default-signal=INT "$0" "$@"
trap 'exit 0' INT TERM
echo "simargs=$*" >>"$TSST_HOME/notes"
while [ $# -gt 0 ]; do [ "$1" = --port ] && port=$2; shift; done
ln -sfn /dev/null "$TSST_HOME/ports/COM$port"
echo "sim=$$" >>"$TSST_HOME/notes"
while :; do sleep 0.05 & wait $!; done
SIM
chmod +x "$fake/programs/tsst/tsst" "$fake/tools/drive_sim/drive_sim"

note() { grep -m1 "^$1=" "$home/notes" 2>/dev/null | cut -d= -f2; }
started() { [ -n "$(note size)" ]; }
# Whether process $1 runs (not ended, nor a zombie).
alive() {
  local stat
  stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
  stat=${stat##*) }
  [ "${stat:0:1}" != Z ]
}

# Runs the script in a process group of its own (as at a terminal, SIGINT not ignored), with
# registry.ini holding the frame placement $2 (none when empty); $1 names the case, $3 is the
# mode's arguments; the array runEnv, when set, adds to the script's environment, the variable
# build names the build folder (the stand-ins' by default), and startSeconds how long the station
# is waited for (10 s by default).
run() {
  name=$1
  home="$work/$name"
  mkdir -p "$home"
  if [ -n "$2" ]; then
    printf '[C:\\VadadevoruRunTimeFiles\\tsst\\Settings]\r\n%s\r\n' "$2" | sed 's/;/\r\n/g' \
      >"$home/registry.ini"
  fi
  env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR --default-signal=INT TSST_HOME="$home" \
    TSST_BUILD_DIR="${build:-$fake}" ${runEnv[@]+"${runEnv[@]}"} \
    setsid bash "$root/scripts/run_station.sh" $3 >"$home/out" 2>&1 &
  script=$!
  # A script that ended without the station is not waited for further.
  withinSeconds=${startSeconds:-10} within eval 'started || ! alive "$script"'
  started || fail "$name: the station did not start ($(cat "$home/out"))"
  display=$(note display)
  # The script's own helpers: a test with sockets of its own may run a display of that number too.
  xvfb=$(pgrep -P "$script" -f "^Xvfb $display " | head -1)
  wm=$(pgrep -P "$script" -f "^jwm -display $display " | head -1)
  vnc=$(pgrep -P "$script" -f "^x11vnc -display $display " | head -1)
  runtime=$(note runtime)
  [ "${runtime#* }" = 700 ] && [ "${runtime#/tmp/tsst-runtime.}" != "$runtime" ] ||
    fail "$name: the station's runtime folder: '$runtime'"
}

# Checks the script ended and took its display, its window manager, its VNC server and its
# simulator with it (within $1 seconds, 10 unless given).
ended() {
  local i
  for ((i = 0; i < ${1:-10} * 10; i++)); do alive "$script" || break; sleep 0.1; done
  alive "$script" && { fail "$name: the script did not end"; kill -KILL -- "-$script"; }
  wait "$script" 2>/dev/null
  [ -n "$xvfb" ] || fail "$name: no Xvfb of its own was seen"
  [ -n "$xvfb" ] && alive "$xvfb" && fail "$name: its Xvfb $display still runs"
  [ -e "/tmp/.X${display#:}-lock" ] && fail "$name: the lock of $display was left behind"
  [ -n "$wm" ] || fail "$name: no window manager of its own was seen"
  [ -n "$wm" ] && alive "$wm" && fail "$name: its window manager still runs"
  [ -n "$vnc" ] && alive "$vnc" && fail "$name: its VNC server still runs"
  [ -e "${runtime% *}" ] && fail "$name: the runtime folder ${runtime% *} was left behind"
  sim=$(note sim)
  [ -n "$sim" ] && alive "$sim" && fail "$name: the simulator still runs"
  station=$(note station)
  [ -n "$station" ] && alive "$station" && fail "$name: the station still runs"
  if [ -n "${otherDisplay:-}" ]; then
    alive "${others[0]}" || fail "$name: the other display $otherDisplay was stopped"
  fi
  # Whatever was left is not left for the next case, nor for other programs.
  local p
  for p in $wm $vnc $sim $station; do alive "$p" && kill -KILL "$p"; done
  if [ -n "$xvfb" ] && alive "$xvfb"; then
    kill -KILL "$xvfb"
    rm -f "/tmp/.X${display#:}-lock" "/tmp/.X11-unix/X${display#:}"
  fi
  return 0
}

# The real station from the build folder $built: scripts/$1 run without a display, in a process
# group of its own, in TSST_HOME=$home (the array runEnv, when set, adds to its environment), its
# output in $work/out. Sets script and, once its virtual display is up (within 60 s), display; else
# the test ends failed.
startReal() {
  env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR -u QT_QPA_PLATFORM TSST_HOME="$home" \
    TSST_BUILD_DIR="$built" ${runEnv[@]+"${runEnv[@]}"} setsid bash "$root/scripts/$1" >"$work/out" 2>&1 &
  script=$!
  others+=("$script")
  withinSeconds=60 within grep -q '^No display: the station runs on the virtual display' "$work/out" ||
    { fail "the station did not start: $(cat "$work/out")"; finish; }
  display=$(sed -n 's/^No display: the station runs on the virtual display \(:[0-9]*\) .*/\1/p' "$work/out")
}
# Stops what startReal started (killed when it has not ended 15 s after the request) and ends the
# test: PASS, or FAIL with the script's output.
finish() {
  kill -TERM "$script" 2>/dev/null
  withinSeconds=15 within eval '! alive "$script"' || kill -KILL -- "-$script" 2>/dev/null
  wait "$script" 2>/dev/null
  [ "$failures" -eq 0 ] && echo "PASS" || { cat "$work/out"; exit 1; }
}
