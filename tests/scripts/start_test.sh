#!/usr/bin/env bash
# scripts/start.sh refuses VNC settings it cannot use before it installs or builds anything (a
# first build takes many minutes): an address other than localhost without a password file, a
# password file that is not a readable file holding something (missing, empty, a folder,
# unreadable), named in the refusal. A usable password file, or settings given without --vnc,
# let the build go on.
# The set-up and build programs are stand-ins that note their call and fail.
#   bash start_test.sh <repository root>
set -uo pipefail
root=$(cd "${1:-$(dirname "$0")/../..}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

mkdir -p "$work/bin"
for tool in dpkg-query apt-get sudo cmake ninja; do
  printf '#!/usr/bin/env bash\necho "%s $*" >>"%s/built"\nexit 1\n' "$tool" "$work" >"$work/bin/$tool"
  chmod +x "$work/bin/$tool"
done

# $1: the case; $2: start.sh's arguments; $3: the refusal's words (none: the build must be tried);
# then the settings.
start() {
  local name=$1 args=$2 refusal=$3 status
  shift 3
  rm -f "$work/built"
  env -u DISPLAY -u TSST_VNC_LISTEN -u TSST_VNC_PASSWORD_FILE PATH="$work/bin:$PATH" \
    TSST_HOME="$work/home" TSST_BUILD_DIR="$work/build" "$@" \
    bash "$root/scripts/start.sh" $args >"$work/out" 2>&1
  status=$?
  if [ -n "$refusal" ]; then
    [ "$status" = 2 ] || fail "$name: ended with $status, not 2"
    grep -qF "$refusal" "$work/out" || fail "$name: not refused with '$refusal': $(cat "$work/out")"
    [ -e "$work/built" ] && fail "$name: refused only after $(head -1 "$work/built")"
  else
    [ -e "$work/built" ] || fail "$name: the build was not tried ($(cat "$work/out"))"
  fi
}

start open-without-password --vnc "set TSST_VNC_PASSWORD_FILE" TSST_VNC_LISTEN=0.0.0.0

mkdir -p "$work/passwords/folder"
: >"$work/passwords/empty"
printf 'secret12' >"$work/passwords/unreadable"
chmod 000 "$work/passwords/unreadable"
printf 'secret12' >"$work/passwords/usable"
# Each password file that cannot be used, on another address and on localhost.
for bad in missing:"is not there" empty:"is empty" folder:"is not a file" unreadable:"cannot be read"; do
  file="$work/passwords/${bad%%:*}"
  # Whoever reads every file (root) reads this one too, as x11vnc would.
  [ "${bad%%:*}" = unreadable ] && [ -r "$file" ] && continue
  start "${bad%%:*}-password" "--demo --vnc" "The VNC password file $file ${bad#*:}" \
    TSST_VNC_LISTEN=127.0.0.2 TSST_VNC_PASSWORD_FILE="$file"
  start "${bad%%:*}-password-localhost" --vnc "The VNC password file $file ${bad#*:}" \
    TSST_VNC_PASSWORD_FILE="$file"
done
start usable-password --vnc "" TSST_VNC_LISTEN=127.0.0.2 TSST_VNC_PASSWORD_FILE="$work/passwords/usable"
start named-without-vnc --demo "" TSST_VNC_LISTEN=0.0.0.0 TSST_VNC_PASSWORD_FILE="$work/passwords/empty"

[ "$failures" -eq 0 ] && echo "PASS" || exit 1
