#!/usr/bin/env bash
# Starts what scripts/build.sh built (scripts/start.sh builds first, then runs this):
#
#   bash scripts/run_station.sh          the drive simulator on a linked port, the station against it
#   bash scripts/run_station.sh --demo   demonstration mode: no drive, no simulator
#   ... --vnc                            the virtual display also offered to a VNC viewer
#
# With no display, the station runs on a virtual X display (Xvfb) of its own, on a display number
# nobody else holds, with a window manager that gives the documents it opens a close box; --vnc
# offers it through x11vnc, on localhost only unless TSST_VNC_LISTEN names another address, which
# needs the password file TSST_VNC_PASSWORD_FILE (made with `x11vnc -storepasswd FILE`; see
# scripts/vnc_settings.sh). Whatever this script started (virtual display, window manager, VNC
# server, simulator) stops with the station, within seconds, the display's socket gone with it.
# SIGINT, SIGTERM or SIGHUP to this script (Ctrl-C at its terminal, `kill PID`) closes the station
# as the system closes it: no exit dialog, its settings saved; a second one kills it. No further
# request, however many come and whenever, cuts short the stopping of the rest.
set -euo pipefail
cd "$(dirname "$0")/.."
demo=false vnc=false
for arg in "$@"; do
  case "$arg" in
    --demo) demo=true ;;
    --vnc) vnc=true ;;
    *) echo "usage: bash scripts/start.sh [--demo] [--vnc]" >&2; exit 2 ;;
  esac
done
build="${TSST_BUILD_DIR:-build}"
export TSST_HOME="${TSST_HOME:-$HOME/.local/share/tsst}"
mkdir -p "$TSST_HOME/ports"
. scripts/vnc_settings.sh
if $vnc && ! vnc_settings_usable; then exit 2; fi

# What this script started, stopped newest first however it ends, and the station's private
# runtime folder, removed after them. Each is asked to stop (SIGTERM) and given 3 seconds, then
# killed: a helper can hang in its own handling of the request (x11vnc now and then does), and
# left running it would keep the display or the VNC port.
started=()
runtime=""
# The socket of the virtual display this script started, removed once its server is gone: a
# server killed by the stop (or one that never came up) leaves it behind, with nobody listening.
xSocket=""
# The lock that makes the display number this script's while it may still use it (see
# reserve_display), its descriptor and file.
displayLock="" displayLockFile=""
# Whether process $1 is one of this script's that still runs: a child of this shell, not a zombie
# (ended, not yet waited for). One ended and waited for is never signalled: its number may
# since be another program's.
running_child() {
  local stat
  { read -r stat <"/proc/$1/stat"; } 2>/dev/null || return 1
  stat=${stat##*) }
  set -- $stat
  [ "$1" != Z ] && [ "$2" = "$$" ]
}
# Whether process $1 is a child of this shell not yet waited for: running, or ended (a zombie).
# Bash can miss a child's end when a request interrupts its wait at that very moment (the station
# ending of the same hangup that reaches the script, for one): it then holds the child for
# running, and waiting for it would wait for ever.
unwaited_child() {
  local stat
  { read -r stat <"/proc/$1/stat"; } 2>/dev/null || return 1
  stat=${stat##*) }
  set -- $stat
  [ "$2" = "$$" ]
}
stop_started() {
  # Once begun, the stop is finished whatever comes meanwhile. Further requests (a second Ctrl-C,
  # the hangup of a closed terminal) are ignored, by this shell, whose request traps would exit at
  # once, and by the commands it runs now, which sit in the terminal's process group: a sleep ended
  # by Ctrl-C would end the script, as any failing command would under set -e.
  trap '' INT TERM HUP
  set +e
  local i pid deadline
  # A request can come between a helper's start in the background and its entry in the list:
  # the last one started is stopped too.
  if [ -n "${!:-}" ] && running_child "$!" && [[ " ${started[*]} " != *" $! "* ]]; then
    started+=("$!")
  fi
  for ((i = ${#started[@]} - 1; i >= 0; i--)); do
    pid=${started[i]}
    if running_child "$pid"; then
      kill -TERM "$pid" 2>/dev/null || true
      deadline=$((${EPOCHREALTIME//[!0-9]/} + 3000000))
      while running_child "$pid" && [ "${EPOCHREALTIME//[!0-9]/}" -lt "$deadline" ]; do
        sleep 0.05
      done
      if running_child "$pid"; then kill -KILL "$pid" 2>/dev/null || true; fi
    fi
    if unwaited_child "$pid"; then wait "$pid" 2>/dev/null || true; fi
  done
  if [ -n "$xSocket" ] && stale_socket "$xSocket"; then rm -f "$xSocket"; fi
  if [ -n "$runtime" ]; then rm -rf "$runtime"; fi
  if [ -n "$displayLock" ]; then release_display; fi
}
trap stop_started EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

# The station's settings (Config.ini in its data folder). A first start gets the simulator's
# drive port, a stroke of 120 inches, so that the stock its LOAD keypads offer (96 inches) is
# within the travel, and offers every work screen; every start sets Demo= to the mode asked for.
data="$TSST_HOME/C/VadadevoruRunTimeFiles/tsst"
config="$data/Config.ini"
# The station copies its two example lists into C:\Cutlists when it creates its data folder,
# and only then. The folder is made here, to hold the settings, so its first creation copies
# them here as the station would (a file of that name is replaced, a link not written through).
if [ ! -d "$data" ]; then
  mkdir -p "$TSST_HOME/C/Cutlists"
  for list in AluminumExampleList.tdb WoodExampleList.tdb; do
    if [ -f "$build/programs/tsst/$list" ]; then
      cp --remove-destination "$build/programs/tsst/$list" "$TSST_HOME/C/Cutlists/$list"
    fi
  done
fi
mkdir -p "$data"

# The work screens the main screen offers are the software options (SETUP SCREEN, Software
# Options), kept in the settings store TSST_HOME/registry.ini as "Option3" of the data folder's
# section: characters 2 to 7 are Auto Calc, Work Order, Auto Pusher, Batch, Cutqueue and Presets.
# A first start ticks them all, unless the store already holds a choice (the first section of
# that name counts, as for the station).
offer_every_screen() {
  local registry="$TSST_HOME/registry.ini"
  [ -f "$registry" ] || : >"$registry"
  if awk '
    { line[NR] = $0; l = $0; sub(/\r$/, "", l) }
    l ~ /^[ \t]*\[/ {
      ours = !header && tolower(l) ~ /^[ \t]*\[c:\\vadadevoruruntimefiles\\tsst\\settings\][ \t]*$/
      if (ours) header = NR
      next
    }
    ours && tolower(l) ~ /^[ \t]*option3[ \t]*=/ { chosen = 1 }
    END {
      if (chosen) exit 1
      for (i = 1; i <= NR; i++) {
        print line[i]
        if (i == header) print "Option3=1111111\r"
      }
      if (!header) print "[C:\\VadadevoruRunTimeFiles\\tsst\\Settings]\r\nOption3=1111111\r"
    }' "$registry" >"$registry.new"; then
    mv "$registry.new" "$registry"
  else
    rm -f "$registry.new"
  fi
}

if [ ! -f "$config" ]; then
  printf '[SYSTEM]\r\nDemo=False\r\nIO_Option=0\r\nTSPortSearch=False\r\n[MDRIVE1]\r\nMDrivePort=3\r\nStroke=120\r\n' >"$config"
  offer_every_screen
fi
demoText=False; $demo && demoText=True
if grep -qi '^Demo=' "$config"; then
  sed -i "s/^[Dd][Ee][Mm][Oo]=[^\r]*/Demo=$demoText/" "$config"
else
  sed -i "s/^\(\[SYSTEM\]\)\r\?$/\1\r\nDemo=$demoText\r/I" "$config"
fi
# The value of key $1 in Config.ini (the last one), or $2.
value() {
  local v
  v=$(grep -i "^$1=" "$config" | tail -1 | cut -d= -f2 | tr -d '\r ' || true)
  echo "${v:-$2}"
}

# The virtual display's size ("WxH" pixels), so that the whole frame shows. A first start sizes
# the frame to the display's work area, so any size holds it: $1. Later starts put the frame back
# where it was left (registry.ini, MainLeft/MainTop/MainWidth/MainHeight in twips, at least
# 12225 x 8310; a width of 12225 again means the work area, as does a maximised frame), and the
# display is made that placement's size, so the station, which keeps a stored frame inside the
# screen it starts on, shows it as it was left. Qt takes 96 dpi on a display that names no Xft.dpi:
# 15 twips to the pixel, each value rounded as the station rounds it.
display_size() {
  local registry="$TSST_HOME/registry.ini"
  [ -f "$registry" ] || { echo "$1"; return; }
  awk -v def="$1" '
    function trim(s) { gsub(/^[ \t]+|[ \t]+$/, "", s); return s }
    function px(tw) { return tw < 0 ? -int(-tw / 15 + 0.5) : int(tw / 15 + 0.5) }
    { sub(/\r$/, "") }
    /^[ \t]*\[/ {
      # The station keeps these in the first section "<data folder>\Settings" of its folder.
      inSection = !seen && tolower($0) ~ /\\tsst\\settings\][ \t]*$/
      if (inSection) seen = 1
      next
    }
    inSection && index($0, "=") {
      key = tolower(trim(substr($0, 1, index($0, "=") - 1)))
      if (!(key in v)) v[key] = trim(substr($0, index($0, "=") + 1))
    }
    END {
      if (!("mainwidth" in v)) { print def; exit }
      if (!("mainheight" in v)) v["mainheight"] = 8310
      if (!("mainleft" in v)) v["mainleft"] = 1
      if (!("maintop" in v)) v["maintop"] = 1
      if (!("formstate" in v)) v["formstate"] = 0
      number = "^[+-]?([0-9]+[.]?[0-9]*|[.][0-9]+)([eE][+-]?[0-9]+)?$"
      split("mainwidth mainheight mainleft maintop formstate", keys, " ")
      for (i in keys) {
        k = keys[i]
        # Unreadable: the station centres its least frame, which any display holds.
        if (v[k] !~ number || v[k] + 0 > 1e9 || v[k] + 0 < -1e9) { print def; exit }
      }
      w = int(v["mainwidth"] + 0.5)
      if (w == 12225 || int(v["formstate"] + 0.5) == 2) { print def; exit }
      if (w < 12225) w = 12225
      h = int(v["mainheight"] + 0.5)
      if (h < 8310) h = 8310
      x = px(v["mainleft"]) + px(w); y = px(v["maintop"]) + px(h)
      if (x < px(12225)) x = px(12225)
      if (y < px(8310)) y = px(8310)
      if (x > 8192) x = 8192
      if (y > 8192) y = 8192
      print x "x" y
    }' "$registry"
}

# How long a helper (the virtual display, its window manager, the VNC server) is given to come
# up. An idle machine needs well under a second; a loaded one many (the window manager reads its
# fonts first), and a helper that gives up meanwhile is told at once.
helperStartSeconds=60
# Waits until the command succeeds, while process $1 runs, for helperStartSeconds at most. Fails
# when the process ended (ended=true) or the time ran out (ended=false).
await_helper() {
  local pid=$1 deadline=$((${EPOCHREALTIME//[!0-9]/} + helperStartSeconds * 1000000))
  shift
  ended=false
  until "$@"; do
    if ! running_child "$pid"; then
      ended=true
      return 1
    fi
    [ "${EPOCHREALTIME//[!0-9]/}" -lt "$deadline" ] || return 1
    sleep 0.1
  done
}
# Why a helper did not start, from await_helper's outcome.
not_started() { if $ended; then echo "it ended"; else echo "not within $helperStartSeconds seconds"; fi; }
# A failed start's log, kept under a name of its own (the next start writes the log afresh); its
# path is printed.
keep_log() {
  local kept
  kept="${1%.log}-failed-$(date +%Y%m%d-%H%M%S)-$$.log"
  mv -f "$1" "$kept" 2>/dev/null && echo "$kept" || echo "$1"
}

# The helpers run in sessions of their own (setsid: this script's child is no group leader, so
# setsid execs in place and $! is the helper): Ctrl-C at the terminal then reaches only this
# script and the station, and the display and the simulator, which both end on SIGINT, stay
# until the station has closed.

# Whether somebody listens on the X socket $1: on its file, or on the name of the same path
# outside the file system (an X server here listens on both). Unknown counts as listened on.
listened_on() {
  [ -r /proc/net/unix ] || return 0
  awk -v path="$1" '$4 == "00010000" && ($8 == path || $8 == "@" path) { found = 1; exit }
    END { exit !found }' /proc/net/unix
}
# Whether $1 is a socket of this user's that nobody listens on: what a server that was killed
# leaves. Another user's is never taken for one (it is theirs to remove, and the folder is
# sticky), nor a link.
stale_socket() {
  [ -S "$1" ] && [ ! -L "$1" ] && [ -O "$1" ] && ! listened_on "$1"
}
# Whether display number $1 is held: by a lock file, by anything in its socket's place but a
# stale socket of this user's, or by a server that listens on the socket's name alone.
display_held() {
  local socket="/tmp/.X11-unix/X$1"
  [ -e "/tmp/.X$1-lock" ] && return 0
  if [ -e "$socket" ] || [ -L "$socket" ]; then
    ! stale_socket "$socket"
  else
    [ -r /proc/net/unix ] && listened_on "$socket"
  fi
}

# A display number is a start's from before its server starts until its stop has ended: a lock
# on /tmp/.tsst-X<n>.lock, held by this script and, inherited, by everything it starts (the server
# first), so that it goes only once the server has ended and the stop has removed what it left,
# however the script ends. Without it a start right after a stop of the same number finds the
# server before still ending: it lets go of its socket before it removes the file (or the stop
# killed it and removes the file after it), a socket nobody listens on, which the start takes for
# stale; its own server makes the socket anew, and the end before removes it. A start that
# locked a lock file as it was removed makes a new one. Another user's lock file is opened to
# read; one that cannot be opened holds its number.
reserve_display() {
  local lock="/tmp/.tsst-X$1.lock" try
  for try in 1 2 3; do
    [ -L "$lock" ] && return 1
    [ -e "$lock" ] || (umask 022 && : >>"$lock") 2>/dev/null
    { exec {displayLock}<"$lock"; } 2>/dev/null || { displayLock=""; return 1; }
    if ! flock -n "$displayLock"; then
      release_display
      return 1
    fi
    if [ "/proc/self/fd/$displayLock" -ef "$lock" ]; then
      displayLockFile=$lock
      return 0
    fi
    release_display
  done
  return 1
}
# Lets the number go. The lock file, when it is this user's, is removed once nothing holds the
# lock (nothing that inherited it still runs): locked again, as a start would.
release_display() {
  local file=$displayLockFile fd
  [ -z "$displayLock" ] || exec {displayLock}<&-
  displayLock="" displayLockFile=""
  if [ -n "$file" ] && [ -O "$file" ] && { exec {fd}<"$file"; } 2>/dev/null; then
    if flock -n "$fd" && [ "/proc/self/fd/$fd" -ef "$file" ]; then rm -f "$file"; fi
    exec {fd}<&-
  fi
}

# Xvfb on the first display number from :99 nobody holds (a stale socket there it replaces);
# one taken in the meantime makes it end, and the next number is tried. It writes its number to
# -displayfd once it takes connections, and writes no lock file. It never resets (-noreset): an X
# server resets each time its last client leaves, closing every connection not yet set up, and the
# checks whether the window manager has come (a client each, come and gone) leave so while the
# window manager is still connecting, which then ends with "could not open display".
start_virtual_display() {
  local size=$1 log="$TSST_HOME/xvfb.log" n ready xvfb tried=false
  for n in $(seq 99 199); do
    reserve_display "$n" || continue
    if display_held "$n"; then release_display; continue; fi
    ready=$(mktemp)
    xSocket="/tmp/.X11-unix/X$n"
    setsid Xvfb ":$n" -displayfd 3 -noreset -screen 0 "${size}x24" 3>"$ready" >"$log" 2>&1 &
    xvfb=$!
    started+=("$xvfb")
    if await_helper "$xvfb" test -s "$ready"; then
      rm -f "$ready"
      export DISPLAY=":$n"
      return 0
    fi
    rm -f "$ready"
    tried=true
    # One that did not come up at all is not tried on every further number.
    $ended || break
    wait "$xvfb" 2>/dev/null || true
    unset 'started[-1]'
    # It did not take the number: what is there is not this script's.
    xSocket=""
    release_display
  done
  if $tried; then
    echo "The virtual display did not start: $(not_started) (Xvfb's log: $(keep_log "$log"))." >&2
  else
    echo "The virtual display did not start: no display number from :99 to :199 is free." >&2
  fi
  return 1
}

# The window manager of the virtual display (JWM, set up by scripts/virtual_display.jwmrc), so
# that a document the station opens has a close box: it leaves the station's own windows as they
# are without one. It has started once it names itself on the display's root window.
window_manager_named() {
  xprop -display "$DISPLAY" -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'
}
start_window_manager() {
  local log="$TSST_HOME/jwm.log"
  setsid jwm -display "$DISPLAY" -f "$PWD/scripts/virtual_display.jwmrc" </dev/null >"$log" 2>&1 &
  started+=("$!")
  await_helper "$!" window_manager_named && return 0
  # The virtual display's log is kept beside it: what the display did meanwhile.
  echo "The window manager of the virtual display did not start: $(not_started) (its log:" \
    "$(keep_log "$log"); the virtual display's: $(keep_log "$TSST_HOME/xvfb.log"))." >&2
  return 1
}

# x11vnc on the virtual display, from port 5900 up; it prints the port it took once it listens.
start_vnc_server() {
  local log="$TSST_HOME/x11vnc.log" out port access host
  out=$(mktemp)
  if [ -n "$vncPasswordFile" ]; then access=(-rfbauth "$vncPasswordFile"); else access=(-nopw); fi
  vnc_listen_options
  setsid x11vnc -display "$DISPLAY" -forever -shared -autoport 5900 "${access[@]}" \
    "${vncListenOptions[@]}" -o "$log" \
    </dev/null >"$out" 2>>"$log" &
  started+=("$!")
  if ! await_helper "$!" grep -q '^PORT=' "$out"; then
    rm -f "$out"
    echo "The VNC server did not start: $(not_started) (its log: $(keep_log "$log"))." >&2
    return 1
  fi
  port=$(grep -m1 '^PORT=' "$out" | cut -d= -f2)
  rm -f "$out"
  # The address it listens on alone, an IPv6 one in brackets as viewers take it.
  case "$vncListen" in
    0.0.0.0 | ::) host="<this machine's address>" ;;
    *:*) host="[$vncListen]" ;;
    *) host=$vncListen ;;
  esac
  echo "VNC server on $vncListen, port $port: point a viewer at $host::$port (its log: $log)."
}

virtualDisplay=false
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  virtualDisplay=true
  size=$(display_size 1280x1024)
  start_virtual_display "$size"
  start_window_manager
  echo "No display: the station runs on the virtual display $DISPLAY ($size)."
  echo "See it with:  xwd -root -display $DISPLAY | convert xwd:- station.png"
  if $vnc; then
    start_vnc_server
  else
    echo "Or press its buttons through a VNC viewer: bash scripts/start.sh --vnc"
  fi
elif $vnc; then
  echo "The station shows on your own display: --vnc starts no VNC server."
fi

# The station's own runtime folder (Qt's XDG_RUNTIME_DIR), private to it, when the session has
# none.
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  runtime=$(mktemp -d "${TMPDIR:-/tmp}/tsst-runtime.XXXXXX")
  chmod 0700 "$runtime"
  export XDG_RUNTIME_DIR="$runtime"
fi

if ! $demo; then
  # The drive simulator on the drive's port (TSST_HOME/ports/COMn), with the station's I/O option
  # and its travel: the stroke in drive units, as the station tells the drive when it homes.
  port=$(value MDrivePort 3)
  io=$(value IO_Option 0)
  travel=$(awk -v stroke="$(value Stroke 48)" -v scale="$(value Scale 3468)" \
    'BEGIN { t = int(stroke * scale); if (t > 0) print t }')
  log="$TSST_HOME/drive_sim.log"
  setsid "$build/tools/drive_sim/drive_sim" --port "$port" --io "$io" ${travel:+--travel "$travel"} \
    </dev/null >"$log" 2>&1 &
  started+=("$!")
  for _ in $(seq 50); do [ -L "$TSST_HOME/ports/COM$port" ] && break; sleep 0.1; done
  # Its process id, to stop it for one started by hand in its place (README.md).
  echo "Drive simulator on COM$port, process $! (its log: $log)." \
    "Demonstration mode: bash scripts/start.sh --demo"
fi

# The station runs in the background of this script, which waits for it: a stop request reaches
# the script at once and is handed on as SIGTERM. Started in the background, the station ignores
# Ctrl-C's SIGINT itself, so it is closed once, by that SIGTERM.
# On the virtual display, nothing brings back a document's viewer that the station covered: its
# button brings it in front again (scripts/virtual_display/xdg-open, first on the station's PATH).
stationPath=$PATH
if $virtualDisplay && command -v xdg-open >/dev/null; then stationPath="$PWD/scripts/virtual_display:$PATH"; fi
PATH=$stationPath "$build/programs/tsst/tsst" &
station=$!
started+=("$station")
# How the station is ended: on the virtual display its frame has no close box, nor any other way
# to the exit dialog, so only from here; nor has it on an X display of the user's own where no
# window manager runs (none draws a close box), which names none on its root window.
if $virtualDisplay || { [ -z "${WAYLAND_DISPLAY:-}" ] && ! window_manager_named; }; then
  echo "Stop the station with Ctrl-C here (or: kill $$)."
else
  echo "Stop the station by closing its window (its exit dialog's YES), or Ctrl-C here (or: kill $$)."
fi
requests=0
stop_station() {
  requests=$((requests + 1))
  if [ "$requests" -eq 1 ]; then
    kill -TERM "$station" 2>/dev/null || true
  else
    kill -KILL "$station" 2>/dev/null || true
  fi
}
trap stop_station INT TERM HUP
status=0
while kill -0 "$station" 2>/dev/null; do
  wait "$station" && status=0 || status=$?
done
exit "$status"
