#pragma once
#include <cstdint>

class svDecode;

// Log-area ratios to reflection coefficients to predictor coefficients.
class svLpcCode {
public:
    explicit svLpcCode(svDecode* owner) : Owner(owner) {}

    // The GSM 06.10 full-rate mapping of one log-area ratio.
    static double LarToReflection(double r);
    // c[j-1] = c_j of the synthesis filter y[n] = e[n] + sum c_j y[n-j].
    void ReflectionToLpc(const double* k, double* c) const;

private:
    // Order m (2..10): updates c_1..c_(m-1) from their old values with k_m.
    static void StepUp(int m, double km, double* c);

    svDecode* Owner;
};
