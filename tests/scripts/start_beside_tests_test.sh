#!/usr/bin/env bash
# scripts/start.sh in the configured and built tree this test runs in, as beside a test run of the
# same folder: its own set-up and build (the real ones) configure nothing again and build only what
# the start runs, so none of the files a test run reads (the build file, each folder's test list,
# the test programs' lists) is rewritten; and the station comes up on its virtual display.
#   bash start_beside_tests_test.sh <repository root> <build folder>
. "$(dirname "$0")/stand_ins.sh"
need xdotool ninja dpkg-query
built=$(cd "${2:?the build folder}" && pwd)
[ -f "$built/build.ninja" ] || { echo "FAIL: $built is not configured"; exit 1; }
# Whatever the start's build would do here is a change of the tree, not what this test looks at.
if ! ninja -C "$built" -n station 2>&1 | grep -q 'no work to do'; then
  echo "SKIP: $built is not built (build it, then run this test)"
  exit 77
fi
# The set-up installs nothing here: a package it would install skips the test.
mkdir -p "$work/bin"
for tool in sudo apt-get; do
  printf '#!/usr/bin/env bash\nexit 1\n' >"$work/bin/$tool"
  chmod +x "$work/bin/$tool"
done
PATH="$work/bin:$PATH" bash "$root/scripts/deps.sh" >/dev/null 2>&1 ||
  { echo "SKIP: scripts/deps.sh would install packages"; exit 77; }

# What a test run reads, with its time of change and its contents.
readByTests() {
  local files=()
  mapfile -d '' files < <(find "$built" -type f \( -name build.ninja -o -name CTestTestfile.cmake \
    -o -name '*_include.cmake' -o -name '*_tests.cmake' \) -print0 | sort -z)
  stat -c '%.9Y %s %n' "${files[@]}"
  md5sum "${files[@]}"
}
readByTests >"$work/before"
grep -q '/build.ninja$' "$work/before" && grep -q '_include.cmake$' "$work/before" &&
  grep -q '/CTestTestfile.cmake$' "$work/before" || { echo "FAIL: no test lists in $built"; exit 1; }

home="$work/station"
runEnv=(PATH="$work/bin:$PATH")
startReal start.sh
withinSeconds=30 within eval '[ -n "$(pgrep -P "$script" -x tsst)" ]' || { fail "no station process"; finish; }
withinSeconds=60 within eval \
  '[ -n "$(DISPLAY=$display xdotool search --onlyvisible --name "Positioning Software" 2>/dev/null)" ]' ||
  fail "the station's frame does not show"

readByTests >"$work/after"
diff "$work/before" "$work/after" >"$work/changed" ||
  fail "the start rewrote what a test run reads: $(grep -c '^>' "$work/changed") lines changed, as" \
    "$(grep -m3 '^>' "$work/changed" | tr '\n' ' ')"
finish
