#!/bin/sh
# Regenerates the SVG sources of images 0..101, renders each to its PNG beside it and packs
# every PNG into a single IDAT chunk (the game's PNG reader decodes each IDAT chunk alone).
# Needs python3, rsvg-convert (librsvg2-bin) and the DejaVu fonts; the game's build does not run
# this: the rendered PNGs are committed.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
dir="$root/assets/images"
python3 "$root/tools/images/gen.py" "$dir"
i=0
while [ "$i" -le 101 ]; do
    rsvg-convert --format=png -o "$dir/$i.png" "$dir/$i.svg"
    i=$((i + 1))
done
python3 "$root/tools/images/pngpack.py" "$dir"/*.png
python3 "$root/tools/images/check.py" "$dir"
