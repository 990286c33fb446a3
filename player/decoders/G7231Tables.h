/*
 * Fixes the sizes that the G.723.1 code shares in its arrays and loops, and declares the tables
 * those sizes index. A frame of 240 samples is handled as four subframes of 60, with predictors of
 * order 10.
 */
#pragma once
#include "decoders/G7231BasicOps.h"

// Frame geometry and tables of the G.723.1 decoder.
namespace g7231 {

constexpr int kFrame = 240; // samples per frame
constexpr int kSubframes = 4;
// 240 / 4 divides exactly to 60; a subframe count that leaves a remainder would be truncated here
// and lose samples.
constexpr int kSubframeLength = kFrame / kSubframes;
constexpr int kLpcOrder = 10;
constexpr int kPitchMin = 18;
constexpr int kPitchMax = kPitchMin + 127; // length of the excitation history
constexpr int kPitchOrder = 5;             // taps of the pitch predictor
constexpr int kGainLevels = 24;
constexpr int kMaxErasures = 3;
constexpr Word16 kComfortNoiseSeed = 12345;

extern const Word16 kLspDc[kLpcOrder];
extern const Word16 kLspBand0[256][3];
extern const Word16 kLspBand1[256][3];
extern const Word16 kLspBand2[256][4];
extern const Word16 kCosine[512];
// FormantPostfilter multiplies lpc[i] by entry i of these two tables to get its zero and pole
// taps.
extern const Word16 kPostFilterZero[kLpcOrder];
extern const Word16 kPostFilterPole[kLpcOrder];
extern const Word16 kPulseCount[kSubframes];
extern const Word16 kFixedGain[kGainLevels];
extern const Word32 kMaxPosition[kSubframes];
extern const Word32 kCombinatorial[6][30];
extern const Word16 kAcbkGain85[85][20];
extern const Word16 kAcbkGain170[170][20];
extern const Word16 kPitchPostfilterWeight[2];
extern const Word16 kAcelpLagOffset[170];
extern const Word16 kAcelpPitchGain[170];
extern const Word16 kSidEnergyFactor;
extern const Word32 kSidSegmentBound[3];
extern const Word16 kSidSegmentBase[3];

} // namespace g7231
