#pragma once
#include "decoders/G7231BasicOps.h"

#include <cstddef>
#include <cstdint>

// Frame types of G.723.1 with its Annex A, told by a frame's first two bits.
enum class G7231FrameType : uint8_t {
    Rate63 = 0,        // active frame at 6.3 kbit/s, 24 bytes
    Rate53 = 1,        // active frame at 5.3 kbit/s, 20 bytes
    Sid = 2,           // silence insertion descriptor, 4 bytes
    Untransmitted = 3, // 1 byte
};

// Bytes a frame of this type occupies.
size_t G7231FrameBytes(G7231FrameType type);

struct G7231SubframeCodes {
    g7231::Word16 LagCode;   // even subframes: 7-bit lag code; odd: 2-bit lag delta
    g7231::Word16 AcbkGain;  // adaptive-codebook gain index
    g7231::Word16 FixedGain; // fixed-codebook gain level (0..23)
    g7231::Word16 Train;     // 6.3 kbit/s pulse-train flag (only for short lags)
    g7231::Word16 Grid;
    g7231::Word16 PulseSigns;
    g7231::Word32 PulsePositions;
};

// The codes of one frame, as the standard packs them (stream bit i is bit
// i % 8 of byte i / 8; each field least significant bit first).
struct G7231FrameCodes {
    G7231FrameType Type;
    bool Erased;            // a forbidden code: the frame goes to concealment
    g7231::Word32 LspIndex; // three 8-bit vector indices
    g7231::Word16 OpenLoopLag[2];
    G7231SubframeCodes Subframe[4];
    g7231::Word16 SidGain; // 6-bit noise gain of a SID frame
};

// frame must hold G7231FrameBytes of its type (at most 24 bytes).
G7231FrameCodes UnpackG7231Frame(const uint8_t* frame);
