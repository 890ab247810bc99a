#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (address and undefined sanitizers, undefined behaviour
# halts) in build-fuzz/ and runs each for a while, one after the other:
#   fuzz/run.sh [seconds per target] [target ...]
# Targets: script_loader picture font_description spline_file song analysis_cache input_replay
# rocket_reader (all by
# default).
#
# Each target starts from its corpus, fuzz/corpus/<target>.txt (kept in the repository and replayed
# by the test suite on every run), plus seeds made from the generated data. The corpus is kept as
# text, an input a line: its name and its bytes in base64. After the run the corpus is minimised
# again with what the run found (libFuzzer's merge keeps the smallest inputs that reach all the
# coverage), and any crash, leak or hang is added as finding-<hash>, so that it stays in the
# replay once it is fixed. Review and commit fuzz/corpus/ afterwards.
# Each run's output is kept in build-fuzz/logs/<target>.log; its last lines give the executions
# and the coverage.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(script_loader picture font_description spline_file song analysis_cache input_replay rocket_reader)
[ -d data/graphics ] && [ -d data/fonts ] && [ -d data/audio ] || { echo "build the data first (scripts/build.sh)" >&2; exit 2; }

CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug -DENGINE_FUZZ=ON \
  -DENGINE_TESTS=OFF -DENGINE_BENCH=OFF -DENGINE_TOOLS=OFF >/dev/null
cmake --build build-fuzz -j "$(nproc)" --target "${targets[@]/%/_fuzz}"

# Input size limits: small inputs keep the committed corpus at a few KB an input.
max_len() {
  case $1 in
    picture) echo 16384 ;;
    song) echo 16384 ;;
    font_description) echo 8192 ;;
    # Room for a line much longer than any message may quote.
    input_replay) echo 2048 ;;
    *) echo 4096 ;;
  esac
}

# seed <target> <folder>: adds starting inputs made from the production's data to the folder.
seed() {
  local corpus=$2
  case $1 in
    script_loader)
      cp tests/support/fixtures/script/*.txt "$corpus"/
      # The production scripts, with small render targets so that each run stays quick.
      # (No pipe into head: sed, cut off, would end the run with SIGPIPE under pipefail.)
      sed -e 's/= 1024;/= 16;/' -e 's/= 512;/= 8;/' -e 's/= 256;/= 4;/' data/script.txt > "$corpus"/production_script.txt
      truncate -s '<4096' "$corpus"/production_script.txt
      head -c 4096 alvesund/data/script.txt > "$corpus"/poem_disk_script.txt ;;
    picture)
      # Tiny pictures in the pixel formats the decoders meet.
      local format
      for format in rgb24 rgba gray ya8 pal8 rgb48be; do
        ffmpeg -loglevel error -y -f lavfi -i testsrc=size=12x8 -frames:v 1 -pix_fmt "$format" "$corpus/seed_$format.png"
      done
      for format in yuvj420p yuvj444p gray; do
        ffmpeg -loglevel error -y -f lavfi -i testsrc=size=16x16 -frames:v 1 -pix_fmt "$format" "$corpus/seed_$format.jpg"
      done ;;
    font_description)
      local f
      for f in data/fonts/*.fnt; do head -n 40 "$f" > "$corpus/seed_$(basename "$f")"; done
      # The kerning lines sit at the end of a description.
      for f in data/fonts/*.fnt; do { head -n 4 "$f"; grep -m 30 '^kerning' "$f" || true; } > "$corpus/seed_kerning_$(basename "$f")"; done ;;
    spline_file)
      cp fuzz/seeds/spline_file/*.txt "$corpus"/ ;;
    song)
      # A tenth of a second of the song in each container the decoder meets.
      local format
      for format in ogg wav flac; do
        ffmpeg -loglevel error -y -t 0.1 -i data/audio/vantrelle.ogg -ac 1 -ar 8000 "$corpus/seed.$format"
      done ;;
    analysis_cache)
      cp fuzz/seeds/analysis_cache/*.analysis "$corpus"/
      # The production song's own cache, when a run has made it (its start: the size limit).
      if [ -f data/audio/vantrelle.ogg.analysis ]; then head -c 4096 data/audio/vantrelle.ogg.analysis > "$corpus"/seed_song.analysis; fi ;;
    input_replay)
      # A session recorded with --record-input, damaged files, and Alvesund's hand-written tour.
      cp fuzz/seeds/input_replay/*.input alvesund/tour.input "$corpus"/ ;;
    rocket_reader)
      # Sessions with a sync editor and streams it refuses (fuzz/rocket_reader_fuzz.cpp says how
      # the first two bytes are read).
      # Kept as text (name and base64 bytes a line), as the corpus is.
      unpack fuzz/seeds/rocket_reader.txt "$corpus" ;;
    *) echo "unknown target $1" >&2; exit 2 ;;
  esac
}

# unpack <corpus file> <folder>: writes each input of the file into the folder.
unpack() {
  [ -f "$1" ] || return 0
  local name data
  while read -r name data; do
    case $name in '' | '#'*) continue ;; esac
    printf '%s' "$data" | base64 -d > "$2/$name"
  done < "$1"
}

# pack <folder> <corpus file> <target>: replaces the file with the folder's inputs.
pack() {
  local f
  {
    echo "# Fuzz corpus of the $3 target: an input a line, its name and its bytes in base64 (fuzz/run.sh)."
    for f in "$1"/*; do
      [ -f "$f" ] && printf '%s %s\n' "$(basename "$f")" "$(base64 -w0 "$f")"
    done
  } > "$2.part"
  mv "$2.part" "$2"
}

mkdir -p build-fuzz/logs fuzz/corpus
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/fuzz/lsan.supp:print_suppressions=0}
for target in "${targets[@]}"; do
  fuzzer=$PWD/build-fuzz/fuzz/${target}_fuzz
  kept=$PWD/fuzz/corpus/$target.txt
  work=$PWD/build-fuzz/corpus/$target
  findings=$PWD/build-fuzz/findings/$target
  mkdir -p "$work" "$findings"
  unpack "$kept" "$work"
  seed "$target" "$work"
  # Hangs count as findings after 10 s; a crash, leak or undefined behaviour stops the run.
  (cd build-fuzz && "$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len="$(max_len "$target")" \
    -print_final_stats=1 -artifact_prefix="$findings/" "$work" 2>&1) | tee "build-fuzz/logs/$target.log" |
    grep -E "^#[0-9]+ +(INITED|DONE)|ERROR|stat::number_of_executed_units" || true
  previous=$(mktemp -d)
  unpack "$kept" "$previous"
  for finding in "$findings"/*; do
    [ -f "$finding" ] && cp "$finding" "$previous/finding-$(sha1sum "$finding" | cut -c1-16)"
  done
  # Minimise: the smallest inputs that keep all the coverage, and every finding as it is.
  merged=$(mktemp -d)
  (cd build-fuzz && "$fuzzer" -merge=1 -timeout=10 -max_len="$(max_len "$target")" "$merged" "$previous" "$work" >/dev/null 2>&1) ||
    { echo "$target: merge failed, fuzz/corpus/$target.txt left as it was" >&2; rm -rf "$merged" "$previous"; continue; }
  cp "$previous"/finding-* "$merged"/ 2>/dev/null || true
  pack "$merged" "$kept" "$target"
  rm -rf "$merged" "$previous"
  echo "$target: $(grep -vc '^#' "$kept") inputs, $(du -k "$kept" | cut -f1) KB in fuzz/corpus/$target.txt"
  grep -q "^Done [0-9]* runs" "build-fuzz/logs/$target.log" || { echo "$target: FAILED, see build-fuzz/logs/$target.log" >&2; exit 1; }
done
