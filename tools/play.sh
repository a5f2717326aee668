#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what building and running Lumiq needs, builds the game alone (the release preset: no
# tests, no benchmarks, no package) and starts it in a window.
#
#   tools/play.sh [GAME-ARGUMENTS]...        arguments go to the game (see `lumiq --help`)
#   tools/play.sh --build-only DIR [CMAKE-ARGUMENTS]...
#                                            only the build, in DIR, without installing anything
#                                            (the set-up test runs this in a fresh folder)
set -euo pipefail
cd "$(dirname "$0")/.."

build=build/release
play=1
cmake_args=()
if [ "${1:-}" = "--build-only" ]; then
  [ $# -ge 2 ] || { echo "usage: tools/play.sh --build-only DIR [CMAKE-ARGUMENTS]..." >&2; exit 2; }
  build=$2
  play=0
  shift 2
  cmake_args=("$@")
  set --
else
  bash tools/setup.sh play
fi

if [ ! -f "$build/CMakeCache.txt" ]; then
  echo "play: the first build of the game takes about a minute on two cores"
fi
cmake --preset release -B "$build" "${cmake_args[@]}" >/dev/null
cmake --build "$build" --target lumiq
[ "$play" -eq 1 ] || exit 0
exec "$build/app/lumiq" "$@"
