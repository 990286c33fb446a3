#pragma once
#include "decoders/G7231Synthesis.h"

#include <cstddef>
#include <cstdint>

// The G.723.1 decoder with the comfort-noise generation of its Annex A.
// There is one decoder per process; every entry point below takes the
// process-wide decoder lock.

// Clears the decoder state (the previous LSP vector becomes the LSP mean,
// the gain scaling unity). The comfort-noise state and the rate of the last
// active frame are kept.
void InitG7231Decoder();

// Decodes one frame of any type into 240 samples of 16-bit PCM at 8000 Hz.
// frame must hold the bytes of its type (24 at most); a non-zero erasure
// flag marks the frame as lost. Always returns true.
bool G7231Decoder(int16_t* output, const uint8_t* frame, int16_t erasure);

// Decodes frameCount frames that start every 24 bytes (whatever their type)
// under one hold of the lock; pcm receives 240 samples per frame.
void G7231DecodeChunk(const uint8_t* frames, size_t frameCount, int16_t* pcm);

constexpr size_t kG7231SlotBytes = 24;
constexpr size_t kG7231FrameSamples = 240;

// The process-wide state, for tests.
struct G7231DecoderState {
    g7231::Word16 ErasureCount;
    g7231::Word16 InterpolationGain;
    g7231::Word16 InterpolationIndex;
    g7231::Word16 RandomSeed; // noise of erased unvoiced frames
    g7231::Word16 PreviousLsp[g7231::kLpcOrder];
    g7231::Word16 PreviousExcitation[g7231::kPitchMax];
    g7231::SynthesisMemory Output;
};

struct G7231ComfortNoiseState {
    g7231::Word16 PreviousFrameType; // 0 untransmitted, 1 active, 2 SID
    g7231::Word16 SidGain;
    g7231::Word16 CurrentGain;
    g7231::Word16 SidLsp[g7231::kLpcOrder];
    g7231::Word16 RandomSeed;
};

G7231DecoderState G7231DecoderSnapshot();
G7231ComfortNoiseState G7231ComfortNoiseSnapshot();
bool G7231LastRateIs63();
