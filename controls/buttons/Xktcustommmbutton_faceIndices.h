#pragma once

// The faces of the multimedia button: one (list, image) pair per button
// state, the face shown when a state's own is missing, the draw mode of a
// face style, and the stored forms of the table.

#include "common/Xktgraph.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

struct TXKTButtonFaceIndex {
    std::int32_t listIndex = 0;
    std::int32_t imageIndex = 0;

    friend bool operator==(const TXKTButtonFaceIndex&, const TXKTButtonFaceIndex&) = default;
};
inline constexpr int kXKTFaceStates = 9;
using TXKTButtonFaceIndices = std::array<TXKTButtonFaceIndex, kXKTFaceStates>;

// The state whose face is drawn for `state`; none when neither its own nor
// its fallback (the up face for hover and disabled up, the down face for
// the pressed states) is in the list.
std::optional<TXKTButtonState> XKTSelectFace(TXKTButtonState state,
                                             const std::function<bool(TXKTButtonState)>& hasFace);
// The extended image-list draw mode of a face style (without transparency).
unsigned XKTFaceDrawMode(TXKTBitmapStyle style, bool quickDraw);

// "ButtonFaceIndicesNew2": 18 int32, the image indices from up to default,
// then the list indices from default down to up.
std::vector<std::int32_t> XKTWriteFaceIndicesNew2(const TXKTButtonFaceIndices& faces);
// False (nothing changed) unless there are 18 values.
bool XKTReadFaceIndicesNew2(const std::vector<std::int32_t>& values, TXKTButtonFaceIndices& faces);
// "ButtonFaceIndicesNew": 16 int32, the list indices of the first eight
// states, then their image indices; the default face stays.
bool XKTReadFaceIndicesNew(const std::vector<std::int32_t>& values, TXKTButtonFaceIndices& faces);
// "ButtonFaceIndices": 16 int32, (list, image) of the first eight states.
bool XKTReadFaceIndicesOld(const std::vector<std::int32_t>& values, TXKTButtonFaceIndices& faces);
