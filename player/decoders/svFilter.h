#pragma once

struct svFilterMemory;
class svDecode;

// The adaptive postfilter and the weak second-order output filter.
class svFilter {
public:
    svFilter(svDecode* owner, const double* poleWeights) : Owner(owner), PoleWeights(poleWeights) {}

    // t: 52 postfiltered values of the synthesis output s with predictor c.
    void PostFilter(const double* s, const double* c, double* t, svFilterMemory& memory) const;
    // In place, with the filter's two previous outputs from memory.
    void OutputFilter(double* t, svFilterMemory& memory) const;

private:
    svDecode* Owner;
    const double* PoleWeights; // points into the owner's tables
};
