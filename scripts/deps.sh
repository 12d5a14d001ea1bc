#!/usr/bin/env bash
# Installs what building, running and testing the station need (Debian 12). Safe to run again.
set -euo pipefail
packages=(build-essential cmake ninja-build pkg-config
  qt6-base-dev libgl-dev libxcb1-dev libsqlite3-dev libqrencode-dev libsodium-dev
  libcups2 libgtest-dev libgmock-dev googletest
  # The screens and printouts draw the Windows families they are designed in with the Liberation
  # faces, made with the same widths; the tests take DejaVu for another machine's fonts.
  xvfb xauth fonts-liberation fonts-dejavu-core
  x11-utils x11-apps imagemagick  # xdpyinfo, and xwd and convert to look at the virtual display
  x11vnc  # start.sh --vnc: the virtual display offered to a VNC viewer
  # The virtual display's window manager, which gives a document the station opens a close box.
  jwm
  # Openbox, the window manager of several desktops, and Fluxbox: the tests' second and third
  # real displays.
  openbox fluxbox
  # xdotool: a document's viewer brought in front on the virtual display, and the scripts' tests'
  # presses there; iproute2: the tests' sockets listed (ss).
  xdotool iproute2
  # The station's documents (PDF): xdg-open, which without a desktop takes a document's type from
  # file, and MuPDF, a light viewer that registers for PDF.
  xdg-utils file mupdf)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
