#!/usr/bin/env bash
# built-through-link.sh <build folder> <sample survey program>
# The program of the build folder, started through a link in another folder
# (as a user's ~/bin/orvane would be), finds its engine, libraries and data
# folder beside the real file, as the loader finds its libraries.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(realpath "$1")
samplesurvey=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$samplesurvey" --out "$work/survey/images" --count 3 --size 320x240 --calib "$work/survey/calib" \
  --project "$work/survey/Survey.orv" >/dev/null
mkdir -p "$work/links"
ln -s "$build/bin/orvane" "$work/links/orvane"
bash "$here/start-and-check.sh" "$work/links/orvane" "$build/bin/../data" "$build/bin" "$work/survey/Survey.orv" \
  "$work/run"
