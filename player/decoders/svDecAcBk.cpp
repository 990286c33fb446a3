/*
 * Builds the pitch part of a subframe's excitation. The lag index gives a period, the history is
 * repeated at that period, and a half-sample lag averages the two neighbouring whole periods.
 */
#include "decoders/svDecAcBk.h"

#include "decoders/svDecode.h"

#include <cmath>

double svDecAcBk::LagFromIndex(int16_t lagIndex)
{
    return 19.0 + 0.5 * lagIndex;
}

void svDecAcBk::RepeatPast(const double* history, int period, double* out)
{
    // X[-1] is history[kHistory - 1]; an index that still lies inside the
    // subframe repeats the value one period earlier.
    for (int i = 0; i < svDecode::kSubframe; ++i)
        out[i] = i < period ? history[kHistory + i - period] : out[i - period];
}

void svDecAcBk::AdaptiveVector(int16_t lagIndex, const double* history, double* a) const
{
    if (lagIndex <= 0) {
        Owner->Clear(a, svDecode::kSubframe);
        return;
    }
    const int period = static_cast<int>(std::floor(LagFromIndex(lagIndex)));
    RepeatPast(history, period, a);
    if (lagIndex % 2 == 0)
        return;
    // Index 1 means 19.5, the mean of periods 19 and 20. Index 255 needs period 147, which starts
    // at history[0].
    double later[svDecode::kSubframe];
    RepeatPast(history, period + 1, later);
    Owner->Combine(a, 0.5, a, 0.5, later, svDecode::kSubframe);
}
