#!/usr/bin/env bash
# Draws the program's theme icons in res/icons/ again from their sources:
# morvane.svg at 24 to 256 pixels (rsvg-convert, from librsvg2-bin), and
# morvane-16.xpm, drawn for 16 pixels, as it is.
set -euo pipefail
icons=$(cd "$(dirname "$0")/../res/icons" && pwd)
for size in 24 32 48 64 128 256; do
  mkdir -p "$icons/${size}x$size"
  rsvg-convert -w "$size" -h "$size" "$icons/morvane.svg" -o "$icons/${size}x$size/morvane.png"
done
mkdir -p "$icons/16x16"
python3 "$(dirname "$0")/xpm_to_png.py" "$icons/morvane-16.xpm" "$icons/16x16/morvane.png"
