#!/bin/bash
# Writes tests/unit/player/data/g7231_pitch63.tco: 6.3 kbit/s G.723.1 frames from
# ffmpeg's encoder (Debian package ffmpeg) for four one-second sections:
# pulse trains of period 80, 33 and 140 samples, then white noise.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
raw=$(mktemp)
trap 'rm -f "$raw"' EXIT
/usr/bin/python3 - "$raw" <<'PY'
import random, struct, sys
rng = random.Random(723)
samples = []
for period in (80, 33, 140):
    y1 = y2 = 0.0
    for i in range(8000):
        x = 12000.0 if i % period == 0 else 0.0
        y = x + 1.6 * y1 - 0.8 * y2      # a resonance, so the sections sound voiced
        y2, y1 = y1, y
        samples.append(max(-32768, min(32767, int(y))))
samples += [int(rng.gauss(0, 3000)) for _ in range(8000)]
open(sys.argv[1], 'wb').write(struct.pack('<%dh' % len(samples), *samples))
PY
ffmpeg -hide_banner -loglevel error -y -f s16le -ar 8000 -ac 1 -i "$raw" \
    -c:a g723_1 -b:a 6300 -f g723_1 "$here/../data/g7231_pitch63.tco"
