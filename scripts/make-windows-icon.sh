#!/usr/bin/env bash
# Renders the pictures of the programs from their SVG sources into .ico files, at the sizes
# Windows asks for: packaging/korvane.svg into packaging/korvane.ico (the program's icon, for
# Explorer and the task bar), and the glyphs of the Run and Close buttons,
# packaging/glyphs/*.svg into packaging/glyphs/*.ico (16 pixels at 96 dots per inch, up to 48 at
# 288), which both windows show. The .ico files are committed so that building needs no image
# tools; run this again after changing an SVG. Needs ImageMagick and librsvg2-bin.
#
#   scripts/make-windows-icon.sh [icon|glyphs]...    (default: both)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# render_ico SVG ICO SIZE...
render_ico() {
  local svg="$1" ico="$2"
  shift 2
  local pngs=() size
  for size in "$@"; do
    # Rendered large and scaled down, so the small sizes keep clean edges.
    convert -background none -density 1536 "$svg" -resize "${size}x${size}" \
      "PNG32:$work/$size.png"
    pngs+=("$work/$size.png")
  done
  convert "${pngs[@]}" "$ico"
  identify "$ico"
}

for what in "${@:-icon glyphs}"; do
  for part in $what; do
    case "$part" in
      icon) render_ico "$root/packaging/korvane.svg" "$root/packaging/korvane.ico" \
              16 20 24 32 40 48 64 256 ;;
      glyphs)
        for glyph in run close; do
          render_ico "$root/packaging/glyphs/$glyph.svg" "$root/packaging/glyphs/$glyph.ico" \
            16 20 24 28 32 40 48
        done ;;
      *) echo "make-windows-icon.sh: unknown part '$part'" >&2; exit 2 ;;
    esac
  done
done
