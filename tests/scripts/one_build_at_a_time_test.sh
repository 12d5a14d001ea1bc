#!/usr/bin/env bash
# scripts/build.sh twice in one build folder, as a start (`build.sh station`) beside a first test
# run (`build.sh`, everything): the second says it waits and does nothing, not even its set-up,
# until the first has ended; the first ends well; the second then finds nothing left to build,
# and Ninja's logs read cleanly. A second build stopped by Ctrl-C while it waits ends at once and
# leaves the folder as it was, the first going on undisturbed.
# The real build.sh in a repository of its own, on a small CMake project whose one slow step
# lasts until the test lets it end; the set-up is a stand-in that installs nothing.
#   bash one_build_at_a_time_test.sh <repository root>
set -uo pipefail
root=$(cd "${1:-$(dirname "$0")/../..}" && pwd)
for tool in cmake ninja cc flock setsid md5sum; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
work=$(mktemp -d)
groups=()
# A build that has not ended, with all it started, when the test ends early.
cleanup() {
  local g
  for g in "${groups[@]}"; do ended "$g" || kill -KILL -- "-$g" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
# Whether process $1, started by this test, has ended (waited for, or not yet).
ended() {
  local stat
  stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 0
  stat=${stat##*) }
  [ "${stat:0:1}" = Z ]
}
# Waits up to $1 seconds for the command to succeed.
within() {
  local tenths=$(($1 * 10))
  shift
  for _ in $(seq "$tenths"); do "$@" && return 0; sleep 0.1; done
  return 1
}

repo="$work/repo"
mkdir -p "$repo/scripts"
cp "$root/scripts/build.sh" "$repo/scripts/"
cat >"$repo/scripts/deps.sh" <<'DEPS'
echo "$WHO set-up" >>"$NOTES"
DEPS
# Each step notes its beginning and its end, and whose build ran it; the slow one ends once
# $RELEASE is there (within a minute).
cat >"$repo/step.sh" <<'STEP'
echo "$WHO $1 begins" >>"$NOTES"
if [ "$1" = slow ]; then
  i=0
  until [ -e "$RELEASE" ]; do i=$((i + 1)); [ "$i" -le 600 ] || exit 1; sleep 0.1; done
fi
cp "$2" "$3"
echo "$WHO $1 ends" >>"$NOTES"
STEP
cat >"$repo/CMakeLists.txt" <<'PROJECT'
cmake_minimum_required(VERSION 3.20)
project(throwaway C)
add_custom_command(OUTPUT slow.c
  COMMAND sh ${CMAKE_SOURCE_DIR}/step.sh slow ${CMAKE_SOURCE_DIR}/slow.c.in slow.c
  DEPENDS step.sh slow.c.in)
add_executable(station station.c slow.c)
add_custom_command(OUTPUT tests.c
  COMMAND sh ${CMAKE_SOURCE_DIR}/step.sh tests ${CMAKE_SOURCE_DIR}/tests.c.in tests.c
  DEPENDS step.sh tests.c.in)
add_executable(tests tests.c)
PROJECT
echo 'int slow(void) { return 0; }' >"$repo/slow.c.in"
printf 'int slow(void);\nint main(void) { return slow(); }\n' >"$repo/station.c"
echo 'int main(void) { return 0; }' >"$repo/tests.c.in"
build="$repo/build"
export NOTES="$work/notes" RELEASE="$work/release"

# build.sh with the arguments given, as $1 ("A": everything, "B": the station), in a process group
# of its own with SIGINT taken as at a terminal; its output in $work/$1.out. Sets pid.
buildAs() {
  local who=$1
  shift
  env -u TSST_BUILD_DIR --default-signal=INT TSST_JOBS=2 WHO="$who" \
    setsid bash "$repo/scripts/build.sh" "$@" >"$work/$who.out" 2>&1 &
  pid=$!
  groups+=("$pid")
}
noted() { grep -qx "$1" "$NOTES" 2>/dev/null; }
waits() { grep -qF "Another build is running in build/; waiting for it to end." "$work/$1.out"; }
# The status of process $2 once it ended (within $3 seconds), or "running", in variable $1.
statusOf() {
  if within "$3" ended "$2"; then wait "$2"; printf -v "$1" %s $?; else printf -v "$1" running; fi
}
# Every file and folder in the build folder, with its times of change and its contents.
listing() {
  find "$build" -printf '%p %y %s %T@ %C@\n' | sort
  find "$build" -type f -print0 | sort -z | xargs -0 md5sum
}
# Ninja's view of the folder afterwards: nothing to do, and its logs read without a complaint.
nothingLeft() {
  ninja -C "$build" -n >"$work/left" 2>&1
  grep -q 'no work to do' "$work/left" || fail "$1: Ninja has work left: $(cat "$work/left")"
  grep -qiE 'premature|recovering|warning' "$work/left" && fail "$1: Ninja's logs: $(cat "$work/left")"
}

# A first build of everything, under way in its slow step; the station's build beside it.
buildAs A
a=$pid
within 60 noted "A slow begins" || fail "the first build's slow step did not begin: $(cat "$work/A.out")"
buildAs B station
b=$pid
within 10 waits B || fail "the second build did not say it waits: $(cat "$work/B.out")"
# Time enough for a second build that does not wait to begin a step.
sleep 1
touch "$RELEASE"
statusOf aStatus "$a" 60
[ "$aStatus" = 0 ] || fail "the first build: $aStatus ($(cat "$work/A.out"))"
statusOf bStatus "$b" 60
[ "$bStatus" = 0 ] || fail "the second build: $bStatus ($(cat "$work/B.out"))"
# Nothing of the second before the first's last step; its Ninja found everything built.
awk '$1 == "A" { lastA = NR } $1 == "B" && !firstB { firstB = NR }
  END { exit !(lastA && firstB > lastA) }' "$NOTES" ||
  fail "the second build did not wait for the first: $(tr '\n' ';' <"$NOTES")"
dup=$(awk '{ print $2, $3 }' "$NOTES" | grep ' begins$' | sort | uniq -d)
[ -z "$dup" ] || fail "steps run twice: $dup"
grep -q 'no work to do' "$work/B.out" || fail "the second build built again: $(cat "$work/B.out")"
nothingLeft "both builds"

# The slow step to do again, in a second full build; a station's build beside it, stopped by
# Ctrl-C while it waits.
rm -f "$RELEASE" "$NOTES"
touch "$repo/slow.c.in"
buildAs A
a=$pid
within 60 noted "A slow begins" || fail "the second full build's slow step did not begin: $(cat "$work/A.out")"
listing >"$work/before"
buildAs B station
b=$pid
within 10 waits B || fail "the stopped build did not say it waits: $(cat "$work/B.out")"
kill -INT -- "-$b"
statusOf bStatus "$b" 3
[ "$bStatus" = 130 ] || fail "the stopped build, 3 s after Ctrl-C: $bStatus ($(cat "$work/B.out"))"
listing >"$work/after"
diff "$work/before" "$work/after" >"$work/changed" ||
  fail "the stopped build changed the folder: $(grep '^[<>]' "$work/changed" | head -5 | tr '\n' ';')"
ended "$a" && fail "the first build ended with the stopped one: $(cat "$work/A.out")"
touch "$RELEASE"
statusOf aStatus "$a" 60
[ "$aStatus" = 0 ] || fail "the full build beside the stopped one: $aStatus ($(cat "$work/A.out"))"
grep -q '^B' "$NOTES" && fail "the stopped build did something: $(grep '^B' "$NOTES" | tr '\n' ';')"
nothingLeft "after the stopped build"

[ "$failures" -eq 0 ] && echo "PASS" || exit 1
