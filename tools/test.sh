#!/usr/bin/env bash
# Installs what is missing, builds Lumiq with warnings as errors, and runs every test.
# Exits non-zero when the build or any test fails.
#   tools/test.sh           the CI configuration (optimized, -Werror)
#   tools/test.sh asan      the same under AddressSanitizer and UBSan
set -euo pipefail
cd "$(dirname "$0")/.."

PRESET="${1:-ci}"
JOBS="$(nproc 2>/dev/null || echo 2)"

bash tools/setup.sh
cmake --preset "$PRESET"
cmake --build --preset "$PRESET" -j "$JOBS"
# No window and no sound card are needed: tests use the headless backend, SDL's offscreen video
# driver and its dummy audio driver.
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
# The web tests talk to a server of their own on the loopback address: never through a proxy.
export NO_PROXY="127.0.0.1,localhost${NO_PROXY:+,$NO_PROXY}" no_proxy="127.0.0.1,localhost${no_proxy:+,$no_proxy}"
ctest --preset "$PRESET" -j "$JOBS" --no-tests=error
