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
  if [ -n "$vncPasswordFile" ] && [ ! -r "$vncPasswordFile" ]; then
    echo "The VNC password file $vncPasswordFile cannot be read (make it with: x11vnc -storepasswd FILE)." >&2
    return 1
  fi
  if ! vnc_local && [ -z "$vncPasswordFile" ]; then
    echo "TSST_VNC_LISTEN=$vncListen offers the station to other machines: set TSST_VNC_PASSWORD_FILE" \
      "to a password file (x11vnc -storepasswd FILE) first." >&2
    return 1
  fi
}

