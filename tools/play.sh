#!/usr/bin/env bash
# Installs what is missing, builds Lumiq and starts it in a window. Arguments go to the game
# (see `lumiq --help`).
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc 2>/dev/null || echo 2)"
exec ./build/release/app/lumiq "$@"
