/*
 * Maps log-area ratios to reflection coefficients and builds the predictor from them, one order at
 * a time.
 */
#include "decoders/svLpcCode.h"

#include "decoders/svDecode.h"

#include <cmath>

double svLpcCode::LarToReflection(double r)
{
    // The pieces meet: 0.675 at 0.675, and 0.95 at 1.225.
    const double a = std::fabs(r);
    double k;
    if (a < 0.675)
        k = a;
    else if (a < 1.225)
        k = 0.5 * a + 0.3375;
    else
        k = 0.125 * a + 0.796875;
    return r < 0.0 ? -k : k;
}

void svLpcCode::ReflectionToLpc(const double* k, double* c) const
{
    Owner->Negate(c, k, 10);
    for (int m = 2; m <= 10; ++m)
        StepUp(m, k[m - 1], c);
}

void svLpcCode::StepUp(int m, double km, double* c)
{
    // Entries j and m - j each need the other's old value, so updating without a copy would mix
    // orders.
    double old[10];
    svUtils::Copy(old, c, 10);
    for (int j = 1; j < m; ++j) {
        if (2 * j == m)
            c[j - 1] = old[j - 1] * (1.0 + km);
        else
            c[j - 1] = old[j - 1] + km * old[m - j - 1];
    }
}
