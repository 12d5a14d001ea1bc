#!/usr/bin/env bash
# scripts/run_station.sh's virtual display cuts off no window manager still connecting as another
# client leaves it. An X server that resets once its last client has left closes every connection
# not yet set up; the script's checks whether its window manager has come are clients that come
# and go while it connects. Here the window manager connects, waits until the display has taken
# its connection, lets a client come and go (the check the script makes), and only once the
# display holds no other client sends its connection's setup: it is answered, and the station
# starts. A window manager cut off so ends as JWM does ("could not open display").
#
# As the killed-display test, it runs with a /tmp and a network of its own.
#   bash leaving_client_test.sh <repository root>
. "$(dirname "$0")/own_x_sockets.sh" "$@"
need perl ss pgrep
realJwm=$(command -v jwm)

mkdir -p "$work/connecting"
cat >"$work/connecting/jwm" <<STANDIN
#!/usr/bin/env bash
notes="\$TSST_HOME/notes" held="\$TSST_HOME/held"
mkdir -p "\$held"
xvfb=\$(pgrep -P "\$PPID" -x Xvfb | head -1)
# Waits up to 60 s for the command to succeed; the stand-in gives up otherwise.
await() {
  for _ in \$(seq 3000); do "\$@" && return 0; sleep 0.02; done
  echo "wm=gave up waiting for: \$*" >>"\$notes"
  exit 2
}
# The connection, held before its setup until told to go on: then the setup is sent (byte order,
# protocol 11.0, no authorisation) and the first byte of the answer read (1: set up).
perl -MIO::Socket::UNIX -e '
  \$SIG{PIPE} = "IGNORE";
  my (\$path, \$held) = @ARGV;
  my \$s = IO::Socket::UNIX->new(Peer => \$path) or die "connect: \$!";
  open(my \$f, ">", "\$held/inode.new") or die; print \$f (stat(\$s))[1]; close \$f;
  rename("\$held/inode.new", "\$held/inode");
  select(undef, undef, undef, 0.02) until -e "\$held/go";
  syswrite(\$s, pack("a1 x S S S S x2", "l", 11, 0, 0, 0));
  my \$n = sysread(\$s, my \$answer, 1);
  open(\$f, ">", "\$held/result.new") or die;
  print \$f ((\$n // 0) == 1 && ord(\$answer) == 1 ? "set up" : "cut off");
  close \$f; rename("\$held/result.new", "\$held/result");
' "/tmp/.X11-unix/X\${DISPLAY#:}" "\$held" &
await test -s "\$held/inode"
# The display's end of the connection, taken (accepted) by the display, or already closed again.
peer=\$(ss -xH | awk -v i="\$(cat "\$held/inode")" '\$6 == i { print \$8; exit }')
taken() { [ -e "/proc/\$xvfb/fd" ] && ls -l "/proc/\$xvfb/fd" | grep -q "socket:\[\$peer\]"; }
gone() { ! ss -xH | awk -v p="\$peer" '\$6 == p { f = 1 } END { exit !f }'; }
await eval 'taken || gone'
# A client comes and goes, as the script's check does.
xprop -display "\$DISPLAY" -root _NET_SUPPORTING_WM_CHECK >/dev/null 2>&1
# The display has let every client but this one go (the checks the script makes meanwhile too).
others() { ss -xpH | awk -v pid="pid=\$xvfb," -v p="\$peer" '\$2 == "ESTAB" && index(\$0, pid) && \$6 != p' | grep -q .; }
await eval '! others'
touch "\$held/go"
await test -s "\$held/result"
echo "wm=\$(cat "\$held/result")" >>"\$notes"
if [ "\$(cat "\$held/result")" != "set up" ]; then
  echo "Error: could not open display \$DISPLAY" >&2
  exit 1
fi
exec -a jwm "$realJwm" "\$@"
STANDIN
chmod +x "$work/connecting/jwm"

runEnv=(PATH="$work/connecting:$PATH")
startSeconds=60 run connecting "" --demo
[ "$(note wm)" = "set up" ] || fail "the window manager's connection: $(note wm)"
grep -q 'did not start' "$home/out" && fail "$(cat "$home/out")"
kill -TERM "$script" 2>/dev/null
ended

[ "$failures" -eq 0 ] && echo "PASS" || exit 1
