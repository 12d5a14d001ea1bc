#!/usr/bin/env bash
# scripts/run_station.sh --vnc: the VNC server listens only where it was asked to, on no other
# address: by default on the two loopback addresses, with TSST_VNC_LISTEN (and a password file)
# on that address alone, an IPv4 one without IPv6 and an IPv6 one without IPv4.
#   bash vnc_listen_test.sh <repository root>
. "$(dirname "$0")/stand_ins.sh"
need x11vnc ss

x11vnc -storepasswd secret "$work/passwd" >/dev/null 2>&1 || fail "could not make a password file"
# Without an IPv6 loopback (some containers), x11vnc listens on 127.0.0.1 alone by default.
ipv6=false
grep -q '^00000000000000000000000000000001 ' /proc/net/if_inet6 2>/dev/null && ipv6=true

# $1: the case; $2: TSST_VNC_LISTEN (none when empty); $3: the addresses it must listen on,
# sorted, separated by spaces.
listens() {
  runEnv=()
  [ -n "$2" ] && runEnv=(TSST_VNC_LISTEN="$2" TSST_VNC_PASSWORD_FILE="$work/passwd")
  run "$1" "" "--demo --vnc"
  local port sockets
  port=$(sed -n 's/^VNC server on [^,]*, port \([0-9]*\):.*/\1/p' "$home/out")
  if [ -z "$port" ] || [ -z "$vnc" ]; then
    fail "$name: no VNC server ($(cat "$home/out"))"
  else
    sockets=$(ss -ltnpH "sport = :$port" | grep "pid=$vnc," | awk '{print $4}' | sed "s/:$port\$//" | sort | xargs)
    [ "$sockets" = "$3" ] || fail "$name: listens on '$sockets', not on '$3' (port $port)"
  fi
  touch "$home/quit"
  ended
}

if $ipv6; then listens default "" "127.0.0.1 [::1]"; else listens default "" "127.0.0.1"; fi
listens named-ipv4 127.0.0.2 "127.0.0.2"
if $ipv6; then listens named-ipv6 ::1 "[::1]"; fi

[ "$failures" -eq 0 ] && echo "PASS" || exit 1
