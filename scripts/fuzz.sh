#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a while from its
# seed corpus: fuzz.sh [seconds per target, default 30]. Two at a time. A
# target whose folder holds a file "max_len" takes inputs up to that many
# bytes (libFuzzer's default stops at 4096, or at the largest seed).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
seconds=${1:-30}

CC=clang CXX=clang++ BUILD_TARGET=fuzzers bash scripts/build.sh build-fuzz -DORVANE_BUILD_FUZZ=ON \
  -DORVANE_BUILD_TESTS=OFF -DORVANE_BUILD_BENCH=OFF -DORVANE_BUILD_GUI=OFF

run_one() {
  local name=${1%%=*} corpus=${1#*=}
  local work length=()
  work=$(mktemp -d)
  cp -r "$corpus"/. "$work"/ 2>/dev/null || true
  if [ -f "$corpus/../max_len" ]; then
    length=(-max_len="$(cat "$corpus/../max_len")")
  fi
  if "build-fuzz/bin/$name" -max_total_time="$seconds" -rss_limit_mb=2048 "${length[@]}" \
       -print_final_stats=1 "$work" >"build-fuzz/$name.log" 2>&1; then
    echo "fuzz: $name passed"
    rm -rf "$work"
  else
    echo "fuzz: $name FAILED"
    tail -40 "build-fuzz/$name.log"
    rm -rf "$work"
    return 1
  fi
}

status=0
pids=()
while read -r line; do
  [ -n "$line" ] || continue
  run_one "$line" &
  pids+=($!)
  if [ ${#pids[@]} -ge 2 ]; then
    wait "${pids[0]}" || status=1
    pids=("${pids[@]:1}")
  fi
done < build-fuzz/fuzzers.txt
for pid in "${pids[@]}"; do
  wait "$pid" || status=1
done
exit $status
