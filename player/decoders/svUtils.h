#pragma once
#include <cstdint>

// Vector routines over arrays of doubles, used by every part of the Talvoric
// decoder. No data; each routine walks its arrays from index 0 upwards.
class svUtils {
public:
    static void Clear(double* a, int16_t n);
    static void Copy(double* dst, const double* src, int16_t n);
    static void Negate(double* dst, const double* src, int16_t n);
    // dst = a - b
    static void Difference(double* dst, const double* a, const double* b, int16_t n);
    // dst = a * b, element by element
    static void Product(double* dst, const double* a, const double* b, int16_t n);
    // dst = a + s * b
    static void AddScaled(double* dst, const double* a, double s, const double* b, int16_t n);
    // dst = s1 * a + s2 * b
    static void Combine(double* dst, double s1, const double* a, double s2, const double* b, int16_t n);
    static double Dot(const double* a, const double* b, int16_t n);
    // sum of a[i] * b[n - 1 - i]
    static double ReversedDot(const double* a, const double* b, int16_t n);
};
