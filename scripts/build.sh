#!/usr/bin/env bash
# Configures and builds one build folder: build.sh <folder> [cmake options...]
# BUILD_TARGET names one target to build instead of all.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=$1
shift
generator=()
if command -v ninja >/dev/null 2>&1; then
  generator=(-G Ninja)
fi
cmake -S "$root" -B "$root/$dir" "${generator[@]}" "$@"
target=()
if [ -n "${BUILD_TARGET:-}" ]; then
  target=(--target "$BUILD_TARGET")
fi
cmake --build "$root/$dir" -j "$(nproc)" "${target[@]}"
