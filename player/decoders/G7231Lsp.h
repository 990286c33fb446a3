#pragma once
#include "decoders/G7231Tables.h"

// Line spectral pairs of the G.723.1 decoder: inverse quantization,
// interpolation over the subframes and conversion to LPC coefficients.
namespace g7231 {

// Decodes the LSP vector of a frame's last subframe from the three 8-bit
// codebook indices (band 0 in bits 23..16) and the previous frame's vector.
// An erased frame uses codebook entry 0, a stronger predictor and a wider
// minimum spacing. An unstable result falls back to the previous vector.
void DecodeLsp(Word16* lsp, const Word16* previousLsp, Word32 lspIndex, bool erased);

// Interpolates the four subframes' LSP vectors between the previous and the
// current frame and converts each to 10 LPC coefficients (lpc[40]).
void InterpolateLsp(Word16* lpc, const Word16* currentLsp, const Word16* previousLsp);

// Converts one LSP vector to LPC coefficients in place (scaled by 1/4).
void LspToLpc(Word16* lsp);

} // namespace g7231
