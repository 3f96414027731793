#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the normal build,
# then the non-GUI libraries under AddressSanitizer+UndefinedBehaviorSanitizer,
# then the concurrency tests under ThreadSanitizer, then the fuzz targets.
# The OpenGL tests run on a virtual display. ORVANE_TEST_WHOLE=1 also runs
# every test program of the normal build whole and shuffled, as a developer
# runs one (ctest -C Whole -L whole).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
jobs=$(nproc)

bash scripts/install-deps.sh

# The benchmarks are run by hand (bench/run-all.sh); no suite here runs them.
bash scripts/build.sh build -DORVANE_BUILD_BENCH=OFF
(cd build && ctest -j "$jobs" --output-on-failure -LE gl)
# The OpenGL tests (label gl) draw through Mesa's software renderer on a
# virtual X display; CTest gives them the rest of their environment.
(cd build && xvfb-run -a -s "-screen 0 1280x1024x24 +extension GLX" \
  ctest -j "$jobs" --output-on-failure -L gl)
if [ "${ORVANE_TEST_WHOLE:-0}" = 1 ]; then
  (cd build && ctest -C Whole -j "$jobs" --output-on-failure -L whole -LE gl)
fi

bash scripts/build.sh build-asan -DORVANE_SANITIZE="address;undefined" \
  -DORVANE_BUILD_GUI=OFF -DORVANE_BUILD_BENCH=OFF
(cd build-asan && ASAN_OPTIONS=detect_leaks=1 ctest -j "$jobs" --output-on-failure)

BUILD_TARGET=tsan_tests bash scripts/build.sh build-tsan -DORVANE_SANITIZE=thread \
  -DORVANE_BUILD_GUI=OFF -DORVANE_BUILD_BENCH=OFF
# TSan cannot map its shadow memory under the kernel's widest address
# randomisation; running without randomisation is the documented remedy.
(cd build-tsan && setarch "$(uname -m)" -R ctest -j "$jobs" --output-on-failure -L tsan)

bash scripts/fuzz.sh "${ORVANE_FUZZ_SECONDS:-30}"
