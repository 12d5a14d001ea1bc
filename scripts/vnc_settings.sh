# The VNC server's settings, read (sourced) by scripts/start.sh, which checks them before it builds,
# and by scripts/run_station.sh, which starts the server with them:
#   TSST_VNC_LISTEN          where it listens: localhost (the default) or one address
#   TSST_VNC_PASSWORD_FILE   its password file (x11vnc -storepasswd FILE); none: no password
vncListen="${TSST_VNC_LISTEN:-localhost}"
vncPasswordFile="${TSST_VNC_PASSWORD_FILE:-}"

# Whether the VNC server is offered on this machine alone.
vnc_local() { case "$vncListen" in localhost | 127.0.0.1 | ::1) return 0 ;; *) return 1 ;; esac; }

# Succeeds when the settings can be used; else tells why on standard error and fails.
vnc_settings_usable() {
  # x11vnc starts with any password file and only fails each viewer later ("VNC authentication
  # failed"): the file is judged here, before anything is set up or built.
  local why=""
  if [ -n "$vncPasswordFile" ]; then
    if [ ! -e "$vncPasswordFile" ]; then why="is not there"
    elif [ ! -f "$vncPasswordFile" ]; then why="is not a file"
    elif [ ! -r "$vncPasswordFile" ]; then why="cannot be read"
    elif [ ! -s "$vncPasswordFile" ]; then why="is empty"
    fi
  fi
  if [ -n "$why" ]; then
    echo "The VNC password file $vncPasswordFile $why: it cannot be used (make it with:" \
      "x11vnc -storepasswd FILE)." >&2
    return 1
  fi
  if ! vnc_local && [ -z "$vncPasswordFile" ]; then
    echo "TSST_VNC_LISTEN=$vncListen offers the station to other machines: set TSST_VNC_PASSWORD_FILE" \
      "to a password file (x11vnc -storepasswd FILE) first." >&2
    return 1
  fi
}

# x11vnc's options for where it listens, into the array vncListenOptions. localhost is both
# loopback addresses, 127.0.0.1 and ::1; any other address is that one alone: an IPv6 address
# (it holds a colon; :: is every IPv6 address) without IPv4, an IPv4 address or a host name
# (0.0.0.0 is every IPv4 address) without IPv6. x11vnc listens for IPv6 itself, on the port it
# took; the IPv6 listener of its VNC library, which would add [::]:5900 whatever was asked, is
# never opened (-rfbportv6 -1).
vnc_listen_options() {
  case "$vncListen" in
    localhost) vncListenOptions=(-localhost) ;;
    *:*) vncListenOptions=(-listen6 "$vncListen" -noipv4) ;;
    *) vncListenOptions=(-listen "$vncListen" -no6) ;;
  esac
  vncListenOptions+=(-rfbportv6 -1)
}
