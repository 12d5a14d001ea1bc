#!/usr/bin/env bash
# scripts/run_station.sh waits for the window manager of its virtual display as long as a loaded
# machine needs: one that takes the display only after 15 seconds is waited for, and the station
# starts with it. One that gives up is told with its log, kept where the message says: the next
# start, which writes its own log, leaves it as it was; the virtual display's log is kept beside it.
#   bash window_manager_test.sh <repository root>
. "$(dirname "$0")/stand_ins.sh"

real=$(command -v jwm)
mkdir -p "$work/late" "$work/gives-up"
cat >"$work/late/jwm" <<LATE
#!/usr/bin/env bash
sleep 15
exec -a jwm "$real" "\$@"
LATE
cat >"$work/gives-up/jwm" <<'FAILING'
#!/usr/bin/env bash
echo "the stand-in window manager gives up" >&2
exit 1
FAILING
chmod +x "$work/late/jwm" "$work/gives-up/jwm"

runEnv=(PATH="$work/late:$PATH")
startSeconds=60 run late "" --demo
grep -q 'did not start' "$home/out" && fail "$name: $(cat "$home/out")"
touch "$home/quit"
within grep -q '^quit' "$home/notes" || fail "$name: the station did not end"
ended

home="$work/failing"
mkdir -p "$home"
env -u DISPLAY -u WAYLAND_DISPLAY TSST_HOME="$home" TSST_BUILD_DIR="$fake" PATH="$work/gives-up:$PATH" \
  bash "$root/scripts/run_station.sh" --demo >"$home/out" 2>&1 && fail "failing: the script succeeded"
[ -e "$home/notes" ] && fail "failing: the station was started"
told='^The window manager of the virtual display did not start: it ended (its log: \(.*\); the virtual display.s: \(.*\))\.$'
kept=$(sed -n "s/$told/\\1/p" "$home/out")
keptDisplay=$(sed -n "s/$told/\\2/p" "$home/out")
if [ -z "$kept" ]; then
  fail "failing: $(cat "$home/out")"
else
  grep -q 'stand-in window manager gives up' "$kept" 2>/dev/null || fail "failing: the log $kept holds: $(cat "$kept" 2>&1)"
  # The virtual display's log kept beside it, under a name of its own too.
  [[ "$keptDisplay" = "$home"/xvfb-failed-*.log ]] && [ -f "$keptDisplay" ] ||
    fail "failing: the virtual display's log was not kept: '$keptDisplay'"
  # The next start, with the real window manager, on the same TSST_HOME.
  runEnv=()
  run failing "" --demo
  touch "$home/quit"
  within grep -q '^quit' "$home/notes" || fail "$name: the station did not end"
  ended
  [ -e "$home/jwm.log" ] || fail "$name: the next start wrote no log of its own"
  grep -q 'stand-in window manager gives up' "$kept" 2>/dev/null ||
    fail "$name: the next start changed the failed start's log $kept: $(cat "$kept" 2>&1)"
  [ -e "$home/xvfb.log" ] && [ -f "$keptDisplay" ] ||
    fail "$name: the next start wrote no display log of its own or took the kept one"
fi

[ "$failures" -eq 0 ] && echo "PASS" || exit 1
