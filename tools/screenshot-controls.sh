#!/bin/bash
# Saves two screenshots of a form of the control set's progress bars and
# labels, drawn on a virtual X display: classic, and with Wine's own visual
# style switched on in a prefix of its own.
#   tools/screenshot-controls.sh [FOLDER]     (default: $build/win64)
# Writes controls-classic.png and controls-themed.png into FOLDER.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
exec bash "$root/tools/showcase-shots.sh" controls_showcase "Progress bars and labels" 560x380 controls "${1:-}"
