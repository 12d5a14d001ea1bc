#!/usr/bin/env bash
# scripts/run_station.sh stops what it started within seconds even when a helper does not end
# when asked: a VNC server that ignores SIGTERM (as x11vnc does when it locks up in its own
# handler) is killed, and the display and window manager after it still stop, whether the station
# ends by itself or the script is told to stop.
#   bash stop_test.sh <repository root>
. "$(dirname "$0")/stand_ins.sh"

# The stubborn server: it says it listens, as x11vnc does, and ignores every stop request.
mkdir -p "$work/stubborn"
cat >"$work/stubborn/x11vnc" <<'VNC'
#!/usr/bin/env bash
trap '' TERM INT HUP
echo "vnc=$$" >>"$TSST_HOME/notes"
echo PORT=5999
while :; do sleep 0.05; done
VNC
chmod +x "$work/stubborn/x11vnc"
runEnv=(PATH="$work/stubborn:$PATH")

# The station ends by itself (the exit dialog's YES), or the script is told to stop.
for how in quit term; do
  run "stubborn-$how" "" "--demo --vnc"
  within test -n "$(note vnc)"
  vnc=$(note vnc)
  [ -n "$vnc" ] || fail "$name: the VNC server was not started ($(cat "$home/out"))"
  if [ "$how" = quit ]; then touch "$home/quit"; else kill -TERM "$script"; fi
  # The station ends at once; the server is given 3 seconds, the rest well under one.
  ended 6
done

[ "$failures" -eq 0 ] && echo "PASS" || exit 1
