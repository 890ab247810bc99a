#!/usr/bin/env bash
# Installs every Debian package the engine, its tools and its tests need.
# Safe to run again: apt-get skips what is already there.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config git ccache
  libsdl2-dev libx11-dev libgl-dev libglu1-mesa-dev libglew-dev libdevil-dev
  libsndfile1-dev libgtk-3-dev libfreetype-dev fonts-dejavu-core
  xvfb xauth libgl1-mesa-dri x11-utils xdotool ffmpeg
  libgtest-dev googletest libbenchmark-dev libpng-dev libjpeg62-turbo-dev
  libebur128-dev libaubio-dev libkissfft-dev nlohmann-json3-dev python3-numpy
  mold zip unzip jq binutils mmdebstrap bubblewrap
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q
  apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
