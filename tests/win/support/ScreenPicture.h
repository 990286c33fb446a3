#pragma once

#include <windows.h>

#include <string>

// Saves what the screen shows of a window (its frame included) as a 24-bit
// BMP file: a picture for review, drawn on a real or virtual X display.
void SaveScreenshot(HWND window, const std::string& file);
