#pragma once
#include <cstdint>

// Tables of the Talvoric format: constant quantisers and codebooks, and three
// tables rebuilt by BuildTables (called from svDecode::ResetState).
class svTables {
public:
    static constexpr int kEnergyEntries = 64;
    static constexpr int kPulses = 19;
    static constexpr int kGainRows = 128;
    static constexpr int kLarCount = 10;

    // Number of entries of LAR table j (0-based): 64, 32, 32, 16, 16, 8, 8, 8, 8, 4.
    static constexpr int16_t kLarSizes[kLarCount] = {64, 32, 32, 16, 16, 8, 8, 8, 8, 4};

    static const double kLar1[64];
    static const double kLar2[32];
    static const double kLar3[32];
    static const double kLar4[16];
    static const double kLar5[16];
    static const double kLar6[8];
    static const double kLar7[8];
    static const double kLar8[8];
    static const double kLar9[8];
    static const double kLar10[4];
    static const double kPitchGain[8];
    // Three sparse codebooks: pulse positions (ascending) and signs.
    static const int16_t kCodebook1Position[kPulses];
    static const double kCodebook1Amplitude[kPulses];
    static const int16_t kCodebook2Position[kPulses];
    static const double kCodebook2Amplitude[kPulses];
    static const int16_t kCodebook3Position[kPulses];
    static const double kCodebook3Amplitude[kPulses];
    // Gains of codebooks 1, 2 and 3 by the 7-bit gain index.
    static const double kGainCodebook[kGainRows][3];

    svTables();

    // Pole weights 0.8^j, zero weights 0.6^j and the frame energy table.
    void BuildTables();

    double PoleWeights[10]; // entry j-1 holds 0.8^j
    double ZeroWeights[10]; // entry j-1 holds 0.6^j
    double EnergyTable[kEnergyEntries];
    const double* LarTables[kLarCount];
};
