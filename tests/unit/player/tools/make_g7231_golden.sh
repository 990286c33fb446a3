#!/bin/bash
# Writes the G.723.1 test streams and their reference PCM under
# tests/unit/player/data: constructed streams (g7231_pack.py) of 5.3 kbit/s frames
# and of mixed rates with SID and untransmitted frames, and the decoded PCM
# of every stream (the 6.3 kbit/s encoder streams included) from ffmpeg's
# decoder (Debian package ffmpeg), 16-bit little-endian at 8000 Hz.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
data="$here/../data"
/usr/bin/python3 "$here/g7231_pack.py" rate53 53 100 "$data/g7231_rate53.tco"
/usr/bin/python3 "$here/g7231_pack.py" mixed 8 150 "$data/g7231_mixed.tco"
for stream in g7231_pitch63 g7231_speech63 g7231_rate53 g7231_mixed; do
    ffmpeg -hide_banner -loglevel error -y -f g723_1 -i "$data/$stream.tco" \
        -f s16le -acodec pcm_s16le "$data/$stream.pcm"
done
