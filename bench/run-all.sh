#!/usr/bin/env bash
# Runs every benchmark program of a build and prints one table of their
# goals: path, ratio, goal, pass. Exits non-zero when any goal is missed or
# any program fails. bench/run-all.sh [build folder, default build]: an
# absolute folder, or one relative to the current folder or to the source
# tree.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
folder=${1:-build}
if [ -d "$folder" ]; then
  bin="$(cd "$folder" && pwd)/bin"
elif [ -d "$root/$folder" ]; then
  bin="$(cd "$root/$folder" && pwd)/bin"
else
  echo "no build folder $folder" >&2
  exit 2
fi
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
    status=1
  fi
  [ $code -eq 0 ] || status=1
done

echo
printf '%s\n' "path | ratio | goal | pass" "${rows[@]}" | column -t -s '|' -o '|'
exit $status
