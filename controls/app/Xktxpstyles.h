#pragma once

// The visual-styles library, bound by name at start-up into one table of
// entry points. Themed drawing calls the library only through the table and
// only when `available` holds; an entry point the library lacks stays null.

#include <windows.h>
#include <uxtheme.h>

#include <memory>

// Every entry point of the table, in the order they are looked up.
#define XKT_STYLE_ENTRIES(X)                                                                                 \
    X(DrawThemeEdge)                                                                                         \
    X(DrawThemeBackground)                                                                                   \
    X(DrawThemeParentBackground)                                                                             \
    X(DrawThemeText)                                                                                         \
    X(DrawThemeIcon)                                                                                         \
    X(OpenThemeData)                                                                                         \
    X(CloseThemeData)                                                                                        \
    X(IsThemeBackgroundPartiallyTransparent)                                                                 \
    X(GetThemeBackgroundContentRect)                                                                         \
    X(SetWindowTheme)                                                                                        \
    X(SetThemeAppProperties)                                                                                 \
    X(IsThemePartDefined)                                                                                    \
    X(GetThemeColor)                                                                                         \
    X(GetThemeMetric)                                                                                        \
    X(GetThemeString)                                                                                        \
    X(GetThemeBool)                                                                                          \
    X(GetThemeInt)                                                                                           \
    X(GetThemeEnumValue)                                                                                     \
    X(GetThemePosition)                                                                                      \
    X(GetThemeFont)                                                                                          \
    X(GetThemeRect)                                                                                          \
    X(GetThemeFilename)                                                                                      \
    X(GetThemeSysColor)                                                                                      \
    X(GetThemeSysColorBrush)                                                                                 \
    X(GetThemeSysBool)                                                                                       \
    X(IsThemeActive)                                                                                         \
    X(IsAppThemed)                                                                                           \
    X(GetWindowTheme)                                                                                        \
    X(EnableThemeDialogTexture)                                                                              \
    X(IsThemeDialogTextureEnabled)                                                                           \
    X(EnableTheming)

inline constexpr int XKTStyleEntryCount = 31;

enum TXKTThemeSize { tsMin = 0, tsTrue = 1, tsDraw = 2 };

struct TXKTXPStyles {
    // XPThemesAvailable: the library was loaded.
    bool available = false;
#define XKT_STYLE_MEMBER(name) decltype(&::name) name = nullptr;
    XKT_STYLE_ENTRIES(XKT_STYLE_MEMBER)
#undef XKT_STYLE_MEMBER
    // Declared by the table, never looked up: always null.
    FARPROC GetThemeBackgroundExtend = nullptr;
};

// Where the entry points come from: the system's "UxTheme.dll", or a fake.
class IXKTStyleLibrary {
public:
    virtual ~IXKTStyleLibrary() = default;
    // False when the library is absent.
    virtual bool Load() = 0;
    // The entry point of that name, or null.
    virtual FARPROC Proc(const char* name) = 0;
};

std::unique_ptr<IXKTStyleLibrary> XKTSystemStyleLibrary();

// Binds the table at creation; table and library go together at destruction.
class TXKTStyleBinding {
public:
    explicit TXKTStyleBinding(std::unique_ptr<IXKTStyleLibrary> library);
    TXKTStyleBinding(const TXKTStyleBinding&) = delete;
    TXKTStyleBinding& operator=(const TXKTStyleBinding&) = delete;

    const TXKTXPStyles& Table() const { return table_; }
    // Replaces the whole table (a test's recording fake).
    void Replace(const TXKTXPStyles& table) { table_ = table; }

private:
    std::unique_ptr<IXKTStyleLibrary> library_;
    TXKTXPStyles table_;
};
