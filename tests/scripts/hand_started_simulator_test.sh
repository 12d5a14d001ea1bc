#!/usr/bin/env bash
# The drive simulator started by hand as README.md shows, in the place of the one
# scripts/run_station.sh started: the script names its simulator's process, which stopped leaves
# the station running and the drive's port free; the README's line, run as written for the
# station's TSST_HOME, links the port to the new simulator; and the script, once the station
# ends, leaves the hand-started one running (it is not the script's).
#   bash hand_started_simulator_test.sh <repository root> <build folder>
. "$(dirname "$0")/stand_ins.sh"
built=$(cd "${2:?the build folder}" && pwd)
[ -x "$built/tools/drive_sim/drive_sim" ] || { echo "FAIL: no drive simulator in $built"; exit 1; }

# The stand-in station with the real simulator.
build="$work/real-sim"
mkdir -p "$build/programs/tsst" "$build/tools/drive_sim"
ln -s "$fake/programs/tsst/tsst" "$build/programs/tsst/tsst"
ln -s "$built/tools/drive_sim/drive_sim" "$build/tools/drive_sim/drive_sim"
linked() { [ -L "$home/ports/COM3" ]; }

run hand-started "" ""
within linked || fail "$name: the simulator did not link COM3 ($(cat "$home/out"))"
first=$(sed -n 's/^Drive simulator on COM3, process \([0-9]*\) .*/\1/p' "$home/out")
if [ -z "$first" ] || [ "$(cat "/proc/$first/comm" 2>/dev/null)" != drive_sim ]; then
  fail "$name: no simulator's process named: $(grep -i 'simulator' "$home/out")"
else
  kill "$first"
  within eval '! linked' || fail "$name: the port stayed linked after the simulator stopped"
  alive "$script" || fail "$name: the script ended with its simulator"
  alive "$(note station)" || fail "$name: the station ended with its simulator"

  line=$(grep -m1 '^ *TSST_HOME=/path/to/folder build/tools/drive_sim/drive_sim ' "$root/README.md" |
    sed -e 's/^ *//' -e "s|/path/to/folder|$home|" -e "s|build/|$built/|")
  [ -n "$line" ] || fail "$name: README.md shows no line that starts the simulator by hand"
  # shellcheck disable=SC2086 # the line as a shell would split it (its paths hold no spaces)
  (cd "$work" && exec env $line) </dev/null >"$work/by-hand.log" 2>&1 &
  byHand=$!
  others+=("$byHand")
  within linked || fail "$name: the simulator started by hand did not link COM3: $(cat "$work/by-hand.log")"
  grep -qF "COM3 -> $(readlink "$home/ports/COM3")" "$work/by-hand.log" ||
    fail "$name: COM3 leads to $(readlink "$home/ports/COM3"), not to the one started by hand: $(cat "$work/by-hand.log")"
fi
touch "$home/quit"
within grep -q '^quit' "$home/notes" || fail "$name: the station did not end"
ended
[ -n "${byHand:-}" ] && ! alive "$byHand" && fail "$name: the simulator started by hand was stopped with the station"

[ "$failures" -eq 0 ] && echo "PASS" || exit 1
