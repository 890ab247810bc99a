#!/usr/bin/env bash
# Makes the minimal Debian 12 root that the release tests play the archives in: what a desktop
# install has (Mesa GL and GBM, GTK 3, the ALSA and PulseAudio clients, the X libraries, a virtual X
# server to show on) and no development package, no SDL2, GLEW, libebur128, aubio or ffmpeg.
# Made once and kept outside the checkout; safe to run again. Usage: desktop-root.sh [FOLDER]
set -euo pipefail
root=${1:-/var/cache/vantrelle/desktop-root}
packages=libgl1,libgl1-mesa-dri,libgbm1,libgtk-3-0,libasound2,libpulse0,libxss1,libxkbcommon0,xvfb,xauth,unzip
stamp=$root/.made-with
if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$packages" ]; then
  exit 0
fi
echo "== making the desktop root $root (about a minute and a half)"
partial=$root.partial
rm -rf "$partial"
mkdir -p "$(dirname "$root")"
# The same Debian archives this machine installs from.
mmdebstrap --quiet --variant=minbase --include="$packages" bookworm "$partial" - < <(
  grep -hE '^deb ' /etc/apt/sources.list 2>/dev/null || true
  for sources in /etc/apt/sources.list.d/*.sources; do
    [ -f "$sources" ] && awk '/^URIs:/ { uri = $2 } /^Suites:/ { for (i = 2; i <= NF; i++) suites[i] = $i; n = NF }
      /^Components:/ { for (i = 2; i <= n; i++) print "deb " uri " " suites[i] " " substr($0, index($0, $2)) }' "$sources"
  done)
echo "$packages" > "$partial/.made-with"
rm -rf "$root"
mv "$partial" "$root"
