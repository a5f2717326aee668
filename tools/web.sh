#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Lumiq in a browser: sets up what is missing, builds the WebAssembly game and its page, and
# serves it on the loopback address.
#
#   tools/web.sh               set up, build, serve build/web/site on http://127.0.0.1:PORT/
#   tools/web.sh --build-only  set up and build; the whole site is left in build/web/site/
#   tools/web.sh --test        set up, build, run the engine and game tests compiled to
#                              WebAssembly under Node, then the page in headless Chromium
#   tools/web.sh --setup       only install and fetch what the build needs
#
# Options: --port N (serve, default 8080), --jobs N (build jobs, default: the cores, at most 6).
#
# What setup brings, each only when missing: the desktop's packages (tools/setup.sh), Debian's
# emscripten, chromium, lame (the sounds are encoded to MP3, which every phone browser decodes)
# and nodejs; Box2D's source from Debian's source package, unpacked under build/web/third_party;
# the test driver's npm packages at the versions in tests/web/package-lock.json. Nothing
# downloads a browser of its own.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
web="$root/build/web"
mode=serve
port=8080
jobs="$(nproc 2>/dev/null || echo 2)"
[[ "$jobs" -gt 6 ]] && jobs=6

while [[ $# -gt 0 ]]; do
  case "$1" in
    --build-only) mode=build ;;
    --test) mode=test ;;
    --setup) mode=setup ;;
    --port)
      [[ $# -ge 2 && "$2" =~ ^[1-9][0-9]*$ ]] || { echo "web.sh: --port wants a number" >&2; exit 2; }
      port="$2"; shift ;;
    --jobs)
      [[ $# -ge 2 && "$2" =~ ^[1-9][0-9]*$ ]] || { echo "web.sh: --jobs wants a positive number" >&2; exit 2; }
      jobs="$2"; shift ;;
    -h|--help) sed -n '2,18p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "web.sh: unknown argument $1 (see --help)" >&2; exit 2 ;;
  esac
  shift
done

# ---------------------------------------------------------------------------------------- setup

BOX2D_VERSION=2.4.1-3
box2d_dir="$web/third_party/box2d-${BOX2D_VERSION%-*}"

as_root() {
  if [[ "$(id -u)" -eq 0 ]]; then "$@"
  elif command -v sudo >/dev/null 2>&1; then sudo "$@"
  else echo "web.sh: '$*' needs root, and neither root nor sudo is available" >&2; return 1
  fi
}

setup_packages() {
  local wanted=(emscripten chromium lame dpkg-dev) missing=()
  command -v node >/dev/null 2>&1 || wanted+=(nodejs)
  command -v npm >/dev/null 2>&1 || wanted+=(npm)
  for p in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [[ ${#missing[@]} -eq 0 ]] && return 0
  echo "web.sh: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  as_root apt-get update -q
  as_root apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# Box2D's source, from Debian's source package of the very version the desktop links. The source
# index is kept in a list of our own under build/web/apt, so the system's apt setup is left as it
# was.
setup_box2d() {
  [[ -f "$box2d_dir/src/CMakeLists.txt" ]] && return 0
  local apt="$web/apt"
  rm -rf "$apt" && mkdir -p "$apt/lists/partial" "$apt/parts" "$apt/source"
  local suite
  suite="$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")"
  echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian $suite main" \
    >"$apt/sources.list"
  local opts=(-o "Dir::Etc::SourceList=$apt/sources.list" -o "Dir::Etc::SourceParts=$apt/parts"
              -o "Dir::State::Lists=$apt/lists" -o "APT::Get::List-Cleanup=0" -q)
  echo "web.sh: fetching Box2D's source (box2d $BOX2D_VERSION)"
  apt-get "${opts[@]}" update >/dev/null
  (cd "$apt/source" && apt-get "${opts[@]}" source "box2d=$BOX2D_VERSION" >/dev/null 2>&1) || {
    echo "web.sh: apt-get source box2d=$BOX2D_VERSION failed" >&2; return 1; }
  mkdir -p "$web/third_party"
  rm -rf "$box2d_dir"
  mv "$apt/source/box2d-${BOX2D_VERSION%-*}" "$box2d_dir"
  rm -rf "$apt"
}

setup_npm() {
  local lock="$root/tests/web/package-lock.json" stamp="$root/tests/web/node_modules/.lumiq-lock"
  [[ -f "$stamp" ]] && cmp -s "$lock" "$stamp" && return 0
  echo "web.sh: installing the test driver's packages (npm ci)"
  # The driver runs the system's Chromium: no package may fetch a browser of its own.
  (cd "$root/tests/web" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --ignore-scripts >/dev/null)
  cp "$lock" "$stamp"
}

setup() {
  # The desktop's packages too: the native data tools (the icon renderer) and the build tools.
  bash "$root/tools/setup.sh" >/dev/null
  setup_packages
  setup_box2d
  setup_npm
}

# ---------------------------------------------------------------------------------------- build

# emscripten's JavaScript optimizer needs Debian's acorn, which a Node.js of another origin than
# Debian's does not look for by itself.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"

build() {
  # The data tools run natively first: the web build packages the very files the desktop ships.
  echo "web.sh: building the game for the browser ($jobs jobs)"
  cmake -S "$root/web" -B "$web/cmake" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake \
    -DCMAKE_BUILD_TYPE=Release -DLUMIQ_BOX2D_SOURCE="$box2d_dir" -DLUMIQ_WEB_TESTS="$1" >/dev/null
  cmake --build "$web/cmake" -j "$jobs" --target lumiq_site $([[ "$1" == ON ]] && echo lumiq_web_tests)
  echo "web.sh: the site is in $web/site"
}

cd "$root"
case "$mode" in
  setup) setup ;;
  build) setup; build OFF ;;
  serve)
    setup; build OFF
    exec node "$root/web/serve.mjs" "$web/site" --port "$port"
    ;;
  test)
    setup; build ON
    # Headless-backend tests compiled to WebAssembly, each program under Node.
    node "$root/tests/web/run_wasm_tests.mjs" "$web/cmake/tests"
    # The page in headless Chromium at a phone's size, played by touches.
    node "$root/tests/web/page_test.mjs" "$web/site" --screenshots "$web/screenshots"
    ;;
esac
