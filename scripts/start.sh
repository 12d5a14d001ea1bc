#!/usr/bin/env bash
# Installs what is missing, builds the station and starts it.
#
#   bash scripts/start.sh          the drive simulator on a linked port, the station against it
#   bash scripts/start.sh --demo   demonstration mode: no drive, no simulator
#
# With no display, the station runs under a virtual X server (Xvfb on :99); see README.md.
set -euo pipefail
cd "$(dirname "$0")/.."
demo=false
case "${1:-}" in
  "") ;;
  --demo) demo=true ;;
  *) echo "usage: bash scripts/start.sh [--demo]" >&2; exit 2 ;;
esac
bash scripts/build.sh
build="${TSST_BUILD_DIR:-build}"
export TSST_HOME="${TSST_HOME:-$HOME/.local/share/tsst}"
mkdir -p "$TSST_HOME/ports"

# The station's settings (Config.ini in its data folder). A first start gets the simulator's
# drive port; every start sets Demo= to the mode asked for.
data="$TSST_HOME/C/VadadevoruRunTimeFiles/tsst"
config="$data/Config.ini"
mkdir -p "$data"
if [ ! -f "$config" ]; then
  printf '[SYSTEM]\r\nDemo=False\r\nIO_Option=0\r\nTSPortSearch=False\r\n[MDRIVE1]\r\nMDrivePort=3\r\n' >"$config"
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

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  export DISPLAY=:99
  if ! xdpyinfo -display :99 >/dev/null 2>&1 && ! [ -e /tmp/.X11-unix/X99 ]; then
    Xvfb :99 -screen 0 1024x768x24 >/dev/null 2>&1 &
    sleep 1
  fi
  echo "No display: the station runs on the virtual display :99."
  echo "See it with:  xwd -root -display :99 | convert xwd:- station.png   (or attach a VNC server to :99)"
fi

if $demo; then
  exec "$build/programs/tsst/tsst"
fi

# The drive simulator on the drive's port (TSST_HOME/ports/COMn), with the station's I/O option.
port=$(value MDrivePort 3)
io=$(value IO_Option 0)
log="$TSST_HOME/drive_sim.log"
"$build/tools/drive_sim/drive_sim" --port "$port" --io "$io" </dev/null >"$log" 2>&1 &
sim=$!
stop_sim() { kill "$sim" 2>/dev/null || true; wait "$sim" 2>/dev/null || true; }
trap stop_sim EXIT
trap 'exit 130' INT TERM
for _ in $(seq 50); do [ -L "$TSST_HOME/ports/COM$port" ] && break; sleep 0.1; done
echo "Drive simulator on COM$port (its log: $log). Demonstration mode: bash scripts/start.sh --demo"
"$build/programs/tsst/tsst"
