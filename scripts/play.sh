#!/usr/bin/env bash
# Sets everything up, builds the engine and its data, and plays the production.
# Without a display it plays under a virtual X server with the silent audio driver.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh release
if [ -z "${DISPLAY:-}" ]; then
  echo "No display: playing under Xvfb with the silent audio driver." >&2
  export SDL_AUDIODRIVER=dummy
  exec xvfb-run -a -s "-screen 0 1920x1080x24 +extension GLX" ./build/vantrelle "$@"
fi
exec ./build/vantrelle "$@"
