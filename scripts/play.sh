#!/usr/bin/env bash
# Sets everything up, builds the engine and its data, and plays the production (the script's
# end time or Escape ends it). Arguments go to the program: see ./build/vantrelle --help.
# With "alvesund" as the first argument it plays the poem disk Alvesund instead.
# Without a display it plays under a virtual X server with the silent audio driver, taking the
# start-up dialog's defaults, since nobody could answer the dialog there. Vantrelle then ends at
# its end time; Alvesund, which waits for its reader, replays its bundled tour (alvesund/tour.input),
# whose last key leaves the menu.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh release
program=(./build/vantrelle)
unattended=()
if [ "${1:-}" = alvesund ]; then
  shift
  program=(./build/alvesund -C alvesund)
  # Relative to the -C folder, where the program runs.
  unattended=(--input tour.input)
fi
if [ -z "${DISPLAY:-}" ]; then
  echo "No display: playing under Xvfb with the silent audio driver and the dialog's defaults." >&2
  if [ ${#unattended[@]} -gt 0 ]; then echo "Alvesund replays its tour (alvesund/tour.input) and quits." >&2; fi
  export SDL_AUDIODRIVER=dummy
  exec xvfb-run -a -s "-screen 0 1920x1080x24 +extension GLX" "${program[@]}" --no-dialog "${unattended[@]}" "$@"
fi
exec "${program[@]}" "$@"
