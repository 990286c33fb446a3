#pragma once

// A recording table of the visual-styles library: the classes opened, the
// backgrounds drawn (class, part, state, rectangles) and the closes. A
// control set started with NoStyleLibrary and given RecordingStyleTable()
// draws every themed part into the record.

#include "app/Xktxpstyles.h"

#include <windows.h>

#include <string>
#include <vector>

struct ThemeCall {
    std::wstring className;
    int part, state;
    RECT rect, clip;
};
struct ThemeRecord {
    static inline std::vector<ThemeCall> calls;
    static inline std::vector<std::wstring> opened;
    static inline int closed = 0;
    static void Clear()
    {
        calls.clear();
        opened.clear();
        closed = 0;
    }
};
inline const HTHEME kRecordedTheme = reinterpret_cast<HTHEME>(static_cast<INT_PTR>(0x7E57));
inline HTHEME WINAPI FakeOpenThemeData(HWND, LPCWSTR className)
{
    ThemeRecord::opened.emplace_back(className);
    return kRecordedTheme;
}
inline HRESULT WINAPI FakeCloseThemeData(HTHEME theme)
{
    ThemeRecord::closed += theme == kRecordedTheme;
    return S_OK;
}
inline HRESULT WINAPI FakeDrawThemeBackground(HTHEME theme, HDC, int part, int state, LPCRECT rect,
                                              LPCRECT clip)
{
    if (theme == kRecordedTheme)
        ThemeRecord::calls.push_back({ThemeRecord::opened.back(), part, state, *rect, clip ? *clip : RECT{}});
    return S_OK;
}
inline BOOL WINAPI FakeThemeActive()
{
    return TRUE;
}

struct NoStyleLibrary : IXKTStyleLibrary {
    bool Load() override { return false; }
    FARPROC Proc(const char*) override { return nullptr; }
};

// The recording fakes, with the style active.
inline TXKTXPStyles RecordingStyleTable()
{
    TXKTXPStyles table;
    table.available = true;
    table.IsThemeActive = &FakeThemeActive;
    table.OpenThemeData = &FakeOpenThemeData;
    table.CloseThemeData = &FakeCloseThemeData;
    table.DrawThemeBackground = &FakeDrawThemeBackground;
    return table;
}
