/*
 * Each frame becomes an excitation and a set of LPC coefficients per subframe, which the synthesis
 * and postfilter stages then turn into PCM in the output buffer itself. Active frames decode their
 * codebooks or, when lost, regenerate from the last good frame; SID and untransmitted frames get
 * comfort noise. The two paths share the previous LSP vector and the excitation history, so
 * switching between speech and silence stays continuous. All state is process-wide: the public
 * functions take the lock, and the internal ones expect it to be held already.
 */
#include "decoders/G7231Decoder.h"

#include "decoders/G7231ComfortNoise.h"
#include "decoders/G7231Excitation.h"
#include "decoders/G7231Frame.h"
#include "decoders/G7231Lsp.h"
#include "decoders/G7231PitchPostfilter.h"

#include <mutex>

using namespace g7231;

namespace {

// Frame types as the comfort-noise state records them.
constexpr Word16 kUntransmitted = 0;
constexpr Word16 kActive = 1;
constexpr Word16 kSid = 2;

// The one decoder of the process. The comfort-noise state starts at zero
// and is never reset; the rate starts at 6.3 kbit/s and follows every
// active frame.
std::mutex gDecoderLock;
G7231DecoderState gState = [] {
    G7231DecoderState state{};
    for (int i = 0; i < kLpcOrder; ++i)
        state.PreviousLsp[i] = kLspDc[i];
    state.Output.Gain = 0x1000;
    return state;
}();
G7231ComfortNoiseState gNoise{};
bool gRate63 = true;

void ResetLocked()
{
    gState = G7231DecoderState{};
    for (int i = 0; i < kLpcOrder; ++i)
        gState.PreviousLsp[i] = kLspDc[i];
    gState.Output.Gain = 0x1000;
}

// Excitation and LPC coefficients of an active frame that arrived intact
// or was erased after an active frame.
void DecodeActiveFrame(const G7231FrameCodes& codes, bool erased, Word16* excitation, Word16* lpc)
{
    // Counts losses in a row, up to kMaxErasures; an intact frame sets it back to zero.
    gState.ErasureCount = erased ? add(gState.ErasureCount, 1) : Word16{0};
    if (gState.ErasureCount > kMaxErasures)
        gState.ErasureCount = kMaxErasures;

    Word16 lsp[kLpcOrder];
    DecodeLsp(lsp, gState.PreviousLsp, codes.LspIndex, erased);
    // Interpolation needs both the old and the new LSP vector, so the old one is overwritten only
    // afterwards.
    InterpolateLsp(lpc, lsp, gState.PreviousLsp);
    for (int i = 0; i < kLpcOrder; ++i)
        gState.PreviousLsp[i] = lsp[i];

    if (gState.ErasureCount == 0) {
        // The mean of the last two subframes' gain indices, such as (10 + 13) / 2 = 11, selects
        // the gain kept for concealing later losses.
        const Word16 level = shr(add(codes.Subframe[2].FixedGain, codes.Subframe[3].FixedGain), 1);
        gState.InterpolationGain = kFixedGain[level];
    } else {
        // 0x6000 is 0.75 in Q15, so each further lost frame is quieter: 1000, 750, 563.
        gState.InterpolationGain = mult_r(gState.InterpolationGain, 0x6000);
    }

    // History and frame in one buffer: the adaptive codebook reads back
    // into the subframes just decoded.
    Word16 buffer[kPitchMax + kFrame];
    for (int i = 0; i < kPitchMax; ++i)
        buffer[i] = gState.PreviousExcitation[i];

    if (gState.ErasureCount == 0) {
        for (int s = 0; s < kSubframes; ++s) {
            // The subframe starts kPitchMax values after buffer + s * kSubframeLength, so the
            // history passed to the adaptive codebook ends exactly where this subframe begins.
            // Subframes must therefore be decoded in order.
            Word16* current = buffer + kPitchMax + s * kSubframeLength;
            const G7231SubframeCodes& subframe = codes.Subframe[s];
            const Word16 openLoopLag = codes.OpenLoopLag[s / 2];
            const Word16 lagDelta = LagDelta(codes, s);
            FixedCodebookVector(current, subframe, openLoopLag, lagDelta, s, gRate63);
            Word16 adaptive[kSubframeLength];
            AdaptiveCodebookVector(adaptive, buffer + s * kSubframeLength, openLoopLag, lagDelta,
                                   subframe.AcbkGain, gRate63);
            for (int i = 0; i < kSubframeLength; ++i)
                current[i] = add(shl(current[i], 1), adaptive[i]);
        }
        // Saved now because the classification below rescales the buffer in place.
        for (int i = 0; i < kFrame; ++i)
            excitation[i] = buffer[kPitchMax + i];

        // The voicing classification normalizes the buffer; it also leaves
        // the energy estimate in the comfort-noise gains.
        gState.InterpolationIndex =
            ClassifyVoicing(buffer, codes.OpenLoopLag[1], gNoise.SidGain, gNoise.CurrentGain);
        // All four filters are computed on the normalized buffer before it is restored.
        PitchPostfilter filters[kSubframes];
        for (int s = 0; s < kSubframes; ++s)
            filters[s] = ComputePitchPostfilter(buffer, codes.OpenLoopLag[s / 2], s, gRate63);

        // Puts the unscaled history and excitation back, since the filters are applied at the real
        // level and the history saved at the end comes from this buffer.
        for (int i = 0; i < kPitchMax; ++i)
            buffer[i] = gState.PreviousExcitation[i];
        for (int i = 0; i < kFrame; ++i)
            buffer[kPitchMax + i] = excitation[i];
        for (int s = 0; s < kSubframes; ++s)
            ApplyPitchPostfilter(excitation, buffer, filters[s], s);

        // PreviousLsp already holds this frame's vector, so silence that begins without a SID
        // frame takes on the spectrum of the last intact speech.
        for (int i = 0; i < kLpcOrder; ++i)
            gNoise.SidLsp[i] = gState.PreviousLsp[i];
    } else {
        // A lost frame has no usable codes, so it is rebuilt from the voicing result and the
        // fading gain kept from earlier frames.
        RegenerateExcitation(excitation, buffer, gState.InterpolationIndex, gState.InterpolationGain,
                             gState.ErasureCount, gState.RandomSeed);
    }

    // Keeps the newest kPitchMax values of the buffer for the next frame.
    for (int i = 0; i < kPitchMax; ++i)
        gState.PreviousExcitation[i] = buffer[kFrame + i];
    // Restarting the seed at every active frame makes each stretch of noise after speech begin
    // with the same random sequence.
    gNoise.RandomSeed = kComfortNoiseSeed;
}

// Excitation and LPC coefficients of a SID or untransmitted frame.
void DecodeSilenceFrame(Word16 type, const G7231FrameCodes& codes, Word16* excitation, Word16* lpc)
{
    if (type == kSid) {
        // Replaces the energy estimate that the last active frame may have left in this field.
        gNoise.SidGain = DecodeSidGain(codes.SidGain);
        DecodeLsp(gNoise.SidLsp, gState.PreviousLsp, codes.LspIndex, false);
    } else if (gNoise.PreviousFrameType == kActive) {
        // The first silent frame after speech without a SID: take the gain
        // from the energy estimate of the last active frame.
        gNoise.SidGain = DecodeSidGain(QuantizeSidGain(gNoise.SidGain, gNoise.CurrentGain));
    }

    // After speech CurrentGain holds a normalization shift, not a gain, so smoothing must not use
    // it. Later silent frames blend 7/8 of the old gain with 1/8 of the new: 800 moving towards
    // 1600 becomes 900.
    if (gNoise.PreviousFrameType == kActive)
        gNoise.CurrentGain = gNoise.SidGain;
    else
        gNoise.CurrentGain =
            extract_h(L_add(L_mult(gNoise.CurrentGain, 0x7000), L_mult(gNoise.SidGain, 0x1000)));
    // The noise also goes into the speech excitation history, so speech that resumes reads back
    // from it.
    RandomExcitation(gNoise.CurrentGain, gState.PreviousExcitation, excitation, gNoise.RandomSeed);

    InterpolateLsp(lpc, gNoise.SidLsp, gState.PreviousLsp);
    for (int i = 0; i < kLpcOrder; ++i)
        gState.PreviousLsp[i] = gNoise.SidLsp[i];
}

void DecodeLocked(int16_t* output, const uint8_t* frame, int16_t erasure)
{
    // Zeroed so that a lost frame, whose input is never read, still passes defined codes on.
    G7231FrameCodes codes{};
    Word16 type = kUntransmitted;
    bool erased = erasure != 0;
    if (!erased) {
        codes = UnpackG7231Frame(frame);
        switch (codes.Type) {
        case G7231FrameType::Rate63:
        case G7231FrameType::Rate53:
            // The rate stays in force for later frames and chooses the tables and filters of the
            // active path.
            gRate63 = codes.Type == G7231FrameType::Rate63;
            type = kActive;
            erased = codes.Erased;
            break;
        case G7231FrameType::Sid:
            type = kSid;
            break;
        case G7231FrameType::Untransmitted:
            break;
        }
    }
    // A lost frame continues speech after speech and silence otherwise.
    if (erased)
        type = gNoise.PreviousFrameType == kActive ? kActive : kUntransmitted;

    Word16 lpc[kSubframes * kLpcOrder];
    // The excitation is written straight into the output, and the filters below work on it in
    // place.
    Word16* excitation = output;
    if (type == kActive)
        DecodeActiveFrame(codes, erased, excitation, lpc);
    else
        DecodeSilenceFrame(type, codes, excitation, lpc);
    // Stored only after decoding, because the silence path checks what came before this frame.
    gNoise.PreviousFrameType = type;

    // The filter memory in gState.Output runs from one subframe to the next, so the order matters,
    // and ScaleGain needs the energy that the postfilter returns.
    for (int s = 0; s < kSubframes; ++s) {
        Word16* values = output + s * kSubframeLength;
        const Word16* coefficients = lpc + s * kLpcOrder;
        Synthesize(values, coefficients, gState.Output);
        const Word32 energy = FormantPostfilter(values, coefficients, gState.Output);
        ScaleGain(values, energy, gState.Output);
    }
}

} // namespace

void InitG7231Decoder()
{
    std::lock_guard lock(gDecoderLock);
    ResetLocked();
}

bool G7231Decoder(int16_t* output, const uint8_t* frame, int16_t erasure)
{
    std::lock_guard lock(gDecoderLock);
    DecodeLocked(output, frame, erasure);
    return true;
}

void G7231DecodeChunk(const uint8_t* frames, size_t frameCount, int16_t* pcm)
{
    // Holding the lock for the whole chunk keeps another caller's frames from mixing into the
    // shared history. Frame 2 is read at byte 48 and written at sample 480.
    std::lock_guard lock(gDecoderLock);
    for (size_t f = 0; f < frameCount; ++f)
        DecodeLocked(pcm + f * kG7231FrameSamples, frames + f * kG7231SlotBytes, 0);
}

G7231DecoderState G7231DecoderSnapshot()
{
    std::lock_guard lock(gDecoderLock);
    // The copy is made while the lock is held, so it never shows a half-decoded frame.
    return gState;
}

G7231ComfortNoiseState G7231ComfortNoiseSnapshot()
{
    std::lock_guard lock(gDecoderLock);
    return gNoise;
}

bool G7231LastRateIs63()
{
    std::lock_guard lock(gDecoderLock);
    return gRate63;
}
