#!/usr/bin/env bash
# Renders the program icon data/icons/turnavi.svg into the PNG sizes of the hicolor
# icon theme (data/icons/hicolor/<n>x<n>/apps/). The PNGs are kept in the repository
# so that building needs no SVG renderer; run this again after changing the SVG.
# Needs rsvg-convert (Debian: librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")/.."
id=org.turnavi.Turnavi
for n in 16 22 24 32 48 64 128 256; do
  dir=data/icons/hicolor/${n}x${n}/apps
  mkdir -p "$dir"
  rsvg-convert -w "$n" -h "$n" data/icons/turnavi.svg -o "$dir/$id.png"
done
echo "wrote data/icons/hicolor/*/apps/$id.png"
