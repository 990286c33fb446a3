#!/bin/bash
# Screenshots of the control set's gallery (labels, push and multimedia
# buttons, spin buttons, scroll bars with a caret, a scroll box and a status
# bar, on a plain panel and on background panels), themed and classic, drawn
# under Wine on a virtual X display:
#   tools/screenshot-gallery.sh [OUTPUT-DIR]   (default: $build/win64; gallery-themed.png, gallery-classic.png)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
exec bash "$root/tools/showcase-shots.sh" controls_gallery "Control gallery" 700x540 gallery "${1:-}"
