#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need, when any is missing.
# Safe to run again: it does nothing once everything is there.
set -euo pipefail

packages=(
  build-essential cmake pkg-config ninja-build
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libsdl2-image-dev libepoxy-dev fonts-dejavu-core
  libbullet-dev librecast-dev libglm-dev nlohmann-json3-dev libspdlog-dev libfmt-dev libcli11-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  # Test-only: the check that the game opens a real window runs it on a virtual X display (xvfb-run).
  xvfb xauth
  # Test-only: the fuzz targets (scripts/fuzz.sh) build with Clang and its libFuzzer.
  clang libclang-rt-dev
  # Test-only: the engine layer's naming rules are checked with clang-tidy (scripts/check_identifiers.sh).
  clang-tidy
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
