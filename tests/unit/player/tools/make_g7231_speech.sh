#!/bin/bash
# Writes tests/unit/player/data/g7231_speech63.tco: 6.3 kbit/s G.723.1 frames from
# ffmpeg's encoder (Debian package ffmpeg) of speech from espeak-ng, first
# at its own level, then 20 dB louder and clipped (the loud part takes the
# decoder's saturating paths).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
espeak-ng -v en -s 170 -w "$work/speech.wav" "The player control decodes the speech as it arrives."
ffmpeg -nostdin -hide_banner -loglevel error -y -i "$work/speech.wav" -ar 8000 -ac 1 -f s16le "$work/normal.raw"
ffmpeg -nostdin -hide_banner -loglevel error -y -f s16le -ar 8000 -ac 1 -i "$work/normal.raw" -af volume=20dB \
    -f s16le "$work/loud.raw"
cat "$work/normal.raw" "$work/loud.raw" >"$work/both.raw"
ffmpeg -nostdin -hide_banner -loglevel error -y -f s16le -ar 8000 -ac 1 -i "$work/both.raw" \
    -c:a g723_1 -b:a 6300 -f g723_1 "$here/../data/g7231_speech63.tco"
