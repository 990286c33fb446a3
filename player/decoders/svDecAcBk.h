#pragma once
#include <cstdint>

class svDecode;

// Adaptive codebook: the past excitation repeated at a lag of 19.5 to 146.5
// samples in half-sample steps.
class svDecAcBk {
public:
    static constexpr int kHistory = 147; // excitation samples the lags reach

    explicit svDecAcBk(svDecode* owner) : Owner(owner) {}

    // a: 52 values from the excitation history (147 samples, oldest first).
    void AdaptiveVector(int16_t lagIndex, const double* history, double* a) const;
    // Lag in samples of a nonzero index: 19 + index / 2.
    static double LagFromIndex(int16_t lagIndex);

private:
    // out[i] = X[i - q * period] with q the smallest that reaches into the past.
    static void RepeatPast(const double* history, int period, double* out);

    svDecode* Owner;
};
