/*
 * Works on plain values without touching a control: it picks the state whose face can be shown,
 * turns a face style into draw mode bits, and converts the index table to and from its stored
 * layouts. The readers check the number of values before they assign, so a block of the wrong size
 * leaves the table whole.
 */
#include "buttons/Xktcustommmbutton_faceIndices.h"

std::optional<TXKTButtonState> XKTSelectFace(TXKTButtonState state,
                                             const std::function<bool(TXKTButtonState)>& hasFace)
{
    using S = TXKTButtonState;
    if (hasFace(state))
        return state;
    S fallback;
    switch (state) {
    case S::bsDisabledUp:
    case S::bsMouseOver:
    case S::bsDragOver:
        fallback = S::bsUp;
        break;
    case S::bsOptionSet:
    case S::bsDown:
    case S::bsDropDownOpen:
    case S::bsDisabledDown:
        fallback = S::bsDown;
        break;
    default:
        return std::nullopt;
    }
    // bsDown is its own fallback, so the first test keeps hasFace from being asked twice for it. A
    // bsDisabledDown without a face gives bsDown if that one has a face.
    if (fallback != state && hasFace(fallback))
        return fallback;
    return std::nullopt;
}

unsigned XKTFaceDrawMode(TXKTBitmapStyle style, bool quickDraw)
{
    using B = TXKTBitmapStyle;
    unsigned mode = quickDraw ? 0 : 0x1000;
    switch (style) {
    case B::sbCenter:
        mode |= 0x8;
        break;
    case B::sbStretch:
        mode |= 0x10;
        break;
    case B::sbTile:
        mode |= 0x20;
        break;
    case B::sbKeepAspRatio:
        // Joins the bits of the two modes below: 0x210 | 0x410 = 0x610, with the 0x10 of
        // stretching in both.
        mode |= 0x610;
        break;
    case B::sbKeepWidth:
        mode |= 0x210;
        break;
    case B::sbKeepHeight:
        mode |= 0x410;
        break;
    case B::sbNone:
    case B::sbAutosize:
        break;
    }
    return mode;
}

std::vector<std::int32_t> XKTWriteFaceIndicesNew2(const TXKTButtonFaceIndices& faces)
{
    std::vector<std::int32_t> values;
    values.reserve(2 * kXKTFaceStates);
    for (const TXKTButtonFaceIndex& face : faces)
        values.push_back(face.imageIndex);
    // The list indices run backwards: state 0 has its image at 0 and its list at 17, state 8 at 8
    // and 9. XKTReadFaceIndicesNew2 mirrors this with 17 - i, so the two must change together.
    for (int i = kXKTFaceStates - 1; i >= 0; --i)
        values.push_back(faces[static_cast<std::size_t>(i)].listIndex);
    return values;
}

bool XKTReadFaceIndicesNew2(const std::vector<std::int32_t>& values, TXKTButtonFaceIndices& faces)
{
    if (values.size() != 2 * kXKTFaceStates)
        return false;
    for (int i = 0; i < kXKTFaceStates; ++i) {
        faces[static_cast<std::size_t>(i)].imageIndex = values[static_cast<std::size_t>(i)];
        faces[static_cast<std::size_t>(i)].listIndex =
            values[static_cast<std::size_t>(2 * kXKTFaceStates - 1 - i)];
    }
    return true;
}

bool XKTReadFaceIndicesNew(const std::vector<std::int32_t>& values, TXKTButtonFaceIndices& faces)
{
    if (values.size() != 16)
        return false;
    for (std::size_t i = 0; i < 8; ++i) {
        faces[i].listIndex = values[i];
        faces[i].imageIndex = values[8 + i];
    }
    return true;
}

bool XKTReadFaceIndicesOld(const std::vector<std::int32_t>& values, TXKTButtonFaceIndices& faces)
{
    if (values.size() != 16)
        return false;
    // Pairs lie side by side: state 3 takes its list from value 6 and its image from value 7. Both
    // 16-value layouts pass the same size check, so only the property name tells them apart.
    for (std::size_t i = 0; i < 8; ++i) {
        faces[i].listIndex = values[2 * i];
        faces[i].imageIndex = values[2 * i + 1];
    }
    return true;
}
