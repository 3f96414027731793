#!/usr/bin/env bash
# start-and-check.sh <program> <data folder> <library folder> <project> <work folder>
# Starts <program> (a path as a user types it: possibly a link in another
# folder) offscreen on <project>, from a working folder of its own, with no
# library path set. Passes when the program says it loaded the engine, found
# <data folder> and opened the project, and every library of ours it mapped
# lies in <library folder>.
set -euo pipefail
program=$1
data=$2
libraries=$3
project=$4
work=$5
mkdir -p "$work/home" "$work/elsewhere"
pid=
cleanup() {
  if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; fi
}
trap cleanup EXIT
fail() {
  echo "FAILED ($program): $*" >&2
  echo "--- program's standard error:" >&2
  cat "$work/err.txt" >&2 || true
  exit 1
}

cd "$work/elsewhere"
env -u LD_LIBRARY_PATH -u TARNEL_LIBRARY_PATH -u TARNEL_LD_LIBRARY_PATH HOME="$work/home" \
  QT_QPA_PLATFORM=offscreen "$program" "$project" >"$work/out.txt" 2>"$work/err.txt" &
pid=$!

quoted_data=$(sed 's/[][\.*^$/]/\\&/g' <<<"$data")
expected=("Orvane:3 SDK [^ ]* loaded\." "Orvane:3 Data folder: $quoted_data$" "Orvane:3 Project [^ ]* opened\.")
deadline=$((SECONDS + 120))
for line in "${expected[@]}"; do
  until grep -q "$line" "$work/err.txt"; do
    kill -0 "$pid" 2>/dev/null || fail "the program ended before it logged \"$line\""
    [ "$SECONDS" -lt "$deadline" ] || fail "no \"$line\" within 120 s"
    sleep 0.2
  done
done

[ ! -e "$work/home/mapscache" ] || fail "a second map cache was made beside the configured one: $work/home/mapscache"
[ -f "$work/home/orvane/mapcache/TileCache.qmdb" ] || fail "the configured map cache holds no tile database"

ours=$(grep -o '/[^ ]*/lib\(tarnel\|orvane_[a-z]*\|OrvaneSDK\)\.so' "/proc/$pid/maps" | sort -u)
[ -n "$ours" ] || fail "no library of ours is mapped"
if echo "$ours" | grep -v "^$libraries/"; then
  fail "the libraries above were not taken from $libraries"
fi
grep -q "^$libraries/libOrvaneSDK.so$" <<<"$ours" || fail "the engine was not loaded from $libraries"
echo "$program started from $work/elsewhere and loaded:"
echo "$ours"
