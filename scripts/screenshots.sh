#!/usr/bin/env bash
# Remakes the pictures in docs/images/ that the README shows: the production at three moments,
# the developer GUI's three views over it, and Alvesund's menu and a poem. Every picture comes
# from a stepped run (the same frames every time), the GUI and Alvesund from replayed input, on a
# virtual X server of its own; frames are captured at 960x540 and scaled to 480x270 with a
# palette of their own (about 440 KB for the eight). The pictures are kept in the repository, so
# the README shows them on a fresh clone: commit them again when a change alters what they show.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh release >/dev/null

images=docs/images
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$images"
export SDL_AUDIODRIVER=dummy

run() {
  xvfb-run -a -s "-screen 0 1280x720x24 +extension GLX" "$@" \
    --windowed --size 960x540 --samples 0 --no-sound --no-watch >/dev/null 2>&1
}

# The one frame captured into a folder, scaled down with its own palette (small files).
keep() {
  local folder=$1 name=$2
  local frame
  frame=$(find "$folder" -name 'frame_*.png' | sort | head -n 1)
  if [ -z "$frame" ]; then
    echo "screenshots: no frame for $name" >&2
    exit 1
  fi
  ffmpeg -loglevel error -y -i "$frame" \
    -vf "scale=480:270:flags=lanczos,split[a][b];[a]palettegen=max_colors=256[p];[b][p]paletteuse=dither=none" \
    "$images/$name.png"
  echo "$images/$name.png"
}

# The production at three moments: a run of a few seconds up to each, so the feedback trails
# and the particles have built up as they would have.
for moment in 26000:vantrelle-snow 62000:vantrelle-drift 137000:vantrelle-hand; do
  time=${moment%%:*}
  name=${moment#*:}
  run ./build/vantrelle --start $((time - 4000)) --step 40 --frames 101 \
    --capture "$work/$name" --capture-times "$time"
  keep "$work/$name" "$name"
done

# The developer GUI over the production: Tab, then a view; in the spline editor a few points
# clicked in, so it has a curve to show. It runs on a copy of the production's script and
# splines, so the recovery files of its unsaved edits stay out of the author's data/.
gui_copy=$work/gui
mkdir -p "$gui_copy/data"
for entry in data/*; do
  case $(basename "$entry") in
    script.txt | splines) cp -r "$entry" "$gui_copy/data/" ;;
    *) ln -s "$PWD/$entry" "$gui_copy/data/" ;;
  esac
done
gui() {
  local name=$1 events=$2
  printf '%s\n' "$events" >"$work/$name.txt"
  run ./build/vantrelle -C "$gui_copy" --start 60000 --step 40 --frames 80 --input "$work/$name.txt" \
    --capture "$work/$name" --capture-times 63000
  keep "$work/$name" "$name"
}
show_gui="60040 move 700 30
60080 key down Tab
60120 key up Tab"
view() {
  printf '%s\n60200 key down LeftControl\n60240 key down %s\n60280 key up %s\n60320 key up LeftControl' \
    "$show_gui" "$1" "$1"
}
gui gui-timeline "$(view 1)"
gui gui-parameters "$(view 3)"
points=""
t=60400
for xy in "250 420" "330 300" "420 340" "520 220" "590 260" "660 180"; do
  points+=$'\n'"$t move $xy"$'\n'"$((t + 40)) button down 1"$'\n'"$((t + 80)) button up 1"
  t=$((t + 120))
done
gui gui-spline-editor "$(view 2)$points
$t move 880 520"

# Alvesund: the menu once the title card has gone, then the first poem.
printf '%s\n' "5000 key down 1" "5040 key up 1" >"$work/alvesund.txt"
run ./build/alvesund -C alvesund --step 40 --frames 120 --input "$work/alvesund.txt" \
  --capture "$work/alvesund-menu" --capture-times 4500
keep "$work/alvesund-menu" alvesund-menu
run ./build/alvesund -C alvesund --step 40 --frames 200 --input "$work/alvesund.txt" \
  --capture "$work/alvesund-poem" --capture-times 7800
keep "$work/alvesund-poem" alvesund-poem
