#!/usr/bin/env bash
# Starts and stops the station time after time, as a user would in a row: scripts/run_station.sh
# without a display, each start waited for until the station's frame shows on its virtual display,
# then stopped by SIGTERM to the script (a user's `kill`), and checked after each stop to have left
# nothing: no process it started, no X socket, no lock file, no runtime folder; every start on the
# same display number. Prints the counts at the end and exits 1 on any failure or leftover.
#
#   bash tools/start_stop_loop.sh [options] [--vnc] [--demo]
#
#   -n N               how many starts (200)
#   --vnc, --demo      handed to scripts/run_station.sh
#   --busy N           N busy loops (one core each) beside it, started here and ended with it
#   --build DIR        the build folder that holds the station (TSST_BUILD_DIR, else ./build)
#   --tree DIR         the tree whose scripts/run_station.sh is run (this one by default): an
#                      older copy of the scripts, to compare
#   --frame-seconds S  how long a start may take until its frame shows (120)
#
# Build the station first (bash scripts/build.sh station). The loop runs in a /tmp, a network and
# a process space of its own (unshare, as the script tests run), so that no other program's display
# comes into it and every Xvfb, JWM, x11vnc, simulator and station in it is one it started; its
# TSST_HOME is a folder of its own, kept from one start to the next as a user's is. What a failed
# start printed and the logs it kept are copied to a folder in the machine's /tmp, named at the end.
set -uo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd -P)
starts=200 busy=0 frameSeconds=120 tree=$repo build=${TSST_BUILD_DIR:-$repo/build}
args=()
usage() { sed -n '/^#   bash/,/^#   --frame/p' "$0" | sed 's/^# \{0,1\}//' >&2; exit 2; }
while [ $# -gt 0 ]; do
  case "$1" in
    -n) starts=${2:-}; shift ;;
    --busy) busy=${2:-}; shift ;;
    --build) build=${2:-}; shift ;;
    --tree) tree=${2:-}; shift ;;
    --frame-seconds) frameSeconds=${2:-}; shift ;;
    --vnc | --demo) args+=("$1") ;;
    *) usage ;;
  esac
  shift
done
for number in "$starts" "$busy" "$frameSeconds"; do [[ "$number" =~ ^[0-9]+$ ]] || usage; done
[[ "$build" = /* ]] || build="$repo/$build"
tree=$(cd "$tree" && pwd -P) || usage
[ -f "$tree/scripts/run_station.sh" ] || { echo "$tree holds no scripts/run_station.sh" >&2; exit 2; }
[ -x "$build/programs/tsst/tsst" ] ||
  { echo "No station in $build: build it first (bash scripts/build.sh station)." >&2; exit 2; }
for tool in unshare Xvfb jwm xdotool setsid flock; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed." >&2; exit 2; }
done

if [ -z "${TSST_LOOP_OWN_SPACE:-}" ]; then
  # The logs of failed starts stay in the machine's /tmp, reached below the loop's own.
  logs=$(mktemp -d /tmp/tsst-start-stop.XXXXXX)
  if [ "$(id -u)" = 0 ]; then ns=(); else ns=(--user --map-root-user); fi
  ns+=(--mount --net --pid --fork --mount-proc --kill-child)
  unshare "${ns[@]}" true 2>/dev/null ||
    { echo "No namespaces of its own can be had here (unshare ${ns[*]})." >&2; exit 2; }
  TSST_LOOP_OWN_SPACE=1 TSST_LOOP_LOGS=$logs TSST_BUILD_DIR=$build unshare "${ns[@]}" \
    bash "$0" -n "$starts" --busy "$busy" --tree "$tree" --frame-seconds "$frameSeconds" \
    ${args[@]+"${args[@]}"} &
  space=$!
  # A stop request (Ctrl-C, kill) is handed to the loop inside, which ends what runs and prints
  # its counts so far: unshare hands on none, and the loop, started in the background, ignores
  # Ctrl-C's SIGINT.
  trap 'kill -TERM $(pgrep -P "$space") 2>/dev/null' INT TERM HUP
  status=0
  while kill -0 "$space" 2>/dev/null; do wait "$space"; status=$?; done
  rmdir "$logs" 2>/dev/null
  exit "$status"
fi

# A /tmp of its own; the folders the loop needs from the machine's /tmp (the tree, the build, the
# logs' folder) are reached through descriptors opened before it hides them, bound again at their
# own paths, the outermost first.
logs=$TSST_LOOP_LOGS
kept=()
mapfile -t paths < <(printf '%s\n' "$tree" "$build" "$logs" | awk '{ print length, $0 }' | sort -n | cut -d' ' -f2-)
for path in "${paths[@]}"; do
  exec {fd}<"$path"
  kept+=("$fd:$path")
done
mount -t tmpfs -o mode=1777 tsst-loop-tmp /tmp || { echo "No /tmp of its own." >&2; exit 2; }
for entry in "${kept[@]}"; do
  fd=${entry%%:*} path=${entry#*:}
  if [ ! -d "$path" ]; then
    mkdir -p "$path" && mount --no-canonicalize --bind "/proc/self/fd/$fd" "$path" ||
      { echo "$path is not reached below the new /tmp." >&2; exit 2; }
  fi
  exec {fd}<&-
done
# The loopback interface, for the VNC server on localhost.
ip link set lo up 2>/dev/null || true

home=$(mktemp -d /tmp/tsst-home.XXXXXX)
out="$home/script.out"
busyLoops=() script="" looping=false
# However the loop ends: the busy loops it started are ended, and what the start running now
# started ends with this process space, whose first process the loop is.
finish() {
  local status=$? pid
  for pid in ${busyLoops[@]+"${busyLoops[@]}"}; do kill -KILL "$pid" 2>/dev/null; done
  [ -n "$script" ] && { kill -KILL -- "-$script"; wait "$script"; } 2>/dev/null
  if $looping; then
    echo "stopped during start $n"
    report
    status=1
  fi
  exit "$status"
}
trap finish EXIT
trap 'exit 143' INT TERM HUP
for ((i = 0; i < busy; i++)); do
  (while :; do :; done) &
  busyLoops+=("$!")
done

now() { echo "${EPOCHREALTIME//[!0-9]/}"; }
# Whether process $1 started at $2 (its start time, /proc's field 22) still runs (not a zombie).
alive() {
  local stat
  { read -r stat <"/proc/$1/stat"; } 2>/dev/null || return 1
  stat=${stat##*) }
  set -- $stat "${2:-}"
  [ "$1" != Z ] && { [ -z "${!#}" ] || [ "${20}" = "${!#}" ]; }
}
# Every process below $1 (its descendants, not itself): "pid:start-time:name" a line.
descendants() {
  ps -e -o pid=,ppid=,comm= 2>/dev/null | awk -v top="$1" '
    { pid[NR] = $1; parent[NR] = $2; name[NR] = $3 }
    END {
      below[top] = 1
      do {
        more = 0
        for (i = 1; i <= NR; i++) if ((parent[i] in below) && !(pid[i] in below)) { below[pid[i]] = 1; more = 1; found[i] = 1 }
      } while (more)
      for (i in found) print pid[i] ":" name[i]
    }' | while IFS=: read -r pid name; do
    local stat
    { read -r stat <"/proc/$pid/stat"; } 2>/dev/null || continue
    stat=${stat##*) }
    set -- $stat
    echo "$pid:${20}:$name"
  done
}
# The programs the script starts: in this process space, every one of them is the loop's.
helpers=(Xvfb jwm x11vnc drive_sim tsst)

declare -A failures=() leftovers=()
failed=0 left=0 firstDisplay="" slowest=0 total=0 shown=0
fail() { failures[$1]=$((${failures[$1]:-0} + 1)); startFailed=true; why+="$1; "; }
leftover() { leftovers[$1]=$((${leftovers[$1]:-0} + 1)); left=$((left + 1)); why+="left: $1; "; }

# The counts of the starts made (n of them, the last one perhaps broken off).
report() {
  local kind beside=""
  [ "$busy" -gt 0 ] && beside=", beside $busy busy loops"
  echo "---"
  echo "starts: $n (${args[*]:-no options}$beside), on display ${firstDisplay:-none}"
  echo "failed starts: $failed"
  for kind in "${!failures[@]}"; do echo "  $kind: ${failures[$kind]}"; done
  echo "leftovers: $left"
  for kind in "${!leftovers[@]}"; do echo "  $kind: ${leftovers[$kind]}"; done
  [ "$shown" -gt 0 ] && echo "frame shown: $shown times, after $((total / shown)) ms on average, $slowest ms at most"
  [ "$failed" -eq 0 ] && [ "$left" -eq 0 ] || echo "what the failed starts printed and kept: $logs"
}

looping=true
for ((n = 1; n <= starts; n++)); do
  startFailed=false why=""
  # The output of the start before is not read for this one's.
  : >"$out"
  began=$(now)
  env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR --default-signal=INT TSST_HOME="$home" \
    TSST_BUILD_DIR="$build" setsid bash "$tree/scripts/run_station.sh" ${args[@]+"${args[@]}"} \
    </dev/null >"$out" 2>&1 &
  script=$!
  deadline=$((began + frameSeconds * 1000000))
  # The display is asked nothing before the script says it is up: a client that connects and
  # leaves before the window manager came would change what is measured.
  display="" frame=""
  while alive "$script" && [ "$(now)" -lt "$deadline" ]; do
    display=$(sed -n 's/^No display: the station runs on the virtual display \(:[0-9]*\) .*/\1/p' "$out")
    [ -n "$display" ] && break
    sleep 0.1
  done
  if [ -n "$display" ]; then
    while alive "$script" && [ "$(now)" -lt "$deadline" ]; do
      frame=$(DISPLAY=$display xdotool search --onlyvisible --classname '^tsst$' 2>/dev/null | head -1)
      [ -n "$frame" ] && break
      sleep 0.2
    done
  fi
  took=$((($(now) - began) / 1000))
  started=$(descendants "$script")
  if [ -n "$frame" ]; then
    [ "$took" -gt "$slowest" ] && slowest=$took
    total=$((total + took)) shown=$((shown + 1))
    [ -z "$firstDisplay" ] && firstDisplay=$display
    [ "$display" = "$firstDisplay" ] || fail "took another display number"
    if [[ " ${args[*]-} " = *" --vnc "* ]] && ! grep -q '^VNC server on ' "$out"; then
      fail "no VNC server told"
    fi
  elif grep -q '^The window manager of the virtual display did not start' "$out"; then
    fail "the window manager did not start"
  elif grep -q '^The virtual display did not start' "$out"; then
    fail "the virtual display did not start"
  elif grep -q '^The VNC server did not start' "$out"; then
    fail "the VNC server did not start"
  elif ! alive "$script"; then
    fail "the script ended before the frame showed"
  else
    fail "no frame within $frameSeconds s"
  fi

  # The stop: SIGTERM to the script, as `kill PID` sends it.
  kill -TERM "$script" 2>/dev/null
  stopDeadline=$(($(now) + 30000000))
  while alive "$script" && [ "$(now)" -lt "$stopDeadline" ]; do sleep 0.05; done
  if alive "$script"; then
    fail "the stop did not end within 30 s"
    kill -KILL -- "-$script" 2>/dev/null
  fi
  wait "$script" 2>/dev/null
  status=$?
  $startFailed || [ "$status" = 0 ] || fail "the script ended with $status after the stop"
  script=""

  # Nothing may be left: what it started, by process and start time, and any helper in this
  # process space; the display's socket (its file or its name) and lock files; the runtime folder.
  # What is left is removed, so the next start begins as the first did.
  while IFS=: read -r pid start name; do
    [ -n "$pid" ] && alive "$pid" "$start" && { leftover "process $name"; kill -KILL "$pid" 2>/dev/null; }
  done <<<"$started"
  for pid in $(for name in "${helpers[@]}"; do pgrep -x "$name"; done); do
    grep -q "^$pid:" <<<"$started" && continue
    leftover "process $(cat "/proc/$pid/comm" 2>/dev/null)"
    kill -KILL "$pid" 2>/dev/null
  done
  number=${display#:}
  [ -n "$number" ] || number=${firstDisplay#:}
  if [ -n "$number" ]; then
    socket="/tmp/.X11-unix/X$number"
    [ -e "$socket" ] && { leftover "X socket $socket"; rm -f "$socket"; }
    awk -v p="$socket" '$4 == "00010000" && ($8 == p || $8 == "@" p) { f = 1 } END { exit !f }' \
      /proc/net/unix && leftover "a listener on $socket"
    [ -e "/tmp/.X$number-lock" ] && { leftover "lock file /tmp/.X$number-lock"; rm -f "/tmp/.X$number-lock"; }
    [ -e "/tmp/.tsst-X$number.lock" ] &&
      { leftover "lock file /tmp/.tsst-X$number.lock"; rm -f "/tmp/.tsst-X$number.lock"; }
  fi
  for folder in /tmp/tsst-runtime.*; do
    [ -e "$folder" ] && { leftover "runtime folder"; rm -rf "$folder"; }
  done

  $startFailed && failed=$((failed + 1))
  if [ -n "$why" ]; then
    keep="$logs/start-$n"
    mkdir -p "$keep"
    cp "$out" "$keep/"
    mv "$home"/*-failed-*.log "$keep/" 2>/dev/null
    cp "$home"/*.log "$keep/" 2>/dev/null
    echo "start $n: ${why%; } (see $keep)"
  fi
  [ $((n % 10)) = 0 ] && echo "$n starts: $failed failed, $left leftovers"
done
looping=false
n=$((n - 1))
report
[ "$failed" -eq 0 ] && [ "$left" -eq 0 ]
