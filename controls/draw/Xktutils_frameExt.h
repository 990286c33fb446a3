#pragma once

// The width a standard border style takes on each side.

#include "common/Xktgraph.h"

// 0 for lsNone; 1 for lsSingle, lsSingleRaised and lsSingleLowered; 2 for the others.
int XKTDrawStdFrameExt(TXKTBorderStyle style);
