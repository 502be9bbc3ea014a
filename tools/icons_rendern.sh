#!/usr/bin/env bash
# Renders resources/icons/tagesfunke.svg into the PNG sizes committed beside it.
# Needs rsvg-convert (Debian package librsvg2-bin). Run after changing the SVG.
set -euo pipefail
ordner="$(cd "$(dirname "$0")/../resources/icons" && pwd)"
command -v rsvg-convert >/dev/null || { echo "rsvg-convert fehlt (apt-get install librsvg2-bin)" >&2; exit 1; }
for groesse in 16 24 32 48 64 128 256; do
    rsvg-convert -w "$groesse" -h "$groesse" "$ordner/tagesfunke.svg" -o "$ordner/tagesfunke-$groesse.png"
done
