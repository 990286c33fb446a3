/*
 * Rebuilds a frame's line spectral frequencies from codebook indices and turns them into filter
 * coefficients for each subframe. DecodeLsp predicts from the previous vector, InterpolateLsp
 * blends the previous and the new vector, and LspToLpc converts each blend in place. The previous
 * vector is therefore needed until interpolation is done and can be replaced only afterwards.
 */
#include "decoders/G7231Lsp.h"

namespace g7231 {

namespace {

constexpr Word16 kPredictor = 12288;       // 0.375 in Q15
constexpr Word16 kErasedPredictor = 23552; // 0.71875 in Q15
constexpr Word16 kLowestFrequency = 0x180;
constexpr Word16 kHighestFrequency = 0x7e00;

} // namespace

// lsp and previousLsp must be different arrays, since lsp is filled from the codebooks before
// previousLsp is read.
void DecodeLsp(Word16* lsp, const Word16* previousLsp, Word32 lspIndex, bool erased)
{
    const Word16 spacing = erased ? Word16{0x200} : Word16{0x100};
    const Word16 predictor = erased ? kErasedPredictor : kPredictor;
    if (erased)
        lspIndex = 0;

    const Word16* band0 = kLspBand0[(lspIndex >> 16) & 0xff];
    const Word16* band1 = kLspBand1[(lspIndex >> 8) & 0xff];
    const Word16* band2 = kLspBand2[lspIndex & 0xff];
    for (int j = 0; j < 3; ++j) {
        lsp[j] = band0[j];
        lsp[3 + j] = band1[j];
    }
    for (int j = 0; j < 4; ++j)
        lsp[6 + j] = band2[j];

    // Add the prediction from the previous vector and the long-term mean.
    for (int j = 0; j < kLpcOrder; ++j) {
        // Only the deviation from the mean is predicted. A previous value 1000 above it adds 375,
        // or 719 in an erased frame.
        const Word16 previous = sub(previousLsp[j], kLspDc[j]);
        lsp[j] = add(lsp[j], mult_r(previous, predictor));
        lsp[j] = add(lsp[j], kLspDc[j]);
    }

    // Enforce ascending frequencies with a minimum spacing, at most ten
    // rounds; keep the previous vector if that does not succeed.
    bool unstable = false;
    for (int round = 0; round < kLpcOrder; ++round) {
        if (lsp[0] < kLowestFrequency)
            lsp[0] = kLowestFrequency;
        if (lsp[kLpcOrder - 1] > kHighestFrequency)
            lsp[kLpcOrder - 1] = kHighestFrequency;
        for (int j = 1; j < kLpcOrder; ++j) {
            // Both neighbours move by half the overlap: with spacing 256, 1000 and 1100 overlap by
            // 156 and become 922 and 1178. Lowering the left one can bring it too close to the
            // value before it, which is why further rounds may be needed.
            Word16 overlap = sub(add(spacing, lsp[j - 1]), lsp[j]);
            if (overlap > 0) {
                overlap = shr(overlap, 1);
                lsp[j - 1] = sub(lsp[j - 1], overlap);
                lsp[j] = add(lsp[j], overlap);
            }
        }
        unstable = false;
        for (int j = 1; j < kLpcOrder; ++j) {
            // The tolerance of 4 accepts what the halving loses: an odd overlap leaves a pair one
            // short of the spacing.
            if (sub(sub(add(lsp[j - 1], spacing), 4), lsp[j]) > 0)
                unstable = true;
        }
        if (!unstable)
            break;
    }
    if (unstable) {
        for (int j = 0; j < kLpcOrder; ++j)
            lsp[j] = previousLsp[j];
    }
}

void InterpolateLsp(Word16* lpc, const Word16* currentLsp, const Word16* previousLsp)
{
    // The weights are negative because the last subframe needs a full 1.0, which Word16 can hold
    // only as -1.0. Values of 1000 before and 2000 now give 1250, 1500, 1750 and 2000.
    constexpr Word16 kStep = kMin16 / kSubframes; // -0.25
    Word16 weight = kStep;
    for (int s = 0; s < kSubframes; ++s, lpc += kLpcOrder) {
        for (int j = 0; j < kLpcOrder; ++j) {
            Word32 acc = L_deposit_h(previousLsp[j]);
            acc = L_mac(acc, weight, previousLsp[j]);
            acc = L_msu(acc, weight, currentLsp[j]);
            lpc[j] = round_(acc);
        }
        LspToLpc(lpc);
        weight = add(weight, kStep);
    }
}

void LspToLpc(Word16* lsp)
{
    // Cosines of the frequencies by table look-up and linear interpolation.
    // The table is one period, so an index below zero wraps around; decoded
    // vectors stay inside the first half anyway.
    for (int i = 0; i < kLpcOrder; ++i) {
        const int j = shr(lsp[i], 7);
        const Word16 c0 = kCosine[j & 0x1ff];
        const Word16 c1 = kCosine[(j + 1) & 0x1ff];
        Word32 acc = L_deposit_h(c0);
        // The low 7 bits become a Q15 fraction, taken at the middle of its step: 320 selects entry
        // 2 and the fraction 64 * 256 + 128 = 16512, just over one half.
        acc = L_mac(acc, sub(c1, c0), add(shl(static_cast<Word16>(lsp[i] & 0x7f), 8), 0x80));
        acc = L_shl(acc, 1);
        lsp[i] = negate(round_(acc));
    }

    // Sum and difference polynomials P and Q from their roots, scaled by 1/8.
    Word32 p[kLpcOrder / 2 + 1];
    Word32 q[kLpcOrder / 2 + 1];
    p[0] = 0x10000000;
    p[1] = L_mac(L_mult(lsp[0], 0x2000), lsp[2], 0x2000);
    p[2] = L_add(L_shr(L_mult(lsp[0], lsp[2]), 1), 0x20000000);
    q[0] = 0x10000000;
    q[1] = L_mac(L_mult(lsp[1], 0x2000), lsp[3], 0x2000);
    q[2] = L_add(L_shr(L_mult(lsp[1], lsp[3]), 1), 0x20000000);

    // Each round multiplies in one more root pair and halves the result for headroom. The
    // polynomials are symmetric, so the lower half of the coefficients is enough, and the new
    // middle one counts its equal outer neighbours once at full weight. j runs downwards because
    // p[j - 1] and p[j - 2] must still hold the old values; p[0] is halved after that for the same
    // reason.
    for (int i = 2; i < kLpcOrder / 2; ++i) {
        p[i + 1] = L_add(L_mls(p[i], lsp[2 * i]), p[i - 1]);
        q[i + 1] = L_add(L_mls(q[i], lsp[2 * i + 1]), q[i - 1]);
        for (int j = i; j >= 2; --j) {
            p[j] = L_add(L_add(L_mls(p[j - 1], lsp[2 * i]), L_shr(p[j], 1)), L_shr(p[j - 2], 1));
            q[j] = L_add(L_add(L_mls(q[j - 1], lsp[2 * i + 1]), L_shr(q[j], 1)), L_shr(q[j - 2], 1));
        }
        p[0] = L_shr(p[0], 1);
        q[0] = L_shr(q[0], 1);
        p[1] = L_shr(L_add(L_shr(L_deposit_h(lsp[2 * i]), static_cast<Word16>(i)), p[1]), 1);
        q[1] = L_shr(L_add(L_shr(L_deposit_h(lsp[2 * i + 1]), static_cast<Word16>(i)), q[1]), 1);
    }

    // A(z) = (P(z)(1 + 1/z) + Q(z)(1 - 1/z)) / 2.
    for (int i = 0; i < kLpcOrder / 2; ++i) {
        // Three halvings have left P and Q at 1/64. Omitting the division by 2 and shifting left
        // by 3 gives the final scale of 1/4.
        Word32 acc = L_sub(L_add(p[i], p[i + 1]), q[i]);
        acc = L_shl(L_add(acc, q[i + 1]), 3);
        lsp[i] = negate(round_(acc));

        // The mirrored coefficient uses the same terms with the sign of Q reversed, as P(z)(1 +
        // 1/z) is symmetric and Q(z)(1 - 1/z) antisymmetric.
        acc = L_add(L_add(p[i], p[i + 1]), q[i]);
        acc = L_shl(L_sub(acc, q[i + 1]), 3);
        lsp[kLpcOrder - 1 - i] = negate(round_(acc));
    }
}

} // namespace g7231
