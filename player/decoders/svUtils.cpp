/*
 * Elementwise loops and dot products on double arrays, shared by the decoder's classes. A count of
 * zero or less writes nothing and sums to 0.
 */
#include "decoders/svUtils.h"

void svUtils::Clear(double* a, int16_t n)
{
    for (int16_t i = 0; i < n; ++i)
        a[i] = 0.0;
}

// Ascending order allows overlap when dst lies below src, as when Synthesize shifts the
// excitation.
void svUtils::Copy(double* dst, const double* src, int16_t n)
{
    for (int16_t i = 0; i < n; ++i)
        dst[i] = src[i];
}

void svUtils::Negate(double* dst, const double* src, int16_t n)
{
    for (int16_t i = 0; i < n; ++i)
        dst[i] = -src[i];
}

void svUtils::Difference(double* dst, const double* a, const double* b, int16_t n)
{
    for (int16_t i = 0; i < n; ++i)
        dst[i] = a[i] - b[i];
}

void svUtils::Product(double* dst, const double* a, const double* b, int16_t n)
{
    for (int16_t i = 0; i < n; ++i)
        dst[i] = a[i] * b[i];
}

void svUtils::AddScaled(double* dst, const double* a, double s, const double* b, int16_t n)
{
    for (int16_t i = 0; i < n; ++i)
        dst[i] = a[i] + s * b[i];
}

// dst may be a or b itself, since each element is read before it is written; AdaptiveVector relies
// on this.
void svUtils::Combine(double* dst, double s1, const double* a, double s2, const double* b, int16_t n)
{
    for (int16_t i = 0; i < n; ++i)
        dst[i] = s1 * a[i] + s2 * b[i];
}

double svUtils::Dot(const double* a, const double* b, int16_t n)
{
    double sum = 0.0;
    for (int16_t i = 0; i < n; ++i)
        sum += a[i] * b[i];
    return sum;
}

double svUtils::ReversedDot(const double* a, const double* b, int16_t n)
{
    double sum = 0.0;
    // For n = 3: a[0]b[2] + a[1]b[1] + a[2]b[0].
    for (int16_t i = 0; i < n; ++i)
        sum += a[i] * b[n - 1 - i];
    return sum;
}
