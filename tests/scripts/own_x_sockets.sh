# Sourced first by a test of the start script's virtual display: the test runs again with a /tmp
# and a network of its own (the X sockets' folder and the names they listen on besides), so that
# neither the machine's displays nor other tests meanwhile come into it, and it knows which number
# each start takes. Sets repo to the repository root (the test's first argument) and sources the
# stand-ins. Where no namespaces of its own can be had, the test is skipped.
#   . "$(dirname "$0")/own_x_sockets.sh" "$@"
if [ -z "${TSST_OWN_X_SOCKETS:-}" ]; then
  command -v unshare >/dev/null || { echo "SKIP: unshare is not installed"; exit 77; }
  if [ "$(id -u)" = 0 ]; then ns=(); else ns=(--user --map-root-user); fi
  ns+=(--mount --net --pid --fork --mount-proc --kill-child)
  unshare "${ns[@]}" true 2>/dev/null ||
    { echo "SKIP: no namespaces of its own here (unshare ${ns[*]})"; exit 77; }
  TSST_OWN_X_SOCKETS=1 exec unshare "${ns[@]}" bash "$0" "$@"
fi
# The repository stays where it is, below /tmp too (a clone there): reached through a descriptor
# opened before the new /tmp hides it, and bound again at its own path.
repo=$(cd "${1:-$(dirname "$0")/../..}" && pwd -P)
exec {kept}<"$repo"
mount -t tmpfs -o mode=1777 tsst-tmp /tmp || { echo "FAIL: no /tmp of its own"; exit 1; }
if [ ! -d "$repo" ]; then
  mkdir -p "$repo" && mount --no-canonicalize --bind "/proc/self/fd/$kept" "$repo" ||
    { echo "FAIL: the repository $repo is not reached below the new /tmp"; exit 1; }
fi
exec {kept}<&-
. "$(dirname "$0")/stand_ins.sh"
