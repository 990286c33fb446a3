#!/bin/bash
# Times our G.723.1 decoder against ffmpeg's decoder (Debian package ffmpeg)
# on the same 6.3 kbit/s speech stream: speech from espeak-ng, coded by
# ffmpeg's encoder, repeated to a quarter of an hour. Both decoders run as
# whole processes (decoders_bench --decode versus ffmpeg, each writing the
# PCM to a file) under farm-bench; the figures per frame come from the
# difference between the long stream and a single copy, which takes out the
# start-up of each program. Run by hand, not by ctest.
#
# Usage: g7231_bench.sh [DECODERS_BENCH]
# The default is build/bench/bin/decoders_bench, a tree without sanitizers:
#   cmake -S . -B build/bench -DSONVELO_SANITIZE=OFF -DCMAKE_BUILD_TYPE=Release
#   cmake --build build/bench --target decoders_bench
set -euo pipefail
root=$(cd "$(dirname "$0")/../../../.." && pwd)
bench=$(realpath "${1:-$root/build/bench/bin/decoders_bench}")
runs=${G7231_BENCH_RUNS:-9}
copies=50
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

espeak-ng -v en -s 160 -w speech.wav "The monitor station listens to every call on the recorders of the\
 network. When a channel goes on alert, the player control decodes the speech as it arrives, frame after\
 frame, and plays it through the sound card. Thirty milliseconds of speech fit in twenty four bytes at six\
 point three kilobits per second."
ffmpeg -nostdin -hide_banner -loglevel error -y -i speech.wav -ar 8000 -ac 1 -c:a g723_1 -b:a 6300 -f g723_1 short.tco
for _ in $(seq $copies); do cat short.tco; done >long.tco
shortFrames=$(($(stat -c %s short.tco) / 24))
longFrames=$(($(stat -c %s long.tco) / 24))
echo "stream: $longFrames frames of 6.3 kbit/s speech ($copies copies of $shortFrames frames)"

echo "in process:"
"$bench" --speed long.tco

ffmpegDecode() { echo "ffmpeg -nostdin -hide_banner -loglevel error -y -f g723_1 -i $1 -f s16le $work/ffmpeg.pcm"; }
"$bench" --decode long.tco ours.pcm
$(ffmpegDecode long.tco)
if cmp -s ours.pcm ffmpeg.pcm; then echo "output: the same samples as ffmpeg's"; else echo "output: differs from ffmpeg's"; fi

# Median cpu seconds of A and B and the median of the paired ratio A/B.
time_pair() { # stream
    farm-bench -n "$runs" --timeout 1000 --vs "$(ffmpegDecode "$1")" -- "$bench" --decode "$1" "$work/ours.pcm" |
        awk '$1 == "A" && $2 == "cpu" {a = $5} $1 == "B" && $2 == "cpu" {b = $5} $1 == "A/B" && $2 == "cpu" {r = $4}
             END {print a, b, r}'
}
read -r oursLong ffmpegLong ratioLong < <(time_pair long.tco)
read -r oursShort ffmpegShort ratioShort < <(time_pair short.tco)
awk -v ol="$oursLong" -v fl="$ffmpegLong" -v rl="$ratioLong" -v os="$oursShort" -v fs="$ffmpegShort" \
    -v rs="$ratioShort" -v nl="$longFrames" -v ns="$shortFrames" 'BEGIN {
    printf "whole process, %d frames: ours %.3f s, ffmpeg %.3f s cpu (median), ours/ffmpeg %.3f\n", nl, ol, fl, rl
    printf "whole process, %d frames: ours %.3f s, ffmpeg %.3f s cpu (median), ours/ffmpeg %.3f\n", ns, os, fs, rs
    n = nl - ns; o = (ol - os) / n; f = (fl - fs) / n
    printf "per frame: ours %.2f us (%.0f frames/s), ffmpeg %.2f us (%.0f frames/s), ours/ffmpeg %.3f\n",
           o * 1e6, 1 / o, f * 1e6, 1 / f, o / f
}'
