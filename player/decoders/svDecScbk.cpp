/*
 * Cuts a subframe out of a sparse pulse sequence: the index is the window's start, and each pulse
 * inside lands at its distance from it.
 */
#include "decoders/svDecScbk.h"

#include "decoders/svDecode.h"

void svDecScbk::CodebookVector(int codebook, int16_t index, double* f) const
{
    Owner->Clear(f, svDecode::kSubframe);
    if (index == 255)
        return;
    const int16_t* position = svTables::kCodebook1Position;
    const double* amplitude = svTables::kCodebook1Amplitude;
    if (codebook == 2) {
        position = svTables::kCodebook2Position;
        amplitude = svTables::kCodebook2Amplitude;
    } else if (codebook == 3) {
        position = svTables::kCodebook3Position;
        amplitude = svTables::kCodebook3Amplitude;
    }
    int p = 0;
    while (p < svTables::kPulses && position[p] < index)
        ++p;
    // With index 10, position 15 goes to f[5] and position 62 is already outside; ascending
    // positions let the loop end there.
    for (; p < svTables::kPulses && position[p] < index + svDecode::kSubframe; ++p)
        f[position[p] - index] = amplitude[p];
}
