#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# tools/play.sh's build in a fresh folder on a machine without the test and benchmark packages
# (simulated: CMake is told not to find GTest, GMock and Google Benchmark). The configuration and
# the build of the game must succeed, build nothing of the tests or benchmarks, and give a game
# that plays a level.
#
#   tests/package/play_build_test.sh BUILD-DIR
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:?usage: play_build_test.sh BUILD-DIR}
rm -rf "$build"
trap 'rm -rf "$build"' EXIT

start=$(date +%s)
bash "$root/tools/play.sh" --build-only "$build" --no-warn-unused-cli \
  -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_GMock=ON \
  -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON
echo "play_build_test: configured and built in $(( $(date +%s) - start )) s"

# Nothing of the tests or benchmarks was even configured.
targets=$(ninja -C "$build" -t targets all)
if grep -E '^(tests_|bench/|[a-z_]*_bench)' <<<"$targets" | grep -q .; then
  echo "play_build_test: the play build has test or benchmark targets:" >&2
  grep -E '^(tests_|bench/|[a-z_]*_bench)' <<<"$targets" | head >&2
  exit 1
fi
if grep -E '^(GTest|GMock|benchmark)_DIR:PATH=/' "$build/CMakeCache.txt"; then
  echo "play_build_test: the play build found a test package" >&2
  exit 1
fi

# The game it built plays a level, headless, on a data folder of its own.
data="$build/data"
"$build/app/lumiq" --headless --autoplay 1 --seed 5 --data-dir "$data" 2> "$build/run.log" || {
  echo "play_build_test: the game of the play build did not play its level:" >&2
  tail -n 20 "$build/run.log" >&2
  exit 1
}
grep -q "Level cleared: 1" "$build/run.log"
echo "play_build_test: the play build plays"
