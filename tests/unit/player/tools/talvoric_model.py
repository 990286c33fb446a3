#!/usr/bin/python3
"""Second, plain reading of the Talvoric decoder, used only to write the
golden PCM files under tests/unit/player/data. Plain Python floats (IEEE doubles),
every sum taken in the order the decoder's description gives.

    talvoric_model.py OUTDIR    writes the fixture frames and their PCM
"""
import math
import random
import struct
import sys

LAR = [
    [-1.53944, -1.47393, -1.41465, -1.35005, -1.2815, -1.21384, -1.1727, -1.13063, -1.08861, -1.04526, -1.00501,
     -0.96572, -0.92862, -0.89335, -0.85946, -0.82642, -0.79482, -0.76402, -0.73257, -0.70132, -0.66921, -0.64353,
     -0.61669, -0.58942, -0.56153, -0.53317, -0.50437, -0.47615, -0.44694, -0.41735, -0.38743, -0.35616, -0.32348,
     -0.28895, -0.25599, -0.22225, -0.191, -0.15976, -0.1278, -0.09531, -0.06129, -0.02616, 0.00889, 0.04453,
     0.08224, 0.12068, 0.15794, 0.20228, 0.25104, 0.30228, 0.34732, 0.3961, 0.44925, 0.49757, 0.54677, 0.59762,
     0.65221, 0.71294, 0.78301, 0.85904, 0.95547, 1.04852, 1.13547, 1.38243],
    [-0.86309, -0.63211, -0.51321, -0.4145, -0.32677, -0.25302, -0.18951, -0.13516, -0.08634, -0.04004, 0.00643,
     0.05361, 0.09949, 0.14801, 0.19641, 0.24449, 0.29313, 0.34043, 0.38811, 0.43751, 0.49011, 0.54325, 0.6006,
     0.66064, 0.73993, 0.82118, 0.90415, 0.98928, 1.07913, 1.17474, 1.30548, 1.44455],
    [-1.00403, -0.89973, -0.8152, -0.73324, -0.65873, -0.60689, -0.55716, -0.5094, -0.46173, -0.41723, -0.37424,
     -0.3343, -0.29593, -0.25861, -0.22185, -0.18505, -0.14933, -0.11481, -0.08065, -0.04616, -0.00999, 0.02727,
     0.06595, 0.10791, 0.15196, 0.20181, 0.2567, 0.31754, 0.38573, 0.46251, 0.55981, 0.68796],
    [-0.39543, -0.23013, -0.11487, -0.02066, 0.06236, 0.13726, 0.2083, 0.27704, 0.34728, 0.42141, 0.49732, 0.57467,
     0.65411, 0.76537, 0.87985, 1.01513],
    [-0.6559, -0.51652, -0.41116, -0.32652, -0.25232, -0.18617, -0.12544, -0.06684, -0.01082, 0.0458, 0.10323,
     0.16758, 0.23982, 0.31978, 0.41746, 0.54829],
    [-0.26935, -0.08109, 0.05555, 0.17194, 0.28609, 0.41426, 0.57443, 0.79306],
    [-0.51891, -0.3612, -0.23291, -0.12281, -0.0235, 0.08099, 0.20746, 0.38162],
    [-0.35524, -0.19115, -0.05609, 0.05718, 0.16166, 0.27157, 0.40645, 0.60826],
    [-0.48268, -0.32762, -0.20417, -0.10602, -0.02038, 0.06704, 0.16984, 0.30926],
    [-0.12624, 0.04663, 0.17777, 0.32113],
]
PITCH = [0.1720383, 0.3440626, 0.4916623, 0.6431798, 0.8078531, 0.9621896, 1.138406, 1.373024]
CODEBOOKS_TEXT = [
    "20+, 26+, 39-, 60+, 100-, 107+, 109-, 135+, 154-, 159+, 194-, 198+, 218+, 231-, 246-, 270+, 272-, 273+, 277+",
    "21+, 25+, 38-, 62+, 101-, 106+, 108-, 134+, 155-, 158+, 195-, 199+, 217+, 232-, 245-, 269+, 270-, 274+, 279+",
    "17+, 26+, 32-, 58+, 100-, 107+, 109-, 130+, 155-, 158+, 185-, 199+, 219+, 232-, 245-, 269+, 270-, 274+, 279+",
]
CODEBOOKS = [[(int(p.strip()[:-1]), 1.0 if p.strip()[-1] == '+' else -1.0) for p in t.split(',')]
             for t in CODEBOOKS_TEXT]
GAIN_TEXT = """
0.12352 0.103207 0.092634; 0.307778 0.24682 0.22187; 0.441692 0.341981 0.3266; 0.505855 0.509125 0.374904; 0.667643 0.359799 0.337141; 0.577664 0.451726 0.590913; 0.593173 0.702101 0.423051; 0.736937 0.541323 0.440613
0.931534 0.425679 0.399472; 0.694147 0.684944 0.635714; 0.877355 0.528703 0.666985; 0.900308 0.688716 0.483536; 0.715359 0.920255 0.509018; 0.734105 0.638617 0.933375; 1.192878 0.529396 0.474248; 0.870805 0.838368 0.744657
1.083355 0.678829 0.666228; 1.025519 0.89975 0.536363; 0.862679 1.150141 0.620598; 1.058697 0.717657 0.957329; 1.304439 0.829813 0.573637; 1.135706 0.941842 0.793802; 0.939033 1.097881 0.939542; 1.367433 0.702971 0.820685
1.560917 0.594869 0.542907; 1.219541 1.172471 0.637955; 0.965402 0.853776 1.280582; 0.987571 1.467032 0.729197; 1.192027 1.06075 1.089637; 1.404001 1.01469 0.870893; 1.612778 0.979616 0.655816; 1.403476 0.827842 1.18132
1.278455 1.306238 0.931269; 1.737824 0.815813 0.929888; 1.971678 0.733936 0.639733; 1.56509 1.361783 0.761955; 1.14885 1.460604 1.223089; 1.442489 1.218792 1.237222; 1.66351 1.141268 1.0199; 1.261065 1.097672 1.556541
1.260876 1.734431 0.850283; 1.974222 1.198249 0.761962; 1.562075 1.499009 1.125209; 1.764187 1.010698 1.378054; 2.121143 1.002063 1.092707; 1.913888 1.366309 1.100004; 1.730995 1.379219 1.451519; 1.788624 1.764663 0.860839
1.457255 1.863668 1.228464; 1.442161 1.591392 1.588969; 2.454117 0.817415 0.739458; 1.483235 1.204269 1.995544; 1.860824 1.746444 1.311142; 1.392195 2.305992 1.009952; 2.430974 1.271385 0.9232; 2.048087 1.180779 1.708074
2.197172 1.673504 1.018044; 2.195136 1.441051 1.35744; 1.946729 1.699454 1.750846; 2.591316 1.126315 1.401461; 1.950967 2.256802 1.115435; 1.680454 2.174701 1.620465; 1.623722 1.659498 2.295039; 2.992124 1.076533 0.910447
2.679573 1.583371 1.165729; 2.25663 1.964624 1.468386; 2.511295 1.598125 1.724639; 2.559251 2.084679 1.047009; 2.252 1.462226 2.216877; 3.140895 1.401518 1.420515; 2.156287 2.298377 2.038093; 1.814263 3.004371 1.372434
2.793887 2.040835 1.639746; 2.409197 2.624943 1.434282; 3.222707 1.853357 1.094601; 3.684694 1.134556 0.959788; 2.060927 1.687274 2.959252; 3.196818 1.492847 2.039086; 2.683546 1.952724 2.394932; 3.156574 2.718888 1.304087
3.519848 2.045515 1.663528; 3.881278 1.599847 1.387338; 3.178216 2.456201 2.023472; 2.613651 2.958667 2.176549; 2.496752 3.667785 1.57061; 2.430149 2.494881 3.325835; 3.43284 2.024 2.789894; 4.129855 2.420614 1.426617
4.739771 1.475997 1.106562; 4.423352 1.706608 2.014225; 3.992173 2.613623 2.297343; 3.163588 3.366935 2.873267; 3.780151 3.471729 1.814123; 3.829463 2.611496 3.474469; 5.010156 2.871925 1.779313; 3.13307 4.707558 2.277208
5.711985 1.678218 1.488164; 4.934764 2.453936 2.703776; 4.486331 3.709821 2.704282; 3.618233 3.153435 4.615498; 4.763117 4.774288 1.88297; 4.899419 3.364715 3.771396; 6.251479 2.789869 1.768322; 3.920091 4.58723 4.297952
5.960996 2.874572 3.4125; 6.030536 4.20564 2.754639; 7.615002 1.806346 1.441363; 4.032429 6.300643 2.811272; 5.231444 4.995291 3.813087; 7.597851 2.622954 2.458272; 5.499965 3.826949 5.167729; 5.284026 2.246459 7.057952
6.197737 5.916147 3.170315; 7.738046 4.596059 1.985945; 4.717635 3.944147 7.110234; 7.768041 3.557058 3.982654; 5.411122 7.528536 2.418358; 7.686487 5.055367 3.620342; 5.299609 5.335163 6.556131; 5.54371 7.352557 4.457488
7.572134 5.812984 5.242075; 7.987091 7.507127 2.718154; 7.902779 7.650579 4.249735; 8 4.606445 7.74489; 5.916339 7.728191 7.108479; 7.880493 7.611241 5.751559; 7.690116 5.949864 7.659019; 8 7.846747 7.915913
"""
GAINS = [[float(x) for x in row.split()] for line in GAIN_TEXT.strip().splitlines() for row in line.split(';')]
assert len(GAINS) == 128 and all(len(r) == 3 for r in GAINS)

LAR_WIDTHS = [6, 5, 5, 4, 4, 3, 3, 3, 3, 2]
SUB_FIELDS = [('lag', 8), ('pitch', 3), ('cb1', 8), ('cb2', 8), ('cb3', 8), ('signs', 3), ('gain', 7)]


def pack(energy, lars, subs):
    """Frame bytes from field values (the bit layout written out afresh)."""
    fields = [(energy, 6)] + list(zip(lars, LAR_WIDTHS))
    for sub in subs:
        fields += [(sub[name], width) for name, width in SUB_FIELDS]
    bits = []
    for value, width in fields:
        bits += [(value >> b) & 1 for b in range(width)]
    assert len(bits) == 224
    words = [sum(bits[16 * w + b] << b for b in range(16)) for w in range(14)]
    return b''.join(struct.pack('>H', w) for w in words)


def unpack(frame):
    words = struct.unpack('>14H', frame)
    bits = [(words[p // 16] >> (p % 16)) & 1 for p in range(224)]
    pos = 0

    def take(width):
        nonlocal pos
        v = sum(bits[pos + b] << b for b in range(width))
        pos += width
        return v
    energy = take(6)
    lars = [take(w) for w in LAR_WIDTHS]
    subs = [{name: take(width) for name, width in SUB_FIELDS} for _ in range(4)]
    return energy, lars, subs


class Shared:
    """The process-wide memories."""
    def __init__(self):
        self.syn = [0.0] * 10      # y[n-10] .. y[n-1]
        self.pin = [0.0] * 10
        self.pout = [0.0] * 10
        self.tilt = 0.0
        self.gain = 0.0
        self.out = [0.0, 0.0]      # t[-2], t[-1]


class Decoder:
    def __init__(self, shared):
        self.shared = shared
        self.reset()

    def reset(self):
        self.pole = []
        self.zero = []
        p = z = 1.0
        for _ in range(10):
            p = p * 0.8
            z = z * 0.6
            self.pole.append(p)
            self.zero.append(z)
        self.energy = [6.309573445e-8] + [math.pow(10.0, (i - 66) * 0.1) for i in range(1, 64)]
        self.prev_lar = [0.0] * 10
        self.state = 0
        self.exc = [0.0] * 147     # oldest first

    @staticmethod
    def lar_to_k(r):
        a = abs(r)
        if a < 0.675:
            k = a
        elif a < 1.225:
            k = 0.5 * a + 0.3375
        else:
            k = 0.125 * a + 0.796875
        return -k if r < 0 else k

    @staticmethod
    def k_to_c(k):
        c = [-x for x in k]
        for m in range(2, 11):
            old = list(c)
            km = k[m - 1]
            for j in range(1, m):
                if 2 * j == m:
                    c[j - 1] = old[j - 1] * (1.0 + km)
                else:
                    c[j - 1] = old[j - 1] + km * old[m - j - 1]
        return c

    def x(self, idx):              # X[-1] newest .. X[-147] oldest
        return self.exc[147 + idx]

    def repeat(self, i, period):
        q = 1
        while i - q * period >= 0:
            q += 1
        return self.x(i - q * period)

    def adaptive(self, lag_index):
        if lag_index == 0:
            return [0.0] * 52
        lag = 19 + 0.5 * lag_index
        n = math.floor(lag)
        if lag_index % 2 == 0:
            return [self.repeat(i, n) for i in range(52)]
        return [0.5 * self.repeat(i, n) + 0.5 * self.repeat(i, n + 1) for i in range(52)]

    @staticmethod
    def codebook(cb, index):
        v = [0.0] * 52
        if index == 255:
            return v
        for pos, sign in CODEBOOKS[cb]:
            if index <= pos < index + 52:
                v[pos - index] = sign
        return v

    def decode(self, frame, postfilter):
        energy, lars, subs = unpack(frame)
        cur = [LAR[j][lars[j]] for j in range(10)]
        d = 0.0
        for j in range(10):
            diff = cur[j] - self.prev_lar[j]
            d += diff * diff
        e2 = 2 * min(energy, 31)
        pcm = []
        for s in range(1, 5):
            if s in (2, 3):
                if e2 == 0:
                    self.state = 0
                if self.state != 0:
                    self.state = (self.state + e2) // 2
            elif s == 4:
                self.state = e2
            if d >= 1.8:
                wc, wp = [(0.0, 1.0), (0.0, 1.0), (1.0, 0.0), (1.0, 0.0)][s - 1]
            else:
                wc, wp = [(0.0, 1.0), (0.375, 0.625), (0.625, 0.375), (1.0, 0.0)][s - 1]
            lar = [wc * cur[j] + wp * self.prev_lar[j] for j in range(10)]
            k = [self.lar_to_k(v) for v in lar]
            c = self.k_to_c(k)
            pcm += self.subframe(subs[s - 1], k, c, postfilter)
        self.prev_lar = cur
        return pcm

    def subframe(self, sub, k, c, postfilter):
        prod = 1.0
        for kj in k:
            prod = prod * (1.0 - kj * kj)
        r = self.energy[self.state] * prod
        if r > 2e-11:
            r = math.sqrt(r)
        a = self.adaptive(sub['lag'])
        p = PITCH[sub['pitch']]
        f = [self.codebook(n, sub['cb%d' % (n + 1)]) for n in range(3)]
        g = []
        for n in range(3):
            gn = r * GAINS[sub['gain']][n]
            if sub['signs'] & (1 << n):
                gn = -gn
            g.append(gn)
        e = [((g[0] * f[0][i] + g[1] * f[1][i]) + g[2] * f[2][i]) + p * a[i] for i in range(52)]
        self.exc = self.exc[52:] + e
        sh = self.shared
        ys = list(sh.syn)
        for i in range(52):
            acc = 0.0
            for j in range(1, 11):
                acc += c[j - 1] * ys[10 + i - j]
            ys.append(e[i] + acc)
        sh.syn = ys[-10:]
        s = ys[10:]
        out = s
        if postfilter:
            out = self.postfilter(s, c)
        if not all(math.isfinite(v) for v in s + out):
            self.exc = [0.0] * 147
            self.shared.__init__()
        return [self.store(v) for v in out]

    def postfilter(self, s, c):
        sh = self.shared
        wn = [c[j] * self.zero[j] for j in range(10)]
        wd = [c[j] * self.pole[j] for j in range(10)]
        sin = sh.pin + s
        v = list(sh.pout)
        for i in range(52):
            z = 0.0
            pl = 0.0
            for j in range(1, 11):
                z += wn[j - 1] * sin[10 + i - j]
                pl += wd[j - 1] * v[10 + i - j]
            v.append((sin[10 + i] - z) + pl)
        vv = v[10:]
        prev = [sh.tilt] + vv[:-1]
        u = [vv[i] - 0.4 * prev[i] for i in range(52)]
        sh.pin = s[-10:]
        sh.pout = vv[-10:]
        sh.tilt = vv[-1]
        eu = 0.0
        for x in u:
            eu += x * x
        es = 0.0
        for x in s:
            es += x * x
        target = 0.0 if eu == 0.0 else math.sqrt(es / eu)
        t = []
        for i in range(52):
            sh.gain = 0.9875 * sh.gain + 0.0125 * target
            t.append(sh.gain * u[i])
        for i in range(52):
            t[i] = (t[i] + 0.178201 * sh.out[1]) - 0.01 * sh.out[0]
            sh.out = [sh.out[1], t[i]]
        return t

    @staticmethod
    def store(v):
        if not math.isfinite(v):
            return 0
        v = v * 32768.0
        if v > 32767.0:
            v = 32767.0
        elif v < -32768.0:
            v = -32768.0
        return int(v)      # truncates towards zero


def random_frame(rng, max_pitch=7, energy_max=31):
    subs = [dict(lag=rng.randrange(256), pitch=rng.randrange(max_pitch + 1), cb1=rng.randrange(256),
                 cb2=rng.randrange(256), cb3=rng.randrange(256), signs=rng.randrange(8), gain=rng.randrange(128))
            for _ in range(4)]
    return pack(rng.randrange(energy_max + 1), [rng.randrange(1 << w) for w in LAR_WIDTHS], subs)


def fixtures():
    rng = random.Random(20261212)
    # Random valid frames; pitch gains up to 0.96 keep the excitation bounded.
    random_stream = [random_frame(rng, max_pitch=5) for _ in range(300)]
    # Edge stream: every lag index once, spectral jumps, silence to loud.
    edge = []
    for n in range(64):
        lars = [0 if n % 2 else (1 << w) - 1 for w in LAR_WIDTHS]   # alternate extremes: D >= 1.8
        if n % 8 == 3:
            lars = [(1 << w) // 2 for w in LAR_WIDTHS]
        subs = [dict(lag=(4 * n + s) % 256, pitch=(n + s) % 6, cb1=(n * 4 + s) % 256, cb2=255 - n,
                     cb3=254 if s == 3 else (7 * n) % 256, signs=(n + s) % 8, gain=(31 * n + s) % 128)
                for s in range(4)]
        energy = 0 if n % 16 < 4 else (31 if n % 16 == 15 else (n * 5) % 32)
        edge.append(pack(energy, lars, subs))
    # Loud frames with the largest pitch gain: clamped samples.
    loud = [pack(31, [32, 16, 16, 8, 8, 4, 4, 4, 4, 2],
                 [dict(lag=60 + s, pitch=7, cb1=s, cb2=40 + s, cb3=80 + s, signs=s, gain=127) for s in range(4)])
            for _ in range(8)]
    return {'talvoric_random': random_stream, 'talvoric_edge': edge + loud}


def main():
    outdir = sys.argv[1]
    for name, frames in fixtures().items():
        with open(f'{outdir}/{name}.frames', 'wb') as fh:
            fh.write(b''.join(frames))
        for postfilter in (0, 1):
            dec = Decoder(Shared())
            pcm = []
            for fr in frames:
                pcm += dec.decode(fr, postfilter)
            suffix = '_pf' if postfilter else ''
            with open(f'{outdir}/{name}{suffix}.pcm', 'wb') as fh:
                fh.write(struct.pack('<%dh' % len(pcm), *pcm))
            print(name, suffix, len(frames), 'frames, peak', max(abs(x) for x in pcm))


if __name__ == '__main__':
    main()
