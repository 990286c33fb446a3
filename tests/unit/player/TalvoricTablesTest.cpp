#include "decoders/svTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

TEST(TalvoricTables, EnergyTableHasItsStatedValues)
{
    svTables tables;
    tables.BuildTables();
    EXPECT_EQ(tables.EnergyTable[0], 6.309573445e-8);
    EXPECT_EQ(tables.EnergyTable[1], 3.162277660168379e-07); // 10^-6.5
    EXPECT_EQ(tables.EnergyTable[6], 1e-6);
    EXPECT_EQ(tables.EnergyTable[56], 0.1);
    EXPECT_EQ(tables.EnergyTable[63], 0.5011872336272722); // 10^-0.3
    // 10^((i - 66) x 0.1), to within the last bits a C runtime's pow may miss.
    for (int i = 1; i < svTables::kEnergyEntries; ++i) {
        const double exact = std::pow(10.0, (i - 66) * 0.1);
        EXPECT_NEAR(tables.EnergyTable[i], exact, 1e-15 * exact) << "entry " << i;
    }
}

TEST(TalvoricTables, WeightsArePowersBuiltByRepeatedProducts)
{
    svTables tables;
    tables.BuildTables();
    EXPECT_EQ(tables.PoleWeights[0], 0.8);
    EXPECT_EQ(tables.ZeroWeights[0], 0.6);
    EXPECT_NEAR(tables.PoleWeights[9], 0.1073741824, 1e-15);
    EXPECT_NEAR(tables.ZeroWeights[9], 0.0060466176, 1e-16);
    for (int j = 1; j < 10; ++j) {
        EXPECT_EQ(tables.PoleWeights[j], tables.PoleWeights[j - 1] * 0.8);
        EXPECT_EQ(tables.ZeroWeights[j], tables.ZeroWeights[j - 1] * 0.6);
    }
}

TEST(TalvoricTables, LarTablesAreAscendingWithTheirWidths)
{
    svTables tables;
    const int16_t sizes[10] = {64, 32, 32, 16, 16, 8, 8, 8, 8, 4};
    double sum = 0.0;
    for (int j = 0; j < 10; ++j) {
        ASSERT_EQ(svTables::kLarSizes[j], sizes[j]);
        const double* lar = tables.LarTables[j];
        EXPECT_TRUE(std::is_sorted(lar, lar + sizes[j])) << "LAR" << j + 1;
        for (int i = 0; i < sizes[j]; ++i)
            sum += lar[i];
    }
    // Sum of every LAR entry in table and code order, taken from the
    // published tables by a separate script.
    EXPECT_EQ(sum, -7.152349999999994);
    EXPECT_EQ(tables.LarTables[0][0], -1.53944);
    EXPECT_EQ(tables.LarTables[0][63], 1.38243);
    EXPECT_EQ(tables.LarTables[9][3], 0.32113);
}

TEST(TalvoricTables, PitchAndGainCodebooks)
{
    double pitch = 0.0;
    for (double g : svTables::kPitchGain)
        pitch += g;
    EXPECT_EQ(pitch, 5.9324157);

    double sum = 0.0;
    double low = 100.0;
    double high = 0.0;
    for (const auto& row : svTables::kGainCodebook)
        for (double g : row) {
            sum += g;
            low = std::min(low, g);
            high = std::max(high, g);
        }
    EXPECT_EQ(sum, 934.4375930000003);
    EXPECT_EQ(low, 0.092634);
    EXPECT_EQ(high, 8.0);
    EXPECT_EQ(svTables::kGainCodebook[123][0], 8.0);
    EXPECT_EQ(svTables::kGainCodebook[127][0], 8.0);
    EXPECT_EQ(svTables::kGainCodebook[0][2], 0.092634);
}

TEST(TalvoricTables, SparseCodebooksAscendAndEndBeyondTheLastIndex)
{
    struct Codebook {
        const int16_t* position;
        const double* amplitude;
        int signedSum; // sum of position x sign, from the published table
        int16_t last;
    };
    const Codebook codebooks[3] = {
        {svTables::kCodebook1Position, svTables::kCodebook1Amplitude, 398, 277},
        {svTables::kCodebook2Position, svTables::kCodebook2Amplitude, 400, 279},
        {svTables::kCodebook3Position, svTables::kCodebook3Amplitude, 408, 279},
    };
    for (const Codebook& cb : codebooks) {
        EXPECT_TRUE(std::is_sorted(cb.position, cb.position + svTables::kPulses));
        EXPECT_EQ(cb.position[svTables::kPulses - 1], cb.last);
        EXPECT_GT(cb.last, 254);
        double signedSum = 0;
        for (int p = 0; p < svTables::kPulses; ++p) {
            EXPECT_EQ(std::abs(cb.amplitude[p]), 1.0);
            signedSum += cb.position[p] * cb.amplitude[p];
        }
        EXPECT_EQ(signedSum, cb.signedSum);
    }
}
