#!/usr/bin/env bash
# Renders packaging/korvane.svg into packaging/korvane.ico, the Windows program's icon, at the
# sizes Explorer and the task bar ask for. The .ico is committed so that building needs no image
# tools; run this again after changing the SVG. Needs ImageMagick (package imagemagick).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

sizes=(16 20 24 32 40 48 64 256)
pngs=()
for size in "${sizes[@]}"; do
  # Rendered large and scaled down, so the small sizes keep clean edges.
  convert -background none -density 768 "$root/packaging/korvane.svg" \
    -resize "${size}x${size}" "PNG32:$work/$size.png"
  pngs+=("$work/$size.png")
done
convert "${pngs[@]}" "$root/packaging/korvane.ico"
identify "$root/packaging/korvane.ico"
