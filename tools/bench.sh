#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Every performance budget in one command: configures and builds an optimized build with the
# benchmarks in build/bench, runs the benchmarks, the start-up and memory measurement, the idle
# and real-window measurement beside gnome-mahjongg and kmahjongg (each in its own Xvfb with a
# window manager), the solver timing and the browser page's figures (tools/web.sh builds it), prints the budget table (figure, spread, PASS or MISS)
# and writes docs/performance.md from the run. Installs what the real-window measurement needs
# (Xvfb, openbox, xdotool, the two peer games) the first time. Not part of CI; about twenty
# minutes on a 15-core machine.
#
#   tools/bench.sh [--quick] [--jobs N] [--out FILE]
#     --quick   fewer repetitions, runs and deals (a few minutes); the page goes to
#               build/bench/results/performance.md unless --out says otherwise
#     --jobs N  parallel build jobs (default 3)
#     --out F   where the Markdown report goes (default docs/performance.md)
#
# The raw results stay in build/bench/results; bench/report.py build/bench/results prints the
# table again from them. The exit status is 0 when every figure was measured (a MISS is a
# result, not a failure), 1 when a measurement could not be taken.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build/bench"
results="$build/results"
jobs=3
quick=0
out=""

while [[ $# -gt 0 ]]; do
  case "$1" in
    --quick) quick=1 ;;
    --jobs)
      [[ $# -ge 2 && "$2" =~ ^[1-9][0-9]*$ ]] || { echo "bench.sh: --jobs wants a positive number" >&2; exit 2; }
      jobs="$2"; shift ;;
    --out)
      [[ $# -ge 2 && -n "$2" ]] || { echo "bench.sh: --out wants a file" >&2; exit 2; }
      out="$2"; shift ;;
    -h|--help) sed -n '2,18p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "bench.sh: unknown argument $1 (see --help)" >&2; exit 2 ;;
  esac
  shift
done

if [[ $quick -eq 1 ]]; then
  reps_render=5; reps_board=3; reps_play=3; reps_banner=9; reps_other=3
  starts=5; rss_runs=2; rss_window_runs=1; deals=60
  idle_rounds=2; idle_window=10; window_starts=5; web_runs=3
  out="${out:-$results/performance.md}"
else
  reps_render=15; reps_board=9; reps_play=9; reps_banner=25; reps_other=5
  starts=15; rss_runs=5; rss_window_runs=3; deals=500
  idle_rounds=5; idle_window=30; window_starts=15; web_runs=7
  out="${out:-$root/docs/performance.md}"
fi

for tool in cmake ninja python3; do
  command -v "$tool" >/dev/null || { echo "bench.sh: $tool is missing (tools/setup.sh installs it)" >&2; exit 1; }
done

# The real-window measurement: an X server without a display, a window manager, a way to press
# keys and minimize windows, a session bus (the KDE game will not start without one), and the
# two games measured beside ours. Installed here, not by tools/setup.sh: only this needs them.
BENCH_PACKAGES=(xvfb openbox xdotool x11-utils dbus-daemon gnome-mahjongg kmahjongg)
missing=()
for p in "${BENCH_PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [[ ${#missing[@]} -gt 0 ]]; then
  sudo_cmd=()
  [[ "$(id -u)" -eq 0 ]] || sudo_cmd=(sudo)
  echo "== installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -q
  "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

loadavg() { cut -d' ' -f1-3 /proc/loadavg; }
load_before_build="$(loadavg)"

echo "== configure and build ($build, $jobs jobs)"
# Everything that changes the code measured is set here, so an old cache cannot change it.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMIQ_BUILD_BENCH=ON \
  -DLUMIQ_BUILD_TESTS=ON -DLUMIQ_WERROR=OFF -DLUMIQ_SANITIZE=OFF -DLUMIQ_FUZZ=OFF >/dev/null
benches=(render_bench board_bench play_frame_bench banner_bench physics_bench tween_bench storage_bench)
ninja -C "$build" -j"$jobs" lumiq levelsolve "${benches[@]}"

rm -rf "$results"
mkdir -p "$results"
{
  echo "before build: $load_before_build"
  echo "before: $(loadavg)"
} >"$results/load.txt"

# One benchmark program: every repetition into JSON, the aggregates on the console.
run_bench() {
  local name="$1" reps="$2"; shift 2
  echo "== $name ($reps repetitions)"
  "$build/bench/${name}_bench" --benchmark_repetitions="$reps" --benchmark_enable_random_interleaving=true \
    --benchmark_display_aggregates_only=true --benchmark_out="$results/$name.json" \
    --benchmark_out_format=json "$@" 2>&1 | grep -v -e '^\*\*\*WARNING\*\*\* Library was built as DEBUG' || true
  [[ -s "$results/$name.json" ]] || { echo "bench.sh: $name wrote no results" >&2; return 1; }
}

status=0
run_bench render "$reps_render" || status=1
run_bench board "$reps_board" || status=1
run_bench play_frame "$reps_play" || status=1
run_bench banner "$reps_banner" --benchmark_min_time=0.2 || status=1
for other in physics tween storage; do
  run_bench "$other" "$reps_other" || status=1
done

echo "== start-up and peak memory ($starts starts per mode, $rss_runs + $rss_window_runs plays)"
python3 "$root/tools/measure_startup.py" --build "$build" --runs "$starts" --rss-runs "$rss_runs" \
  --rss-window-runs "$rss_window_runs" --json >"$results/startup.json" || status=1

echo "== idle and real window beside gnome-mahjongg and kmahjongg ($idle_rounds rounds of ${idle_window} s windows)"
python3 "$root/tools/measure_idle.py" --build "$build" --rounds "$idle_rounds" --window "$idle_window" \
  --starts "$window_starts" --json >"$results/idle.json" || status=1

echo "== solver ($deals deals of the largest level)"
python3 "$root/bench/solver_times.py" --build "$build" --deals "$deals" --json >"$results/solver.json" || status=1

echo "== the page in headless Chromium at a phone's size (tools/web.sh builds it)"
if bash "$root/tools/web.sh" --build-only >"$results/web-build.log" 2>&1; then
  node "$root/bench/web/page_bench.mjs" "$root/build/web/site" --runs "$web_runs" --json "$results/web.json" || status=1
else
  echo "bench.sh: the page could not be built (see $results/web-build.log)" >&2
  status=1
fi

echo "after: $(loadavg)" >>"$results/load.txt"

python3 "$root/bench/report.py" "$results" --build "$build" --out "$out" || status=1
echo "bench.sh: $SECONDS s in all"
exit "$status"
