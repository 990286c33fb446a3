#include "dialogs/DialogFonts.h"

#include "dialogs/DialogRules.h"
#include "system/Qzlang.h"

#include <cmath>
#include <cstddef>
#include <cstring>

namespace crashreport {

namespace {

// The structure without the padded border of later systems (340 bytes).
NONCLIENTMETRICSA NonClientMetrics()
{
    NONCLIENTMETRICSA metrics{};
    metrics.cbSize = offsetof(NONCLIENTMETRICSA, iPaddedBorderWidth);
    if (!SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, metrics.cbSize, &metrics, 0)) {
        GetObjectA(GetStockObject(DEFAULT_GUI_FONT), sizeof metrics.lfMessageFont, &metrics.lfMessageFont);
        metrics.lfCaptionFont = metrics.lfMessageFont;
    }
    return metrics;
}

void SetFace(LOGFONTA& font, const char* face)
{
    std::strncpy(font.lfFaceName, face, LF_FACESIZE - 1);
    font.lfFaceName[LF_FACESIZE - 1] = 0;
}

HFONT FixedPitchFont(int height, const char* face, BYTE charSet)
{
    LOGFONTA font{};
    font.lfHeight = height;
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = charSet;
    font.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
    SetFace(font, face);
    return CreateFontIndirectA(&font);
}

} // namespace

TQzDialogFonts::TQzDialogFonts(HWND window)
{
    const BYTE charSet = UserCharSet();
    const TQzFontFaces faces = DialogFontFaces(charSet);
    const NONCLIENTMETRICSA metrics = NonClientMetrics();

    LOGFONTA caption{};
    caption.lfHeight = metrics.lfCaptionFont.lfHeight;
    caption.lfWeight = FW_BOLD;
    caption.lfCharSet = DEFAULT_CHARSET;
    caption.lfOutPrecision = OUT_TT_PRECIS;
    caption.lfQuality = DRAFT_QUALITY;
    caption.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
    SetFace(caption, faces.caption);
    caption_.Reset(CreateFontIndirectA(&caption));

    LOGFONTA message = metrics.lfMessageFont;
    message_.Reset(CreateFontIndirectA(&message));
    LOGFONTA variant = message;
    variant.lfUnderline = TRUE;
    variant.lfWeight = FW_BOLD;
    link_.Reset(CreateFontIndirectA(&variant));
    variant.lfWeight = FW_NORMAL;
    click_.Reset(CreateFontIndirectA(&variant));
    variant.lfUnderline = FALSE;
    variant.lfWeight = FW_BOLD;
    bold_.Reset(CreateFontIndirectA(&variant));

    WindowDc dc(window);
    const int dpi = dc ? GetDeviceCaps(dc.Get(), LOGPIXELSY) : 96;
    const int height = -static_cast<int>(std::lround(faces.points * dpi / 72.0));
    fixed_.Reset(FixedPitchFont(height, faces.fixed, charSet));
    list_.Reset(FixedPitchFont(height, faces.list, charSet));
}

} // namespace crashreport
