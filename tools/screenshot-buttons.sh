#!/bin/bash
# Screenshots of a form of speed buttons (every face style, a group, a
# disabled, a split and a held button), themed and classic, drawn under Wine
# on a virtual X display:
#   tools/screenshot-buttons.sh [OUTPUT-DIR]   (default: $build; buttons-themed.png, buttons-classic.png)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${SONVELO_BUILD:-$root/build}
exec bash "$root/tools/showcase-shots.sh" ButtonShowcase "Speed buttons" 640x400 buttons "${1:-$build}"
