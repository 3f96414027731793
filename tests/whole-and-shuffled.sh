#!/usr/bin/env bash
# Runs one test program as a developer does: all its cases in one process,
# first in their own order, then shuffled. CTest runs each case in a process
# of its own, which hides a case that leaves the process-wide store, a
# registry or a shared folder changed for the next one.
# whole-and-shuffled.sh <program> [seed]
set -u
program=$1
seed=${2:-$(( (RANDOM << 15 | RANDOM) % 99999 + 1 ))}

if ! "$program" --gtest_brief=1; then
  echo "whole-and-shuffled: $program failed run whole, in order"
  exit 1
fi
if ! "$program" --gtest_brief=1 --gtest_shuffle --gtest_random_seed="$seed"; then
  echo "whole-and-shuffled: $program failed run whole, shuffled with seed $seed;" \
       "repeat with: $program --gtest_shuffle --gtest_random_seed=$seed"
  exit 1
fi
