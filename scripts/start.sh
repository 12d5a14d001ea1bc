#!/usr/bin/env bash
# Installs what is missing, builds the station and starts it.
#
#   bash scripts/start.sh          the drive simulator on a linked port, the station against it
#   bash scripts/start.sh --demo   demonstration mode: no drive, no simulator
#   bash scripts/start.sh --vnc    (with either) the virtual display offered to a VNC viewer
#
# With no display, the station runs on a virtual X display of its own; see README.md.
set -euo pipefail
cd "$(dirname "$0")/.."
vnc=false
for arg in "$@"; do
  case "$arg" in
    --demo) ;;
    --vnc) vnc=true ;;
    *) echo "usage: bash scripts/start.sh [--demo] [--vnc]" >&2; exit 2 ;;
  esac
done
# VNC settings that would be refused are told before the build, not after it.
. scripts/vnc_settings.sh
if $vnc && ! vnc_settings_usable; then exit 2; fi
# Only what the start runs: a first start does not wait for the tests to build.
bash scripts/build.sh station
# exec: the process that was started is the one that runs the station, so a stop request sent to
# it (Ctrl-C, kill) reaches scripts/run_station.sh.
exec bash scripts/run_station.sh "$@"
