#!/usr/bin/env bash
# install-and-start.sh <build folder> <sample survey program>
# Installs the build into a temporary prefix, makes a small sample survey and
# starts the installed program on it, offscreen, from an unrelated working
# folder with no library path set. Passes when the program says it loaded
# the engine, found its data folder and opened the survey, and every
# library of ours it mapped lies in the prefix.
set -euo pipefail
build=$1
samplesurvey=$2
work=$(mktemp -d)
pid=
cleanup() {
  if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAILED: $*" >&2
  echo "--- program's standard error:" >&2
  cat "$work/err.txt" >&2 || true
  exit 1
}

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >"$work/install.txt"
for file in bin/orvane lib/orvane/libOrvaneSDK.so share/orvane/data/Orvane.cfg share/orvane/help/EN/Home.html \
            share/orvane/help/CN/Home.html; do
  [ -e "$prefix/$file" ] || fail "the install holds no $file"
done

"$samplesurvey" --out "$work/survey/images" --count 3 --size 320x240 --calib "$work/survey/calib" \
  --project "$work/survey/Survey.orv" >/dev/null

mkdir -p "$work/home" "$work/elsewhere"
cd "$work/elsewhere"
env -u LD_LIBRARY_PATH -u TARNEL_LIBRARY_PATH -u TARNEL_LD_LIBRARY_PATH HOME="$work/home" \
  QT_QPA_PLATFORM=offscreen "$prefix/bin/orvane" "$work/survey/Survey.orv" >"$work/out.txt" 2>"$work/err.txt" &
pid=$!

expected=("Orvane:3 SDK [^ ]* loaded\." "Orvane:3 Data folder: $prefix/bin/\.\./share/orvane/data$"
          "Orvane:3 Project Survey opened\.")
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
if echo "$ours" | grep -v "^$prefix/lib/orvane/"; then
  fail "the libraries above were not taken from the install"
fi
grep -q "^$prefix/lib/orvane/libOrvaneSDK.so$" <<<"$ours" || fail "the engine was not loaded from the install"
echo "The installed program started from $work/elsewhere and loaded:"
echo "$ours"
