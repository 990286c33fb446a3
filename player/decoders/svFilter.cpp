/*
 * Postfilters a synthesized subframe with a pole-zero filter, tilt compensation and gain control,
 * then runs a short recursive filter in place on the result. Both steps continue from the memory
 * passed in, so subframes must come in order.
 */
#include "decoders/svFilter.h"

#include "decoders/svDecode.h"

#include <cmath>

void svFilter::PostFilter(const double* s, const double* c, double* t, svFilterMemory& memory) const
{
    constexpr int n = svDecode::kSubframe;
    double wn[10];
    double wd[10];
    // The 0.6^j weights damp the predictor more than the 0.8^j ones, so the poles outweigh the
    // zeros and formants are emphasized.
    Owner->Product(wn, c, Owner->ZeroWeights, 10);
    Owner->Product(wd, c, PoleWeights, 10);

    // Inputs and outputs with the previous subframe's last ten in front.
    double in[10 + n];
    double v[10 + n];
    Owner->Copy(in, memory.PostInput, 10);
    Owner->Copy(in + 10, s, n);
    Owner->Copy(v, memory.PostOutput, 10);
    for (int i = 0; i < n; ++i) {
        double zeros = 0.0;
        double poles = 0.0;
        for (int j = 1; j <= 10; ++j) {
            zeros += wn[j - 1] * in[10 + i - j];
            poles += wd[j - 1] * v[10 + i - j];
        }
        v[10 + i] = (in[10 + i] - zeros) + poles;
    }

    // Tilt compensation.
    double u[n];
    double previous = memory.Tilt;
    for (int i = 0; i < n; ++i) {
        u[i] = v[10 + i] - 0.4 * previous;
        previous = v[10 + i];
    }
    Owner->Copy(memory.PostInput, s + n - 10, 10);
    Owner->Copy(memory.PostOutput, v + n, 10);
    memory.Tilt = v[10 + n - 1];

    // Gain control towards the energy of the unfiltered subframe.
    const double eu = Owner->Dot(u, u, n);
    // A silent subframe gets target 0 instead of a division by zero.
    const double target = eu == 0.0 ? 0.0 : std::sqrt(Owner->Dot(s, s, n) / eu);
    for (int i = 0; i < n; ++i) {
        // Moves 1/80 of the way per sample: from 0 towards 1 it reaches about 0.48 after 52
        // samples.
        memory.PostGain = 0.9875 * memory.PostGain + 0.0125 * target;
        t[i] = memory.PostGain * u[i];
    }
}

void svFilter::OutputFilter(double* t, svFilterMemory& memory) const
{
    for (int i = 0; i < svDecode::kSubframe; ++i) {
        t[i] = (t[i] + 0.178201 * memory.Output[1]) - 0.01 * memory.Output[0];
        // Output[1] is the newer value.
        memory.Output[0] = memory.Output[1];
        memory.Output[1] = t[i];
    }
}
