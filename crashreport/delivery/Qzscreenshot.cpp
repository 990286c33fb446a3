#include "delivery/Qzscreenshot.h"

#include "system/ProcessWindows.h"
#include "delivery/PalettePng.h"
#include "delivery/ColorQuantizer.h"

#include <objidl.h>

#include <fstream>
#include <memory>

namespace crashreport {

namespace {

using MonitorFromPointFn = HMONITOR(WINAPI*)(POINT, DWORD);
using GetMonitorInfoFn = BOOL(WINAPI*)(HMONITOR, LPMONITORINFO);

// A 256-colour bitmap info with its colour table.
struct TPaletteBitmapInfo {
    BITMAPINFOHEADER header;
    RGBQUAD colours[256];
};

} // namespace

RECT ProcessScreenRect(DWORD processId)
{
    RECT desktop;
    GetWindowRect(GetDesktopWindow(), &desktop);
    RECT rect = VisibleWindowsRect(processId);
    if (rect.left == -1 && rect.top == -1 && rect.right == -1 && rect.bottom == -1)
        return desktop;
    HMODULE user = GetModuleHandleA("user32.dll");
    auto monitorFromPoint = user ? reinterpret_cast<MonitorFromPointFn>(
                                       reinterpret_cast<void*>(GetProcAddress(user, "MonitorFromPoint")))
                                 : nullptr;
    auto monitorInfo = user ? reinterpret_cast<GetMonitorInfoFn>(
                                  reinterpret_cast<void*>(GetProcAddress(user, "GetMonitorInfoA")))
                            : nullptr;
    if (!monitorFromPoint || !monitorInfo)
        return desktop;
    MONITORINFO first{}, last{};
    first.cbSize = last.cbSize = sizeof(MONITORINFO);
    if (!monitorInfo(monitorFromPoint(POINT{rect.left, rect.top}, MONITOR_DEFAULTTONEAREST), &first) ||
        !monitorInfo(monitorFromPoint(POINT{rect.right, rect.bottom}, MONITOR_DEFAULTTONEAREST), &last))
        return desktop;
    return RECT{first.rcMonitor.left, first.rcMonitor.top, last.rcMonitor.right, last.rcMonitor.bottom};
}

void TQzScreenshot::Capture(const TQzScreenshotRequest& request)
{
    Release();
    RECT rect;
    POINT source{0, 0};
    HWND window = GetForegroundWindow();
    if (request.onlyActiveWindow && window) {
        GetWindowRect(window, &rect);
    } else {
        window = GetDesktopWindow();
        rect = ProcessScreenRect(GetCurrentProcessId());
        source = POINT{rect.left, rect.top};
    }
    windowDc_ = WindowDc::WholeWindow(window);
    if (!windowDc_)
        return;
    width_ = std::max<LONG>(1, rect.right - rect.left);
    height_ = std::max<LONG>(1, rect.bottom - rect.top);
    stride_ = ((width_ * 8 + 31) & ~31) / 8;
    const HDC windowDc = windowDc_.Get();
    memoryDc_ = CreateMemoryDc(windowDc);
    bitmap_.Reset(CreateCompatibleBitmap(windowDc, stride_, height_));
    if (!memoryDc_ || !bitmap_) {
        Release();
        return;
    }
    const HDC memoryDc = memoryDc_.Get();
    oldBitmap_ = SelectObject(memoryDc, bitmap_.Get());
    if (GetDeviceCaps(windowDc, RASTERCAPS) & RC_PALETTE) {
        struct {
            WORD version, count;
            PALETTEENTRY entries[256];
        } logical{0x300, 0, {}};
        logical.count = static_cast<WORD>(GetSystemPaletteEntries(windowDc, 0, 256, logical.entries));
        if (logical.count != 0) {
            palette_.Reset(CreatePalette(reinterpret_cast<LOGPALETTE*>(&logical)));
            if (palette_) {
                SelectPalette(memoryDc, palette_.Get(), FALSE);
                RealizePalette(memoryDc);
            }
        }
    }
    BitBlt(memoryDc, 0, 0, width_, height_, windowDc, source.x, source.y, SRCCOPY);

    RECT focus;
    if (request.focusWindow && GetWindowRect(request.focusWindow, &focus)) {
        OffsetRect(&focus, -rect.left, -rect.top);
        const BrushHandle red(CreateSolidBrush(RGB(255, 0, 0)));
        FrameRect(memoryDc, &focus, red.Get());
        InflateRect(&focus, -1, -1);
        FrameRect(memoryDc, &focus, red.Get());
    }
    POINT cursor;
    ICONINFO icon{};
    if (request.cursor && GetCursorPos(&cursor) && GetIconInfo(request.cursor, &icon)) {
        const BitmapHandle mask(icon.hbmMask), colour(icon.hbmColor);
        DrawIconEx(memoryDc, cursor.x - rect.left - static_cast<int>(icon.xHotspot),
                   cursor.y - rect.top - static_cast<int>(icon.yHotspot), request.cursor, 32, 32, 0, nullptr,
                   DI_NORMAL);
    }
}

std::vector<std::uint8_t> TQzScreenshot::WritePng()
{
    if (!bitmap_)
        return {};
    // The capture's rows as 24-bit pixels, one scan line at a time, top first.
    BITMAPINFO wide{};
    wide.bmiHeader.biSize = sizeof wide.bmiHeader;
    wide.bmiHeader.biWidth = stride_;
    wide.bmiHeader.biHeight = -height_;
    wide.bmiHeader.biPlanes = 1;
    wide.bmiHeader.biBitCount = 24;
    wide.bmiHeader.biCompression = BI_RGB;
    const std::size_t rowBytes = ((static_cast<std::size_t>(stride_) * 24 + 31) & ~std::size_t(31)) / 8;
    std::vector<std::uint8_t> row(rowBytes);
    TOctreeQuantizer quantizer;
    const HDC memoryDc = memoryDc_.Get();
    SelectObject(memoryDc, oldBitmap_); // GetDIBits wants the bitmap out of any context
    for (int y = 0; y < height_; ++y) {
        if (GetDIBits(memoryDc, bitmap_.Get(), static_cast<UINT>(y), 1, row.data(), &wide, DIB_RGB_COLORS) ==
            0)
            std::fill(row.begin(), row.end(), 0);
        quantizer.AddBgrRow(row.data(), static_cast<std::size_t>(stride_));
    }
    const auto palette = quantizer.Palette();

    // The system maps each pixel to the nearest entry while copying into the 8-bit section.
    auto info = std::make_unique<TPaletteBitmapInfo>();
    *info = {};
    info->header.biSize = sizeof info->header;
    info->header.biWidth = stride_;
    info->header.biHeight = height_;
    info->header.biPlanes = 1;
    info->header.biBitCount = 8;
    info->header.biCompression = BI_RGB;
    info->header.biClrUsed = 256;
    for (std::size_t i = 0; i < 256; ++i)
        info->colours[i] = RGBQUAD{palette[i].Blue, palette[i].Green, palette[i].Red, 0};
    void* bits = nullptr;
    BitmapHandle indexed(CreateDIBSection(memoryDc, reinterpret_cast<BITMAPINFO*>(info.get()), DIB_RGB_COLORS,
                                          &bits, nullptr, 0));
    if (!indexed || !bits) {
        oldBitmap_ = SelectObject(memoryDc, bitmap_.Get());
        return {};
    }
    {
        const MemoryDcHandle source = CreateMemoryDc(windowDc_.Get());
        const SelectedObject sourceBitmap(source.Get(), bitmap_.Get());
        oldBitmap_ = SelectObject(memoryDc, indexed.Get());
        BitBlt(memoryDc, 0, 0, stride_, height_, source.Get(), 0, 0, SRCCOPY);
        GdiFlush();
    }
    bitmap_ = std::move(indexed);

    // Bottom-up rows of `stride_` bytes.
    const auto* pixels = static_cast<const std::uint8_t*>(bits);
    return WritePalettePng(static_cast<std::uint32_t>(width_), static_cast<std::uint32_t>(height_), palette,
                           [&](std::uint32_t y) {
                               return pixels +
                                      static_cast<std::size_t>(height_ - 1 - static_cast<int>(y)) * stride_;
                           });
}

bool TQzScreenshot::Save(const std::string& fileName)
{
    if (fileName.empty())
        return false;
    std::vector<std::uint8_t> png;
    try {
        png = WritePng();
    } catch (...) {
        return false;
    }
    if (png.empty())
        return false;
    {
        std::ofstream out(fileName, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        if (out.flush())
            return true;
    }
    DeleteFileA(fileName.c_str());
    return false;
}

void TQzScreenshot::Release()
{
    if (memoryDc_ && oldBitmap_)
        SelectObject(memoryDc_.Get(), oldBitmap_);
    oldBitmap_ = nullptr;
    palette_.Reset();
    bitmap_.Reset();
    memoryDc_.Reset();
    windowDc_.Reset();
    width_ = height_ = stride_ = 0;
}

} // namespace crashreport

extern "C" BOOL WINAPI SaveScreenshot(const char* fileName)
{
    crashreport::TQzScreenshot shot;
    shot.Capture({false, GetFocus(), GetCursor()});
    return fileName && shot.Save(fileName);
}

extern "C" BOOL WINAPI SaveScreenshotToStream(IStream* stream)
{
    if (!stream)
        return FALSE;
    crashreport::TQzScreenshot shot;
    shot.Capture({false, GetFocus(), GetCursor()});
    std::vector<std::uint8_t> png;
    try {
        png = shot.WritePng();
    } catch (...) {
        return FALSE;
    }
    ULONG written = 0;
    return !png.empty() && SUCCEEDED(stream->Write(png.data(), static_cast<ULONG>(png.size()), &written)) &&
           written == png.size();
}
