#!/bin/sh
# SPDX-License-Identifier: MIT
# Screenshots of the moments of play and of every dialog and stand-in screen, in both themes, for
# docs/screenshots/moments/: the take in flight, a set's burst at its peak, a streak, the Shuffle's
# turn, the tray's warning, the confetti, the level-cleared and game-over popups, the dialogs, the
# video ad and the leaderboard. They come from lumiq_shots (a fixed clock and a seeded deal, so a
# run repeats the pictures).
#
#   tools/shots/moments.sh [BUILD_DIR]      (default: build/release, built if needed)
set -eu

root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-"$root/build/release"}
out="$root/docs/screenshots/moments"

if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$build" --target lumiq_shots -j "${JOBS:-6}"

work=$(mktemp -d "${TMPDIR:-/tmp}/lumiq-moments.XXXXXX")
trap 'rm -rf "$work"' EXIT INT TERM
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$build/tools/lumiq_shots" --out "$work" --lang en \
    --banner-url http://127.0.0.1:9/banner.json > "$work/run.log" 2>&1 || {
    echo "moments: lumiq_shots failed:" >&2
    tail -n 20 "$work/run.log" >&2
    exit 1
}

mkdir -p "$out"
for theme in light dark; do
    for moment in take triple streak shuffle tray-warning win-burst level-cleared game-over video-ad leaderboard \
        dialog-Comment_IsFirstLevel dialog-Comment_NotAllowNextLevel dialog-Comment_Restart dialog-Comment_ShowMore \
        dialog-Comment_ExitGame dialog-Comment_Charge dialog-Comment_UnLockQueue; do
        shot=$(ls "$work/$theme"-[0-9][0-9]-"$moment".png 2>/dev/null | head -n 1)
        if [ -z "$shot" ]; then
            echo "moments: no picture of $moment in the $theme theme" >&2
            exit 1
        fi
        cp "$shot" "$out/$theme-$moment.png"
        echo "$out/$theme-$moment.png"
    done
done
