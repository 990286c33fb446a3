#pragma once

// The pictures of the two lists, at their fixed positions: 0 to 5 the
// recorder states, 6 the state column's header, 7 and 9 registered and not
// registered at start-up, 8 the start-up column's header, 10 and 11 incoming
// and outgoing calls, 12 the direction column's header.

#include "support/WinHandles.h"

inline constexpr int kStateColumnImage = 6;
inline constexpr int kRegisteredAtStartImage = 7;
inline constexpr int kStartUpColumnImage = 8;
inline constexpr int kNotRegisteredAtStartImage = 9;
inline constexpr int kIncomingImage = 10;
inline constexpr int kOutgoingImage = 11;
inline constexpr int kDirectionColumnImage = 12;
inline constexpr int kStateImageCount = 13;

// A new image list of 16 x 16 pictures.
ImageListHandle CreateStateImages();
