#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what is missing, builds Lumiq and runs every test. Exits non-zero when a build, a test
# or a fuzz run fails.
#   tools/test.sh           everything CI runs: the suite in the CI configuration (optimized,
#                           warnings as errors), the suite again under AddressSanitizer and UBSan,
#                           the browser build's tests, and a short run of every fuzz target
#   tools/test.sh ci        only the suite in the CI configuration
#   tools/test.sh asan      only the suite under AddressSanitizer and UBSan
#   tools/test.sh web       only the browser build: the tests compiled to WebAssembly under Node,
#                           and the page in headless Chromium at a phone's size
#   tools/test.sh fuzz [S]  only the fuzz targets, S seconds each
set -euo pipefail
cd "$(dirname "$0")/.."

STAGE="${1:-all}"
JOBS="$(nproc 2>/dev/null || echo 2)"

# No window and no sound card are needed: tests use the headless backend, SDL's offscreen video
# driver and its dummy audio driver.
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
# The web tests talk to a server of their own on the loopback address: never through a proxy.
export NO_PROXY="127.0.0.1,localhost${NO_PROXY:+,$NO_PROXY}" no_proxy="127.0.0.1,localhost${no_proxy:+,$no_proxy}"

suite() {
  local preset="$1"
  echo "test: building and running the suite ($preset)"
  cmake --preset "$preset"
  cmake --build --preset "$preset" -j "$JOBS"
  ctest --preset "$preset" -j "$JOBS" --no-tests=error
}

bash tools/setup.sh
case "$STAGE" in
  all)
    suite ci
    suite asan
    bash tools/web.sh --test
    bash tools/fuzz.sh 20
    ;;
  ci|asan) suite "$STAGE" ;;
  web) bash tools/web.sh --test ;;
  fuzz) bash tools/fuzz.sh "${2:-20}" ;;
  *) echo "usage: tools/test.sh [ci|asan|web|fuzz [SECONDS]]" >&2; exit 2 ;;
esac
echo "test: all passed ($STAGE)"
