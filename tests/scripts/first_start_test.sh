#!/usr/bin/env bash
# scripts/run_station.sh's first start with a stand-in for the station: it leaves the two example
# lists in C:\Cutlists (replacing older files of those names), as the station's own first start
# does, and a later start copies nothing.
#   bash first_start_test.sh <repository root>
set -uo pipefail
root=$(cd "${1:-$(dirname "$0")/../..}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# The build: a station that ends at once, and the example lists beside it.
fake="$work/build"
mkdir -p "$fake/programs/tsst"
printf '#!/usr/bin/env bash\nexit 0\n' >"$fake/programs/tsst/tsst"
chmod +x "$fake/programs/tsst/tsst"
for list in AluminumExampleList WoodExampleList; do echo "$list delivered" >"$fake/programs/tsst/$list.tdb"; done

home="$work/home"
lists="$home/C/Cutlists"
# A display is named, so that no virtual display is started; demonstration mode starts no simulator.
start() {
  DISPLAY=:the-test TSST_HOME="$home" TSST_BUILD_DIR="$fake" bash "$root/scripts/run_station.sh" --demo \
    >"$work/out" 2>&1 || fail "$1: the script failed: $(cat "$work/out")"
}

# A first start, with an older wood list already in C:\Cutlists.
mkdir -p "$lists"
echo old >"$lists/WoodExampleList.tdb"
start first
for list in AluminumExampleList WoodExampleList; do
  [ "$(cat "$lists/$list.tdb" 2>/dev/null)" = "$list delivered" ] || fail "first: $list.tdb is not the delivered list"
done
[ -f "$home/C/VadadevoruRunTimeFiles/tsst/Config.ini" ] || fail "first: no Config.ini"

# A later start copies nothing, even when the lists were deleted.
rm "$lists/AluminumExampleList.tdb" "$lists/WoodExampleList.tdb"
start later
[ -z "$(ls -A "$lists")" ] || fail "later: C:\\Cutlists holds $(ls "$lists")"

[ "$failures" -eq 0 ] && echo "PASS" || exit 1
