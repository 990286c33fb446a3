"""Audio of the simulated recorders' calls: G.711 A-law coding, tones, and
speech from espeak-ng coded by ffmpeg."""

import math
import subprocess

RATE = 8000


def alaw_code(sample):
    """The G.711 A-law code of one 16-bit sample."""
    value = sample >> 3
    if value >= 0:
        mask = 0xD5
    else:
        mask = 0x55
        value = -value - 1
    segment = 0
    while segment < 8 and value > (0x20 << segment) - 1:
        segment += 1
    if segment >= 8:
        return 0x7F ^ mask
    bits = (value >> 1) & 0x0F if segment < 2 else (value >> segment) & 0x0F
    return ((segment << 4) | bits) ^ mask


def alaw_to_linear(code):
    """The standard G.711 A-law expansion of one code."""
    code ^= 0x55
    magnitude = (code & 0x0F) << 4
    segment = (code & 0x70) >> 4
    if segment == 0:
        magnitude += 8
    else:
        magnitude = (magnitude + 0x108) << (segment - 1)
    return magnitude if code & 0x80 else -magnitude


def expand_alaw(codes):
    """A-law codes as little-endian 16-bit PCM."""
    table = [(alaw_to_linear(c) & 0xFFFF).to_bytes(2, "little") for c in range(256)]
    return b"".join(table[c] for c in codes)


def tone(frequency, seconds, amplitude=8000):
    """A-law codes of a sine tone."""
    count = int(seconds * RATE)
    return bytes(alaw_code(round(amplitude * math.sin(2 * math.pi * frequency * n / RATE))) for n in range(count))


def tone_sequence(frequencies, seconds_each):
    return b"".join(tone(f, seconds_each) for f in frequencies)


def speech(text):
    """A-law codes of spoken text, or None when espeak-ng or ffmpeg is missing
    or fails."""
    try:
        wave = subprocess.run(["espeak-ng", "--stdout", text], capture_output=True, timeout=60, check=True).stdout
        return subprocess.run(["ffmpeg", "-hide_banner", "-loglevel", "error", "-i", "-", "-ar", str(RATE),
                               "-ac", "1", "-f", "alaw", "-"], input=wave, capture_output=True, timeout=60,
                              check=True).stdout or None
    except (OSError, subprocess.SubprocessError):
        return None
