#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it; arguments are
# passed on (settings as name=value, a file to open).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/install-deps.sh
bash scripts/build.sh build
exec "$root/build/bin/orvane" "$@"
