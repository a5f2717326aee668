#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the libFuzzer targets (the "fuzz" preset: clang, AddressSanitizer and UBSan, build/fuzz)
# and runs each of them for SECONDS (default 20) on a fresh working corpus: the committed seeds of
# fuzz/corpus/<target>, the shipped files that target reads and the regression cases of
# tests/fuzzcases/cases/<target>-*. Exits non-zero when any target crashes, leaks, hangs, runs out
# of memory or a sanitizer reports; the target and the path of the input that did it (kept under
# build/fuzz/findings/<target>/) are printed.
#
#   tools/fuzz.sh                 every target, 20 s each
#   tools/fuzz.sh 600             every target, 10 minutes each
#   tools/fuzz.sh 60 level prefs  only these targets
#
# Targets run side by side, as many at once as there are processors (at most 8; FUZZ_JOBS sets
# it). Each works in a temp folder of its own (on /dev/shm when there is one, so that the
# storage layer's flushes cost nothing) that is removed at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$(pwd)

seconds=${1:-20}
if ! [[ "$seconds" =~ ^[0-9]+$ ]] || [ "$seconds" -lt 1 ]; then
  echo "usage: tools/fuzz.sh [SECONDS] [TARGET...]" >&2
  exit 2
fi
shift $(( $# > 0 ? 1 : 0 ))

all_targets=(level levellist snapshot prefs banner phrases leaderboard patterns pngheader storage)
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=("${all_targets[@]}")
for t in "${targets[@]}"; do
  [[ " ${all_targets[*]} " == *" $t "* ]] || { echo "tools/fuzz.sh: no target '$t' (${all_targets[*]})" >&2; exit 2; }
done

procs=$(nproc 2>/dev/null || echo 2)
jobs=${FUZZ_JOBS:-$(( procs < 8 ? procs : 8 ))}

# clang, libFuzzer and the sanitizer runtimes come with the project's setup.
if ! command -v clang++ > /dev/null || ! ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-*.a > /dev/null 2>&1; then
  bash tools/setup.sh
fi

echo "== fuzz: building (preset fuzz, -j $procs)"
cmake --preset fuzz > /dev/null
cmake --build --preset fuzz -j "$procs"

bin="$repo/build/fuzz/fuzz"
findings="$repo/build/fuzz/findings"
shm_base=/tmp
[ -d /dev/shm ] && [ -w /dev/shm ] && shm_base=/dev/shm
work=$(mktemp -d "$shm_base/lumiq-fuzz.XXXXXX")
trap 'rm -rf "$work"' EXIT

resources="$repo/Assets/GameData/Resources"
# The shipped files a target reads; they seed its corpus without being committed twice.
shipped_files() {
  case "$1" in
    level) ls "$resources"/Levels/*.json ;;
    levellist) echo "$resources/levelinfo.json" ;;
    phrases) ls "$resources"/Localization/*.json ;;
    patterns) echo "$resources/Patterns.json" ;;
  esac
}

prepare() {
  local t=$1 corpus="$work/$t/corpus"
  mkdir -p "$corpus" "$work/$t/tmp" "$findings/$t"
  if [ -d "$repo/fuzz/corpus/$t" ]; then cp "$repo/fuzz/corpus/$t"/* "$corpus"/ 2>/dev/null || true; fi
  local f
  for f in $(shipped_files "$t"); do cp "$f" "$corpus/shipped-$(basename "$f")"; done
  # Inputs that once broke the target's reader (the regression cases) are seeds as well.
  for f in "$repo"/tests/fuzzcases/cases/"$t"-*; do [ -e "$f" ] && cp "$f" "$corpus/"; done
  if [ "$t" = pngheader ]; then
    # A PNG signature and header of a 64 x 64 picture (kept out of the repository: no binary files).
    printf '\x89PNG\r\n\x1a\n\x00\x00\x00\x0dIHDR\x00\x00\x00\x40\x00\x00\x00\x40\x08\x06\x00\x00\x00\xaa\x69\x71\xde' \
      > "$corpus/header-64x64.png"
  fi
  # The target's keys, and the JSON tokens for every JSON reader.
  if [ "$t" = pngheader ]; then
    cp "$repo/fuzz/dict/pngheader.dict" "$work/$t/dict"
  else
    cat "$repo/fuzz/dict/json.dict" "$repo/fuzz/dict/$t.dict" > "$work/$t/dict"
  fi
}

run() {
  local t=$1 dir="$work/$t"
  local rc=0
  # Leaks are checked after every input and at exit; UBSan stops at its first report.
  TMPDIR="$dir/tmp" \
  ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:symbolize=1:allocator_may_return_null=0" \
  UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
    "$bin/${t}_fuzz" -max_total_time="$seconds" -rss_limit_mb=2048 -malloc_limit_mb=1024 -timeout=10 \
      -dict="$dir/dict" -artifact_prefix="$findings/$t/" -print_final_stats=1 "$dir/corpus" \
      > "$dir/log" 2>&1 || rc=$?
  echo "$rc" > "$dir/rc"
}

for t in "${targets[@]}"; do prepare "$t"; done
echo "== fuzz: ${#targets[@]} targets, ${seconds} s each, $jobs at a time (findings in $findings)"
running=0
for t in "${targets[@]}"; do
  run "$t" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait -n || true
    running=$((running - 1))
  fi
done
wait || true

failed=0
for t in "${targets[@]}"; do
  dir="$work/$t"
  rc=$(cat "$dir/rc" 2>/dev/null || echo 1)
  runs=$(grep -o 'Done [0-9]* runs' "$dir/log" | grep -o '[0-9]*' | tail -1 || true)
  corpus=$(find "$dir/corpus" -type f | wc -l || true)
  # A sanitizer report is a failure even if something let the process go on.
  reported=0
  grep -qE 'ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer)|runtime error:|==fuzz check failed' "$dir/log" && reported=1
  if [ "$rc" -ne 0 ] || [ "$reported" -ne 0 ]; then
    failed=1
    echo "FAIL  $t (exit $rc)"
    grep -hE 'ERROR:|runtime error:|==fuzz check failed|SUMMARY:' "$dir/log" | head -5 | sed 's/^/      /'
    grep -ho "Test unit written to .*" "$dir/log" | sed 's/^Test unit written to /      reproducer: /'
    cp "$dir/log" "$findings/$t/last-run.log"
    echo "      log: $findings/$t/last-run.log"
  else
    echo "ok    $t: ${runs:-0} runs, corpus of $corpus files"
  fi
done
exit "$failed"
