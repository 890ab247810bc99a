#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (address and undefined sanitizers, undefined behaviour
# halts) in build-fuzz/ and runs each for a while, one after the other:
#   fuzz/run.sh [seconds per target] [target ...]
# Targets: script_loader picture font_description spline_file song analysis_cache (all by default). Seeds come
# from the generated data (build it first) and fuzz/seeds/; each run's output is kept in
# build-fuzz/logs/<target>.log, whose last lines give the executions and the coverage.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(script_loader picture font_description spline_file song analysis_cache)
[ -d data/graphics ] && [ -d data/fonts ] && [ -d data/audio ] || { echo "build the data first (scripts/build.sh)" >&2; exit 2; }

CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug -DENGINE_FUZZ=ON \
  -DENGINE_TESTS=OFF -DENGINE_BENCH=OFF -DENGINE_TOOLS=OFF >/dev/null
cmake --build build-fuzz -j "$(nproc)" --target "${targets[@]/%/_fuzz}"

seed() {  # seed <target>: fills build-fuzz/corpus/<target> and prints the libFuzzer options
  local corpus=build-fuzz/corpus/$1
  mkdir -p "$corpus"
  case $1 in
    script_loader)
      cp tests/support/fixtures/script/*.txt "$corpus"/
      # The production script, with small render targets so that each run stays quick.
      sed -e 's/= 1024;/= 16;/' -e 's/= 512;/= 8;/' -e 's/= 256;/= 4;/' data/script.txt > "$corpus"/production_script.txt
      echo -max_len=4096 ;;
    picture)
      cp data/graphics/cau_001.jpg data/graphics/cau_017.jpg data/graphics/corona_0.png data/graphics/flowtest.png "$corpus"/
      echo -max_len=131072 ;;
    font_description)
      for f in data/fonts/*.fnt; do head -n 60 "$f" > "$corpus/$(basename "$f")"; done
      echo -max_len=8192 ;;
    spline_file)
      cp fuzz/seeds/spline_file/*.txt "$corpus"/
      echo -max_len=4096 ;;
    song)
      # A quarter second of the song in each container the decoder meets.
      for format in ogg wav flac; do
        [ -f "$corpus/song.$format" ] || ffmpeg -loglevel error -y -t 0.25 -i data/audio/vantrelle.ogg -ac 1 -ar 11025 \
          "$corpus/song.$format"
      done
      echo -max_len=32768 ;;
    analysis_cache)
      cp fuzz/seeds/analysis_cache/*.analysis "$corpus"/
      # The production song's own cache, when a run has made it.
      [ -f data/audio/vantrelle.ogg.analysis ] && cp data/audio/vantrelle.ogg.analysis "$corpus"/
      echo -max_len=65536 ;;
    *) echo "unknown target $1" >&2; exit 2 ;;
  esac
}

mkdir -p build-fuzz/logs
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/fuzz/lsan.supp:print_suppressions=0}
for target in "${targets[@]}"; do
  options=$(seed "$target")
  # Hangs count as findings after 10 s; a crash, leak or undefined behaviour stops the run.
  (cd build-fuzz && "./fuzz/${target}_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 $options "corpus/$target" 2>&1) | tee "build-fuzz/logs/$target.log" | grep -E "^#[0-9]+ +(INITED|DONE)|ERROR|stat::number_of_executed_units" || true
  grep -q "^Done [0-9]* runs" "build-fuzz/logs/$target.log" || { echo "$target: FAILED, see build-fuzz/logs/$target.log" >&2; exit 1; }
done
