#!/usr/bin/python3
"""Writes G.723.1 streams of constructed frames, in the raw format ffmpeg
reads (each frame as long as its type says: 24, 20, 4 or 1 bytes).

Fields are drawn at random within their allowed ranges, so no frame carries
a forbidden code. Usage: g7231_pack.py KIND SEED FRAMES OUT
  rate53  active frames at 5.3 kbit/s
  mixed   active frames of both rates, with silence runs that each start
          with a SID frame and go on with SID and untransmitted frames
"""
import random
import sys


class Bits:
    """Stream bit i is bit i % 8 of byte i // 8; fields go in low bit first."""

    def __init__(self):
        self.bits = []

    def put(self, value, width):
        self.bits.extend((value >> i) & 1 for i in range(width))

    def pack(self, length):
        out = bytearray(length)
        for i, bit in enumerate(self.bits):
            out[i // 8] |= bit << (i % 8)
        return bytes(out)


def active(rng, rate63):
    bits = Bits()
    bits.put(0 if rate63 else 1, 2)
    bits.put(rng.randrange(1 << 24), 24)
    lag_codes = [rng.randrange(124), rng.randrange(124)]
    for code in lag_codes:
        bits.put(code, 7)
        bits.put(rng.randrange(4), 2)
    for s in range(4):
        short_lag = rate63 and lag_codes[s // 2] + 18 < 58
        gains = 85 if short_lag else 170
        combined = rng.randrange(gains) * 24 + rng.randrange(24)
        if short_lag:
            combined |= rng.randrange(2) << 11
        bits.put(combined, 12)
    for s in range(4):
        bits.put(rng.randrange(2), 1)
    if not rate63:
        for s in range(4):
            bits.put(rng.randrange(4096), 12)
        for s in range(4):
            bits.put(rng.randrange(16), 4)
        return bits.pack(20)
    bits.put(0, 1)
    # Pulse positions below the codebook sizes, sometimes above (no pulses).
    sizes = [0x90F6F, 0x22CAA, 0x90F6F, 0x22CAA]
    low_bits = [16, 14, 16, 14]
    positions = []
    for s in range(4):
        limit = sizes[s] + (sizes[s] // 40 if rng.random() < 0.1 else 0)
        positions.append(min(rng.randrange(limit), (9 << low_bits[s]) - 1))
    high = [p >> low_bits[s] for s, p in enumerate(positions)]
    bits.put((high[0] * 9 + high[1]) * 90 + high[2] * 9 + high[3], 13)
    for s in range(4):
        bits.put(positions[s] & ((1 << low_bits[s]) - 1), low_bits[s])
    for width in (6, 5, 6, 5):
        bits.put(rng.randrange(1 << width), width)
    return bits.pack(24)


def sid(rng):
    bits = Bits()
    bits.put(2, 2)
    bits.put(rng.randrange(1 << 24), 24)
    bits.put(rng.randrange(64), 6)
    return bits.pack(4)


def main():
    kind, seed, count, out = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
    rng = random.Random(seed)
    frames = []
    while len(frames) < count:
        if kind == "rate53":
            frames.append(active(rng, False))
            continue
        for _ in range(rng.randrange(2, 6)):
            frames.append(active(rng, rng.random() < 0.5))
        if rng.random() < 0.6:
            frames.append(sid(rng))
            for _ in range(rng.randrange(0, 5)):
                frames.append(sid(rng) if rng.random() < 0.3 else bytes([3]))
    with open(out, "wb") as f:
        f.write(b"".join(frames[:count]))


if __name__ == "__main__":
    main()
