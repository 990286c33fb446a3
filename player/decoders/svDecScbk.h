#pragma once
#include <cstdint>

class svDecode;

// The three sparse fixed codebooks: a window of 52 positions into a
// sequence of 19 signed unit pulses.
class svDecScbk {
public:
    explicit svDecScbk(svDecode* owner) : Owner(owner) {}

    // codebook 1..3; index 255 gives the zero vector.
    void CodebookVector(int codebook, int16_t index, double* f) const;

private:
    svDecode* Owner;
};
