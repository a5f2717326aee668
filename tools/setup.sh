#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the Debian 12 packages Lumiq needs. Safe to run again: packages already installed are
# skipped. Runs as root, or through sudo.
#
#   tools/setup.sh          everything: building, playing, testing, fuzzing, packaging (tools/test.sh)
#   tools/setup.sh play     only what building and playing the game needs (tools/play.sh)
#   tools/setup.sh package  that, and what making the .deb needs
set -euo pipefail

PROFILE="${1:-all}"

PLAY=(
  # toolchain
  g++ cmake ninja-build pkg-config
  # engine libraries; libvorbis-dev encodes the music at build time and decodes it in the game
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev libvorbis-dev
  libbox2d-dev nlohmann-json3-dev libcurl4-openssl-dev
  # fonts: text, and the colour emoji used for pattern pictures
  fonts-noto-core fonts-noto-color-emoji
)
DEVELOP=(
  make python3
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  # running in a real window without a display (screenshots by hand)
  xvfb
  # fuzzing: clang with libFuzzer and the sanitizer runtimes, llvm-symbolizer for reports
  clang libclang-rt-14-dev llvm
  # checking the package: its metadata, its desktop entry, lintian
  appstream desktop-file-utils lintian
)
PACKAGE=(
  # the .deb: dpkg-shlibdeps and file for its dependencies, dpkg-buildflags for the hardening flags
  dpkg-dev file
)

case "$PROFILE" in
  all) PACKAGES=("${PLAY[@]}" "${PACKAGE[@]}" "${DEVELOP[@]}") ;;
  play) PACKAGES=("${PLAY[@]}") ;;
  package) PACKAGES=("${PLAY[@]}" "${PACKAGE[@]}") ;;
  *) echo "usage: tools/setup.sh [play|package]" >&2; exit 2 ;;
esac

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all ${#PACKAGES[@]} packages are installed"
  exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
  SUDO=()
elif command -v sudo >/dev/null 2>&1; then
  SUDO=(sudo)
else
  echo "setup: missing packages (${missing[*]}) and neither root nor sudo is available" >&2
  exit 1
fi

echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${SUDO[@]}" apt-get update -q
"${SUDO[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
echo "setup: done"
