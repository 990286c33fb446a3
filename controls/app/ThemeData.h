#pragma once

// The theme data of one visual-style class for a window, opened through the
// style table and closed again also on an error.

#include "app/Xktxpstyles.h"

class TXKTThemeData {
public:
    TXKTThemeData(const TXKTXPStyles& styles, HWND window, const wchar_t* className)
        : styles_(styles),
          theme_(styles.OpenThemeData != nullptr ? styles.OpenThemeData(window, className) : nullptr)
    {
    }
    ~TXKTThemeData()
    {
        if (theme_ != nullptr && styles_.CloseThemeData != nullptr)
            styles_.CloseThemeData(theme_);
    }
    TXKTThemeData(const TXKTThemeData&) = delete;
    TXKTThemeData& operator=(const TXKTThemeData&) = delete;
    HTHEME Get() const { return theme_; }

private:
    const TXKTXPStyles& styles_;
    HTHEME theme_;
};
