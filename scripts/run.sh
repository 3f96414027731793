#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it; arguments are
# passed on (settings as name=value, a file to open). Without a file to open
# it opens the sample survey in ~/orvane/SampleSurvey, which the first run
# generates: photos of a synthetic landscape taken along a drone's flight,
# their camera's calibration and their project.
#
# Only what the program needs is built (the target orvane_program: no test,
# no benchmark), into the same folder and with the same settings as
# scripts/test.sh, so either command goes on from the other's build.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/install-deps.sh
BUILD_TARGET=orvane_program bash scripts/build.sh build

names_file=no
for argument in "$@"; do
  case $argument in
    *=*) ;;
    *) if [ -r "$argument" ]; then names_file=yes; fi ;;
  esac
done

sample=()
if [ "$names_file" = no ]; then
  survey="$HOME/orvane/SampleSurvey"
  project="$survey/SampleSurvey.orv"
  if [ ! -f "$project" ]; then
    echo "Generating the sample survey in $survey"
    "$root/build/bin/orvane-samplesurvey" --out "$survey/images" --count 30 \
      --calib "$survey/calib" --project "$project"
  fi
  # The program looks calibrations up in its data folder: there the wizard
  # finds this camera for the survey's photos, and a live project for the
  # same photos sent by the frame sender.
  for calibration in "$survey"/calib/*.cam; do
    if [ -f "$calibration" ]; then cp "$calibration" "$root/build/data/calib/"; fi
  done
  sample=("$project")
fi
exec "$root/build/bin/orvane" "${sample[@]}" "$@"
