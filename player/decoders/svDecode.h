#pragma once
#include "decoders/svDecAcBk.h"
#include "decoders/svDecScbk.h"
#include "decoders/svFilter.h"
#include "decoders/svLpcCode.h"
#include "decoders/svTables.h"
#include "decoders/svUtils.h"

#include <cstddef>
#include <cstdint>

// Filter memories shared by every decoder object of the process: zero at
// start, never cleared by ResetState, carried across streams. Each array
// holds its values oldest first.
struct svFilterMemory {
    double Synthesis[10];  // last outputs of the synthesis filter
    double PostInput[10];  // last synthesis outputs of the previous subframe
    double PostOutput[10]; // last outputs of the postfilter's pole section
    double Tilt;           // last output of the pole section
    double PostGain;
    double Output[2]; // last outputs of the output filter
};

// Codes of one Talvoric frame, as unpacked.
struct svFrameCodes {
    int16_t EnergyCode;
    int16_t LarCode[10];
    int16_t LagIndex[4];
    int16_t PitchGainIndex[4];
    int16_t CodebookIndex1[4];
    int16_t CodebookIndex2[4];
    int16_t CodebookIndex3[4];
    int16_t SignBits[4];
    int16_t GainIndex[4];
};

// The recorders' speech decoder: one 28-byte frame to 208 samples of 16-bit
// PCM at 8000 Hz, in IEEE double precision.
class svDecode : public svUtils, public svTables {
public:
    static constexpr int kFrameBytes = 28;
    static constexpr int kFrameSamples = 208;
    static constexpr int kSubframe = 52;
    static constexpr int kExcitationSize = 199;

    svDecode();
    svDecode(const svDecode&) = delete;
    svDecode& operator=(const svDecode&) = delete;

    // Rebuilds the computed tables and clears this object's state; the
    // process-wide filter memories are left as they are.
    void ResetState();
    // Decodes one frame under the process-wide decoder lock.
    void DecodeFrame(const uint8_t* frame, int16_t* pcm, int16_t postfilter);
    // Decodes frameCount consecutive frames under one hold of the lock.
    void DecodeChunk(const uint8_t* frames, size_t frameCount, int16_t* pcm, int16_t postfilter);

    void UnpackFrame(const uint8_t* frame);
    // 52 doubles to 16-bit samples: scaled by 32768, clamped, truncated
    // towards zero; a value that is not a number stores 0.
    static void StorePcm16(const double* values, int16_t* pcm);
    // Energy index state of subframe 1..4 from the previous state and
    // twice the frame energy code.
    static int16_t NextEnergyIndex(int16_t state, int16_t e2, int subframe);
    // Weights of the current and the previous LAR vector in subframe 1..4.
    static void InterpolationWeights(int subframe, bool spectralJump, double& current, double& previous);

    // Clears the process-wide filter memories (also done after a subframe
    // whose output was not finite).
    static void ClearFilterMemory();
    static const svFilterMemory& FilterMemory();

    svLpcCode LpcCode;
    svDecAcBk DecAcBk;
    svDecScbk DecScbk;
    svFilter Filter;

    int16_t SubframeCounter;
    double Excitation[kExcitationSize]; // the first 147 hold the history, oldest first
    double SpectralChange;
    svFrameCodes Codes;
    int16_t Postfilter;
    double PreviousLar[10];
    int16_t EnergyIndex;
    double Lpc[10];        // c1..c10 of the current subframe
    double Reflection[10]; // k1..k10 of the current subframe

private:
    void DecodeFrameLocked(const uint8_t* frame, int16_t* pcm);
    void DecodeSubframe(int16_t state, const double* k, const double* c, int16_t* pcm);
    void Synthesize(double p, const double* a, double g1, const double* f1, double g2, const double* f2,
                    double g3, const double* f3, const double* c, int16_t* pcm);
};
