/*
 * Decodes frames to PCM. Each frame is unpacked into codes, its log-area ratios are interpolated
 * over four subframes and turned into predictor coefficients, and each subframe then sums pitch
 * and codebook vectors into an excitation that drives the synthesis filter and, if asked for, the
 * postfilter. Excitation history and the previous ratios belong to the object, while filter
 * memories are shared by the process, so decoding runs under one lock. Frames of a stream must
 * come in order, because each starts from the state the last one left.
 */
#include "decoders/svDecode.h"

#include <cfloat>
#include <cmath>
#include <mutex>

// Every build must give the same samples: doubles evaluated as doubles (SSE2
// on 32-bit x86, never the x87's wider registers).
static_assert(FLT_EVAL_METHOD == 0, "build with -msse2 -mfpmath=sse on 32-bit x86");

namespace {

// One set of filter memories for the whole process, and the lock that every
// decoding takes (callers come from the user-interface thread and from the
// wave output's callback thread).
svFilterMemory gFilterMemory{};
// Not recursive: DecodeFrame and DecodeChunk take it, and what they call must not take it again.
std::mutex gDecodeLock;

// Field of `width` bits from stream bit `start`: stream bit p is bit p % 16 of
// big-endian word p / 16, and a field takes its bits least significant first.
int16_t StreamField(const uint8_t* frame, int start, int width)
{
    // Bit 0 is the lowest bit of frame[1] and bit 8 the lowest of frame[0]. The field at 6 of
    // width 5 therefore takes two bits from frame[1], then three from frame[0].
    int value = 0;
    for (int b = 0; b < width; ++b) {
        const int p = start + b;
        const int word = (frame[2 * (p / 16)] << 8) | frame[2 * (p / 16) + 1];
        value |= ((word >> (p % 16)) & 1) << b;
    }
    return static_cast<int16_t>(value);
}

bool AllFinite(const double* values, int n)
{
    for (int i = 0; i < n; ++i)
        if (!std::isfinite(values[i]))
            return false;
    return true;
}

} // namespace

// The helpers keep a pointer to this object, and Filter also one to PoleWeights, which exists by
// then because base classes are built before members.
svDecode::svDecode()
    : LpcCode(this), DecAcBk(this), DecScbk(this), Filter(this, PoleWeights),
      SubframeCounter(0), Excitation{}, SpectralChange(0.0), Codes{}, Postfilter(0), PreviousLar{},
      EnergyIndex(0), Lpc{}, Reflection{}
{
}

// Codes, SpectralChange and Postfilter need no clearing: the next frame sets them before they are
// read.
void svDecode::ResetState()
{
    BuildTables();
    Clear(PreviousLar, 10);
    Clear(Lpc, 10);
    Clear(Reflection, 10);
    EnergyIndex = 0;
    Clear(Excitation, kExcitationSize);
    SubframeCounter = 0;
}

// Takes no lock itself, since Synthesize calls it while the lock is held.
void svDecode::ClearFilterMemory()
{
    gFilterMemory = svFilterMemory{};
}

const svFilterMemory& svDecode::FilterMemory()
{
    return gFilterMemory;
}

void svDecode::DecodeFrame(const uint8_t* frame, int16_t* pcm, int16_t postfilter)
{
    std::lock_guard lock(gDecodeLock);
    Postfilter = postfilter;
    DecodeFrameLocked(frame, pcm);
}

// Holding the lock across the chunk keeps another decoder's frames from changing the shared filter
// memories between these.
void svDecode::DecodeChunk(const uint8_t* frames, size_t frameCount, int16_t* pcm, int16_t postfilter)
{
    std::lock_guard lock(gDecodeLock);
    Postfilter = postfilter;
    for (size_t f = 0; f < frameCount; ++f)
        DecodeFrameLocked(frames + f * kFrameBytes, pcm + f * kFrameSamples);
}

void svDecode::UnpackFrame(const uint8_t* frame)
{
    // These widths add up to 38, so the subframes start at bit 6 + 38 = 44. Four blocks of 45 bits
    // then end at 224, exactly 28 bytes.
    static constexpr int kLarWidth[10] = {6, 5, 5, 4, 4, 3, 3, 3, 3, 2};
    Codes.EnergyCode = StreamField(frame, 0, 6);
    int bit = 6;
    for (int j = 0; j < 10; ++j) {
        Codes.LarCode[j] = StreamField(frame, bit, kLarWidth[j]);
        bit += kLarWidth[j];
    }
    for (int s = 0; s < 4; ++s) {
        const int b = 44 + 45 * s;
        Codes.LagIndex[s] = StreamField(frame, b, 8);
        Codes.PitchGainIndex[s] = StreamField(frame, b + 8, 3);
        Codes.CodebookIndex1[s] = StreamField(frame, b + 11, 8);
        Codes.CodebookIndex2[s] = StreamField(frame, b + 19, 8);
        Codes.CodebookIndex3[s] = StreamField(frame, b + 27, 8);
        Codes.SignBits[s] = StreamField(frame, b + 35, 3);
        Codes.GainIndex[s] = StreamField(frame, b + 38, 7);
    }
}

// From state 10 to e2 = 20 the four subframes use 10, 15, 17 and 20. If either end is 0 there is
// no averaging: subframes 2 and 3 use 0, and subframe 4 takes e2.
int16_t svDecode::NextEnergyIndex(int16_t state, int16_t e2, int subframe)
{
    if (subframe == 4)
        return e2;
    if (subframe == 1)
        return state;
    if (e2 == 0)
        state = 0;
    if (state != 0)
        state = static_cast<int16_t>((state + e2) / 2);
    return state;
}

// Each pair of weights adds up to 1. After a spectral jump the vector switches between subframes 2
// and 3 instead of gliding through mixtures of two unlike spectra.
void svDecode::InterpolationWeights(int subframe, bool spectralJump, double& current, double& previous)
{
    static constexpr double kSmooth[4][2] = {{0.0, 1.0}, {0.375, 0.625}, {0.625, 0.375}, {1.0, 0.0}};
    static constexpr double kJump[4][2] = {{0.0, 1.0}, {0.0, 1.0}, {1.0, 0.0}, {1.0, 0.0}};
    const double(&w)[2] = spectralJump ? kJump[subframe - 1] : kSmooth[subframe - 1];
    current = w[0];
    previous = w[1];
}

void svDecode::DecodeFrameLocked(const uint8_t* frame, int16_t* pcm)
{
    UnpackFrame(frame);
    double lar[10];
    for (int j = 0; j < 10; ++j)
        lar[j] = LarTables[j][Codes.LarCode[j]];
    double change[10];
    Difference(change, lar, PreviousLar, 10);
    SpectralChange = Dot(change, change, 10);

    // Codes 32..63 would index beyond the energy table: clamp them.
    const int16_t code = Codes.EnergyCode > 31 ? int16_t{31} : Codes.EnergyCode;
    // At most 62, and averaging cannot exceed its inputs, so the state stays inside the 64-entry
    // energy table.
    const auto e2 = static_cast<int16_t>(2 * code);
    const bool jump = SpectralChange >= 1.8;
    for (int s = 1; s <= 4; ++s) {
        EnergyIndex = NextEnergyIndex(EnergyIndex, e2, s);
        double wc;
        double wp;
        InterpolationWeights(s, jump, wc, wp);
        double interpolated[10];
        Combine(interpolated, wc, lar, wp, PreviousLar, 10);
        for (int j = 0; j < 10; ++j)
            Reflection[j] = svLpcCode::LarToReflection(interpolated[j]);
        LpcCode.ReflectionToLpc(Reflection, Lpc);
        DecodeSubframe(EnergyIndex, Reflection, Lpc, pcm + kSubframe * (s - 1));
    }
    // Only now, since all four subframes interpolate from the previous frame's vector.
    Copy(PreviousLar, lar, 10);
}

void svDecode::DecodeSubframe(int16_t state, const double* k, const double* c, int16_t* pcm)
{
    // Selects this subframe's codes. It wraps to 0 after four calls and so stays in step with the
    // loop in DecodeFrameLocked.
    const int n = SubframeCounter;
    double shaping = 1.0;
    for (int j = 0; j < 10; ++j)
        shaping *= 1.0 - k[j] * k[j];
    // The product of 1 - k^2 is the share of the signal's energy that the predictor leaves in its
    // residual; the root turns energy into amplitude. The threshold also keeps a negative product
    // away from the root.
    double level = EnergyTable[state] * shaping;
    if (level > 2e-11)
        level = std::sqrt(level);

    double a[kSubframe];
    // Must precede Synthesize, which shifts the history this reads.
    DecAcBk.AdaptiveVector(Codes.LagIndex[n], Excitation, a);
    const double p = kPitchGain[Codes.PitchGainIndex[n]];

    double f1[kSubframe];
    double f2[kSubframe];
    double f3[kSubframe];
    DecScbk.CodebookVector(1, Codes.CodebookIndex1[n], f1);
    DecScbk.CodebookVector(2, Codes.CodebookIndex2[n], f2);
    DecScbk.CodebookVector(3, Codes.CodebookIndex3[n], f3);

    const double* row = kGainCodebook[Codes.GainIndex[n]];
    double g[3];
    for (int i = 0; i < 3; ++i) {
        g[i] = level * row[i];
        // Bit i flips the gain of codebook i + 1.
        if (Codes.SignBits[n] & (1 << i))
            g[i] = -g[i];
    }
    Synthesize(p, a, g[0], f1, g[1], f2, g[2], f3, c, pcm);

    SubframeCounter = static_cast<int16_t>(SubframeCounter + 1);
    if (SubframeCounter == 4)
        SubframeCounter = 0;
}

void svDecode::Synthesize(double p, const double* a, double g1, const double* f1, double g2, const double* f2,
                          double g3, const double* f3, const double* c, int16_t* pcm)
{
    constexpr int history = svDecAcBk::kHistory;
    double* e = Excitation + history - kSubframe;
    // Drops the oldest 52 values: entries 52..146 move to 0..94, and the new excitation fills
    // 95..146, where the next subframe looks for its most recent past.
    Copy(Excitation, Excitation + kSubframe, history - kSubframe);
    for (int i = 0; i < kSubframe; ++i)
        e[i] = ((g1 * f1[i] + g2 * f2[i]) + g3 * f3[i]) + p * a[i];

    double s[10 + kSubframe];
    // Ten past outputs in front let the recursion read s[10 + i - j] without a special case at the
    // start.
    Copy(s, gFilterMemory.Synthesis, 10);
    for (int i = 0; i < kSubframe; ++i) {
        double sum = 0.0;
        for (int j = 1; j <= 10; ++j)
            sum += c[j - 1] * s[10 + i - j];
        s[10 + i] = e[i] + sum;
    }
    Copy(gFilterMemory.Synthesis, s + kSubframe, 10);

    double* out = s + 10;
    double t[kSubframe];
    // Without the postfilter the output filter is skipped too, and the memories of both keep their
    // values.
    if (Postfilter != 0) {
        Filter.PostFilter(out, c, t, gFilterMemory);
        Filter.OutputFilter(t, gFilterMemory);
        out = t;
    }
    // A corrupt stream can drive the synthesis to infinity; start afresh
    // rather than spoil every later subframe of the process.
    if (!AllFinite(s + 10, kSubframe) || !AllFinite(out, kSubframe)) {
        // The excitation goes as well, because the adaptive codebook would feed bad values back.
        // The samples themselves are still in local arrays, so StorePcm16 can write them.
        Clear(Excitation, kExcitationSize);
        ClearFilterMemory();
    }
    StorePcm16(out, pcm);
}

void svDecode::StorePcm16(const double* values, int16_t* pcm)
{
    for (int i = 0; i < kSubframe; ++i) {
        if (!std::isfinite(values[i])) {
            pcm[i] = 0;
            continue;
        }
        // 0.5 becomes 16384; 1.0 would give 32768 and is clamped to 32767, while -1.0 fits as
        // -32768. Infinities never get here: they store 0.
        double v = values[i] * 32768.0;
        if (v > 32767.0)
            v = 32767.0;
        else if (v < -32768.0)
            v = -32768.0;
        pcm[i] = static_cast<int16_t>(v);
    }
}
