#!/usr/bin/env bash
# Runs every benchmark program of a build and prints one table of their
# goals: path, ratio, goal, pass. Exits non-zero when any goal is missed or
# any program fails. bench/run-all.sh [build folder, default build]
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin="$root/${1:-build}/bin"
shopt -s nullglob
programs=("$bin"/bench_*)
if [ ${#programs[@]} -eq 0 ]; then
  echo "no benchmark programs in $bin; build first (bash scripts/build.sh build)" >&2
  exit 2
fi

rows=()
status=0
for program in "${programs[@]}"; do
  name=$(basename "$program")
  echo "== $name" >&2
  output=$("$program" 2>&1)
  code=$?
  printf '%s\n' "$output" | grep -v '^goal: ' >&2
  found=0
  while IFS= read -r line; do
    rows+=("${line#goal: }")
    found=1
  done < <(printf '%s\n' "$output" | grep '^goal: ')
  if [ $found -eq 0 ]; then
    rows+=("$name | - | - | FAIL (exit $code, no result)")
  fi
  [ $code -eq 0 ] || status=1
done

echo
printf '%s\n' "path | ratio | goal | pass" "${rows[@]}" | column -t -s '|' -o '|'
exit $status
