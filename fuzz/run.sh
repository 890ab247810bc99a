#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, address and undefined sanitizers) in
# build-fuzz/ and runs the script loader's target for a while: fuzz/run.sh [seconds].
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug -DENGINE_FUZZ=ON \
  -DENGINE_TESTS=OFF -DENGINE_BENCH=OFF -DENGINE_TOOLS=OFF
cmake --build build-fuzz -j "$(nproc)" --target script_loader_fuzz
corpus=build-fuzz/corpus/script_loader
mkdir -p "$corpus"
cp tests/fixtures/script/*.txt "$corpus"/
# The production script as a seed, with small render targets so that each run stays quick.
sed -e 's/= 1024;/= 16;/' -e 's/= 512;/= 8;/' -e 's/= 256;/= 4;/' data/script.txt > "$corpus"/production_script.txt
cd build-fuzz
./fuzz/script_loader_fuzz -max_total_time="$seconds" -max_len=4096 corpus/script_loader
