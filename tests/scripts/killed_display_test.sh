#!/usr/bin/env bash
# scripts/run_station.sh leaves no socket of its virtual display behind, not even that of a
# display server it had to kill, and a display number whose socket nobody listens on is free
# again: the next start takes it. A number somebody listens on is never taken, and another
# user's socket is neither taken nor removed.
#
# The test runs with a /tmp and a network of its own (the X sockets' folder and the names they
# listen on besides), so that neither the machine's displays nor other tests meanwhile come into
# it, and it knows which number each start must take.
#   bash killed_display_test.sh <repository root>
. "$(dirname "$0")/own_x_sockets.sh" "$@"

socket() { echo "/tmp/.X11-unix/X${1#:}"; }
# Whether somebody listens on the socket file of display $1.
listened() { awk -v p="$(socket "$1")" '$4 == "00010000" && $8 == p { f = 1 } END { exit !f }' /proc/net/unix; }
# A socket of display $1 nobody listens on, as a display server that writes no lock file (as
# the script's does not) leaves it when it is killed elsewhere.
stale() {
  local x
  Xvfb "$1" -displayfd 3 -screen 0 64x64x8 3>/dev/null >/dev/null 2>&1 &
  x=$!
  within listened "$1" || fail "could not start a display $1 to kill"
  kill -KILL "$x"
  wait "$x" 2>/dev/null
  [ -S "$(socket "$1")" ] || fail "the killed display $1 left no socket"
}
# Checks the script's display went with it: no socket left.
no_socket() {
  [ -e "$(socket "$display")" ] && fail "$name: the socket of $display was left behind"
  return 0
}

# The display server does not end within the 3 seconds the stop gives it (stopped here, it
# cannot): the script kills it, and its socket goes with it.
run killed "" --demo
[ "$display" = :99 ] || fail "killed: took $display, not :99"
[ -n "$xvfb" ] && kill -STOP "$xvfb"
touch "$home/quit"
ended 10
no_socket

# The next start takes the same number again.
run again "" --demo
[ "$display" = :99 ] || fail "again: took $display, not :99"
kill -TERM "$script"
ended
no_socket

# A socket nobody listens on that was left by another display of this user's, killed elsewhere,
# does not hold its number.
stale :99
run stale "" --demo
[ "$display" = :99 ] || fail "stale: took $display, not :99"
kill -TERM "$script"
ended
no_socket

# A display that listens on its socket file alone writes no lock and listens on no other name:
# its number is never taken, its socket left as it is.
Xvfb :99 -nolisten local -displayfd 3 -screen 0 64x64x8 3>/dev/null >/dev/null 2>&1 &
other=$!
others+=("$other")
within listened :99 || fail "could not start the other display :99"
inode=$(stat -c %i "$(socket :99)")
run listened "" --demo
[ "$display" = :100 ] || fail "listened: took $display, not :100"
kill -TERM "$script"
ended
no_socket
alive "$other" || fail "listened: the other display :99 ended"
[ "$(stat -c %i "$(socket :99)" 2>/dev/null)" = "$inode" ] && listened :99 ||
  fail "listened: the socket of the other display :99 was replaced or removed"
kill "$other"
wait "$other" 2>/dev/null

# Another user's socket, even one nobody listens on, is theirs: its number is not taken, the
# file not removed (only where this test may give a file to another user).
stale :99
if chown 65534:65534 "$(socket :99)" 2>/dev/null; then
  run other-user "" --demo
  [ "$display" = :100 ] || fail "other-user: took $display, not :100"
  kill -TERM "$script"
  ended
  no_socket
  [ "$(stat -c %u "$(socket :99)" 2>/dev/null)" = 65534 ] ||
    fail "other-user: the other user's socket of :99 was replaced or removed"
else
  echo "(another user's socket not tried: no file can be given to another user here)"
fi

[ "$failures" -eq 0 ] && echo "PASS" || exit 1
