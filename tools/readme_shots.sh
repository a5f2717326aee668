#!/bin/sh
# SPDX-License-Identifier: MIT
# Makes the README's screenshots in docs/screenshots/ from the real game: the built lumiq runs on
# SDL's offscreen video driver (no display needed) and writes its last frame with --screenshot.
#
#   tools/readme_shots.sh [BUILD_DIR]      (default: build/release, configured and built if needed)
#
# Every run gets a fresh data folder, so a remembered window size or progress of the machine's
# own game does not leak into the pictures: 540 x 960, English, seeded deals, no music, and the
# cross-promotion list asked of a closed local port (the pictures need no network). The game runs
# on the real clock, so a picture may differ a little between runs: the menu's title tile picks
# its picture at random, and the play pictures catch the autoplay bot in the middle of its moves.
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$root/build/release"}
out="$root/docs/screenshots"

if [ ! -f "$build/CMakeCache.txt" ]; then
    (cd "$root" && cmake --preset release -B "$build")
fi
cmake --build "$build" --target lumiq
lumiq="$build/app/lumiq"

work=$(mktemp -d "${TMPDIR:-/tmp}/lumiq-shots.XXXXXX")
trap 'rm -rf "$work"' EXIT INT TERM
mkdir -p "$out"

# shot NAME PREFERENCES LUMIQ-ARGUMENTS...: one run of the game in a fresh data folder holding the
# given preferences (prefs.json), leaving docs/screenshots/NAME.png.
shot() {
    name=$1
    prefs=$2
    shift 2
    data="$work/$name"
    mkdir -p "$data"
    printf '%s\n' "$prefs" > "$data/prefs.json"
    if ! SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$lumiq" --data-dir "$data" --lang en --seed 7 \
        --offline --screenshot "$work/$name.png" "$@" > "$work/$name.log" 2>&1; then
        echo "readme_shots: the run for $name failed:" >&2
        tail -n 20 "$work/$name.log" >&2
        exit 1
    fi
    mv "$work/$name.png" "$out/$name.png"
    echo "$out/$name.png"
}

# The main menu, once the title has popped in.
shot main-menu '{"OPTION_MUSIC": 0}' --quit-after 5
# Level 5 in play, a few takes in, in either theme.
shot play-light '{"SAVED_LEVEL": 4, "OPTION_MUSIC": 0, "OPTION_DARK": 0}' --autoplay 1 --quit-after 9.5
shot play-dark '{"SAVED_LEVEL": 4, "OPTION_MUSIC": 0, "OPTION_DARK": 1}' --autoplay 1 --quit-after 9.5
# The bot stops as soon as the level-cleared popup stands open: that is the last frame.
shot level-cleared '{"SAVED_LEVEL": 4, "OPTION_MUSIC": 0}' --autoplay 1
