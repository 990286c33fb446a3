// The screenshot of a report: the process's windows widened to whole monitors (or the active
// window alone), the focused control framed in red and the cursor drawn in, reduced to 256
// colours and written as a palette PNG.
#pragma once

#include "support/WinHandles.h"

#include <windows.h>
#include <objidl.h>

#include <cstdint>
#include <string>
#include <vector>

namespace crashreport {

struct TQzScreenshotRequest {
    bool onlyActiveWindow = false;
    HWND focusWindow = nullptr; // framed in red when it has a rectangle
    HCURSOR cursor = nullptr;   // drawn at the cursor position when set
};

class TQzScreenshot {
public:
    TQzScreenshot() = default;
    ~TQzScreenshot() { Release(); }
    TQzScreenshot(const TQzScreenshot&) = delete;
    TQzScreenshot& operator=(const TQzScreenshot&) = delete;

    void Capture(const TQzScreenshotRequest& request);
    // The kept capture as a PNG file; empty without one.
    std::vector<std::uint8_t> WritePng();
    // False when there is no name, no capture or the file cannot be written (then no file is left).
    bool Save(const std::string& fileName);
    void Release();

    int Width() const { return width_; }
    int Height() const { return height_; }

private:
    WindowDc windowDc_;
    MemoryDcHandle memoryDc_;
    BitmapHandle bitmap_;
    HGDIOBJ oldBitmap_ = nullptr; // the memory context's own, while bitmap_ is selected
    PaletteHandle palette_;
    int width_ = 0, height_ = 0, stride_ = 0;
};

// The capture rectangle of the process's windows widened to whole monitors; the desktop's
// rectangle when the process shows no window.
RECT ProcessScreenRect(DWORD processId);

} // namespace crashreport

extern "C" {
// Capture, save to the file (nothing without a name), release.
BOOL WINAPI SaveScreenshot(const char* fileName);
// Capture and write the PNG into the stream.
BOOL WINAPI SaveScreenshotToStream(IStream* stream);
}
