#!/usr/bin/env bash
# Installs what is missing, builds the station and starts it.
# With no display, the station runs under a virtual X server (Xvfb on :99); see README.md.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
build="${TSST_BUILD_DIR:-build}"
export TSST_HOME="${TSST_HOME:-$HOME/.local/share/tsst}"
mkdir -p "$TSST_HOME"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  export DISPLAY=:99
  if ! xdpyinfo -display :99 >/dev/null 2>&1 && ! [ -e /tmp/.X11-unix/X99 ]; then
    Xvfb :99 -screen 0 1024x768x24 >/dev/null 2>&1 &
    sleep 1
  fi
  echo "No display: the station runs on the virtual display :99."
  echo "See it with:  xwd -root -display :99 | convert xwd:- station.png   (or attach a VNC server to :99)"
fi
exec "$build/programs/tsst/tsst"
