#!/usr/bin/env bash
# scripts/run_station.sh started again while the display of the stop before is still ending (its
# server has let go of its socket, the file still there, nobody listening on it, and removes the
# file at its place as it ends) uses a display whose socket stays its own server's: a client that
# reaches the display through its socket file alone (as one in a network of its own does, where
# the name the server listens on besides is not seen) reaches it, before and after the display
# before has ended. Once every stop has ended, the number is free again, and no lock is left.
#
# As the killed-display test, it runs with a /tmp and a network of its own, so that it knows
# which number each start takes and nobody else's display comes into it.
#   bash ending_display_test.sh <repository root>
. "$(dirname "$0")/own_x_sockets.sh" "$@"
unshare --net true 2>/dev/null || { echo "SKIP: no network of a client's own here"; exit 77; }
realXvfb=$(command -v Xvfb)

# Whether a client reaches display $1 through its socket file alone.
reached_by_file() { unshare --net xdpyinfo -display "$1" >/dev/null 2>&1; }

# The display of the stop before, still ending: asked to stop, its server lets go of its socket,
# the file left, and notes "ending"; as it ends, within the 3 seconds the stop gives it, it
# removes the file at that place, the next start's if that one made it anew meanwhile.
ending="$work/ending"
mkdir -p "$ending"
cat >"$ending/Xvfb" <<XVFB
#!/usr/bin/env bash
(exec -a Xvfb "$realXvfb" "\$@") &
server=\$!
end() {
  kill -KILL "\$server"
  wait "\$server"
  echo ending >>"\$TSST_HOME/notes"
  sleep 2.4
  rm -f "/tmp/.X11-unix/X\${1#:}"
  exit 0
}
trap 'end "\$1"' TERM
wait "\$server"
XVFB
chmod +x "$ending/Xvfb"

# The display of the run at hand is its own: reached through its socket file.
its_own() {
  reached_by_file "$display" || fail "$name$1: $display is not reached through its socket file"
}
# The run at hand kept aside under the name $1 (keep), or taken back (take).
runVars=(name home script display xvfb wm vnc runtime)
keep() { local v; for v in "${runVars[@]}"; do printf -v "${1}_$v" '%s' "${!v}"; done; }
take() { local v k; for v in "${runVars[@]}"; do k=${1}_$v; printf -v "$v" '%s' "${!k}"; done; }

# The first start, its display ending as the next start comes.
runEnv=(PATH="$ending:$PATH")
run before "" --demo
runEnv=()
[ "$display" = :99 ] || fail "before: took $display, not :99"
# Its server is the stand-in, which the script started.
xvfb=$(pgrep -P "$script" -f "/Xvfb $display " | head -1)
kill -TERM "$script"
within grep -q '^ending' "$home/notes" || fail "before: its display did not begin to end"
keep before
run next "" --demo
its_own
keep next
# The stop before ends, its display removing what it removes.
take before
ended 10
take next
its_own " (after the display before ended)"
kill -TERM "$script"
ended

# Every stop has ended: the number is taken again.
run again "" --demo
[ "$display" = :99 ] || fail "again: took $display, not :99"
its_own
kill -TERM "$script"
ended

ls /tmp/.tsst-X* >/dev/null 2>&1 && fail "the lock files $(ls /tmp/.tsst-X*) were left"

[ "$failures" -eq 0 ] && echo "PASS" || exit 1
