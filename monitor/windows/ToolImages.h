#pragma once

// The pictures of the main window's tool buttons, in the order of the bar.

#include "support/WinHandles.h"

enum ToolImage {
    kNewDeviceImage,
    kOpenDeviceImage,
    kRemoveDeviceImage,
    kRegisterImage,
    kAllertImage,
    kMonitorImage,
    kStopImage,
    kToolImageCount
};

// A new image list of 16 x 16 pictures.
ImageListHandle CreateToolImages();
