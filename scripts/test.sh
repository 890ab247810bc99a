#!/usr/bin/env bash
# Sets everything up and runs every test: the release build (warnings are errors) under a
# virtual X server, the party archives made from it on a minimal desktop root, then the same
# tests in the address+undefined sanitizer build.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh release
bash scripts/build.sh sanitize
# The minimal desktop the release tests play the party archives in (made once, then kept).
bash scripts/release/desktop-root.sh

export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/tests/lsan.supp:print_suppressions=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

# A shared Xvfb sometimes drops a new connection right after another client leaves. The tests that
# fail run again on their own (at most three tries in all); one that passes then is named at the
# end as flaky, so it is seen and fixed rather than hidden, and one that fails every time fails
# the run.
xvfb() { xvfb-run -a -s "-screen 0 1920x1080x24 +extension GLX" "$@"; }
retried=()
run_ctest() {
  local dir=$1 failed
  echo "== tests in $dir"
  xvfb ctest --test-dir "$dir" --output-on-failure -j "$(nproc)" && return 0
  failed=$(cut -d: -f2- "$dir/Testing/Temporary/LastTestsFailed.log")
  echo "== running again in $dir:" $failed
  if xvfb ctest --test-dir "$dir" --output-on-failure --rerun-failed --repeat until-pass:2; then
    local still=""
  else
    local still
    still=$(cut -d: -f2- "$dir/Testing/Temporary/LastTestsFailed.log")
  fi
  for test in $failed; do
    grep -qxF "$test" <<<"$still" || retried+=("$dir: $test")
  done
  [ -z "$still" ]
}
status=0
run_ctest build || status=1
# LeakSanitizer's exit-time scan can crash on Mesa's own threads (a "Tracer caught signal 11"
# after the test passed): its rasteriser threads and the thread that writes the shader cache to
# disk. The sanitizer build renders on the calling thread and keeps no shader cache.
LP_NUM_THREADS=0 MESA_SHADER_CACHE_DISABLE=true run_ctest build-sanitize || status=1
if [ ${#retried[@]} -gt 0 ]; then
  echo "== flaky: these tests passed only when run again"
  printf '  %s\n' "${retried[@]}"
fi
exit $status
