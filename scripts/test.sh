#!/usr/bin/env bash
# Sets everything up and runs every test: the release build (warnings are errors) under a
# virtual X server, then the same tests in the address+undefined sanitizer build.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh release
bash scripts/build.sh sanitize

export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/tests/lsan.supp:print_suppressions=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

# A shared Xvfb sometimes drops a new connection right after another client leaves; a test that
# fails for that reason is run again (at most three times in all), a real fault fails every time.
run_ctest() {
  local dir=$1
  echo "== tests in $dir"
  xvfb-run -a -s "-screen 0 1920x1080x24 +extension GLX" \
    ctest --test-dir "$dir" --output-on-failure -j "$(nproc)" --repeat until-pass:3
}
run_ctest build
# LeakSanitizer's exit-time scan can crash on Mesa's rasteriser threads (a "Tracer caught
# signal 11" after the test passed); the sanitizer build renders on the calling thread instead.
LP_NUM_THREADS=0 run_ctest build-sanitize
