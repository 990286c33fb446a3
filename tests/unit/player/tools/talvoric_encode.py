#!/usr/bin/python3
"""Test tool: turns 8 kHz 16-bit mono PCM into Talvoric frames, by analysis
by synthesis with the model decoder of talvoric_model.py (postfilter off, as
the player decodes). The system itself never encodes; this only makes
speech-like streams for demos and end-to-end runs.

    talvoric_encode.py IN.raw OUT.frames [DECODED.raw]
"""
import math
import struct
import sys

import talvoric_model as tm

N = 52


def levinson(r, order=10):
    """Reflection coefficients in the decoder's sign (c1 = -k1)."""
    a = [0.0] * (order + 1)
    e = r[0]
    ks = []
    for m in range(1, order + 1):
        if e <= 0.0:
            ks += [0.0] * (order - m + 1)
            break
        acc = r[m] - sum(a[j] * r[m - j] for j in range(1, m))
        k = max(-0.98, min(0.98, acc / e))
        new = a[:]
        new[m] = k
        for j in range(1, m):
            new[j] = a[j] - k * a[m - j]
        a = new
        e *= 1.0 - k * k
        ks.append(-k)
    return ks


def reflection_to_lar(k):
    a = abs(k)
    if a < 0.675:
        r = a
    elif a < 0.95:
        r = (a - 0.3375) * 2.0
    else:
        r = (a - 0.796875) * 8.0
    return -r if k < 0 else r


def nearest(table, v):
    return min(range(len(table)), key=lambda i: abs(table[i] - v))


def analyse(frame_samples, history):
    """LAR codes and energy code of one frame (samples scaled to +-1)."""
    x = history[-48:] + frame_samples + [0.0] * 0
    w = [0.54 - 0.46 * math.cos(2 * math.pi * i / (len(x) - 1)) for i in range(len(x))]
    xw = [x[i] * w[i] for i in range(len(x))]
    r = [sum(xw[i] * xw[i - lag] for i in range(lag, len(xw))) for lag in range(11)]
    r[0] = r[0] * 1.0001 + 1e-12
    for lag in range(1, 11):
        r[lag] *= math.exp(-0.5 * (2 * math.pi * 60 * lag / 8000) ** 2)
    ks = levinson(r)
    lar_codes = [nearest(tm.LAR[j], reflection_to_lar(ks[j])) for j in range(10)]
    power = sum(v * v for v in frame_samples) / len(frame_samples)
    return lar_codes, power


def convolve(v, h):
    out = [0.0] * N
    for i, vi in enumerate(v):
        if vi != 0.0:
            for j in range(N - i):
                out[i + j] += vi * h[j]
    return out


def dot(a, b):
    return sum(x * y for x, y in zip(a, b))


def search_subframe(dec, target, k, c, state):
    """Codes of one subframe that bring the synthesis closest to target."""
    sh = dec.shared
    # Zero-input response of the synthesis filter from its memory.
    ys = list(sh.syn)
    for i in range(N):
        ys.append(sum(c[j - 1] * ys[10 + i - j] for j in range(1, 11)))
    t = [target[i] - ys[10 + i] for i in range(N)]
    # Impulse response.
    h = []
    for i in range(N):
        h.append((1.0 if i == 0 else 0.0) + sum(c[j - 1] * h[i - j] for j in range(1, 11) if i - j >= 0))

    prod = 1.0
    for kj in k:
        prod *= 1.0 - kj * kj
    level = dec.energy[state] * prod
    if level > 2e-11:
        level = math.sqrt(level)

    best = (dot(t, t), 0, 0, [0.0] * N)
    for lag in range(1, 256, 1):
        ya = convolve(dec.adaptive(lag), h)
        e = dot(ya, ya)
        if e <= 0.0:
            continue
        g = dot(t, ya) / e
        p = min(range(8), key=lambda i: abs(tm.PITCH[i] - g)) if g > 0 else None
        if p is None:
            continue
        err = dot(t, t) - 2 * tm.PITCH[p] * dot(t, ya) + tm.PITCH[p] ** 2 * e
        if err < best[0]:
            best = (err, lag, p, ya)
    _, lag, pitch, ya = best
    pg = tm.PITCH[pitch] if lag else 0.0
    residual = [t[i] - pg * ya[i] for i in range(N)]

    chosen = []
    ys_cb = []
    for cb in range(3):
        bi, by, bscore = 255, [0.0] * N, 0.0
        for idx in range(255):
            y = convolve(tm.Decoder.codebook(cb, idx), h)
            e = dot(y, y)
            if e <= 0.0:
                continue
            score = dot(residual, y) ** 2 / e
            if score > bscore:
                bi, by, bscore = idx, y, score
        chosen.append(bi)
        ys_cb.append(by)
        e = dot(by, by)
        if e > 0.0:
            g = dot(residual, by) / e
            residual = [residual[i] - g * by[i] for i in range(N)]

    t2 = [t[i] - pg * ya[i] for i in range(N)]
    best_gain = (float('inf'), 0, 0)
    for row in range(128):
        for signs in range(8):
            g = [level * tm.GAINS[row][n] * (-1.0 if signs & (1 << n) else 1.0) for n in range(3)]
            err = 0.0
            for i in range(N):
                d = t2[i] - g[0] * ys_cb[0][i] - g[1] * ys_cb[1][i] - g[2] * ys_cb[2][i]
                err += d * d
            if err < best_gain[0]:
                best_gain = (err, row, signs)
    return dict(lag=lag, pitch=pitch, cb1=chosen[0], cb2=chosen[1], cb3=chosen[2], signs=best_gain[2],
                gain=best_gain[1])


def encode(samples):
    dec = tm.Decoder(tm.Shared())
    frames = []
    decoded = []
    history = [0.0] * 48
    for f in range(len(samples) // 208):
        x = [v / 32768.0 for v in samples[208 * f:208 * f + 208]]
        lar_codes, power = analyse(x, history)
        history = x
        # Energy code: the table entry nearest the frame's mean square, in dB.
        energy = 0
        if power > 0.0:
            want = 10 * math.log10(power)
            energy = min(range(32), key=lambda e: abs(10 * math.log10(dec.energy[2 * e]) - want))
        cur = [tm.LAR[j][lar_codes[j]] for j in range(10)]
        d = sum((cur[j] - dec.prev_lar[j]) ** 2 for j in range(10))
        e2 = 2 * energy
        subs = []
        pcm = []
        for s in range(1, 5):
            if s in (2, 3):
                if e2 == 0:
                    dec.state = 0
                if dec.state != 0:
                    dec.state = (dec.state + e2) // 2
            elif s == 4:
                dec.state = e2
            table = [(0.0, 1.0), (0.0, 1.0), (1.0, 0.0), (1.0, 0.0)] if d >= 1.8 else \
                [(0.0, 1.0), (0.375, 0.625), (0.625, 0.375), (1.0, 0.0)]
            wc, wp = table[s - 1]
            lar = [wc * cur[j] + wp * dec.prev_lar[j] for j in range(10)]
            k = [dec.lar_to_k(v) for v in lar]
            c = dec.k_to_c(k)
            sub = search_subframe(dec, x[N * (s - 1):N * s], k, c, dec.state)
            subs.append(sub)
            pcm += dec.subframe(sub, k, c, 0)
        dec.prev_lar = cur
        frames.append(tm.pack(energy, lar_codes, subs))
        decoded += pcm
    return frames, decoded


def main():
    raw = open(sys.argv[1], 'rb').read()
    samples = list(struct.unpack('<%dh' % (len(raw) // 2), raw[:len(raw) // 2 * 2]))
    frames, decoded = encode(samples)
    with open(sys.argv[2], 'wb') as fh:
        fh.write(b''.join(frames))
    if len(sys.argv) > 3:
        with open(sys.argv[3], 'wb') as fh:
            fh.write(struct.pack('<%dh' % len(decoded), *decoded))
    signal = sum(float(v) ** 2 for v in samples[:len(decoded)])
    noise = sum((float(a) - b) ** 2 for a, b in zip(samples, decoded))
    print('%d frames, SNR %.1f dB' % (len(frames), 10 * math.log10(signal / noise) if noise else 99.0))


if __name__ == '__main__':
    main()
