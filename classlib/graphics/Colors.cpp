/*
 * Translates colours to text and back through one table of names, searched from the top in both
 * directions. ColorToString falls back to hexadecimal for a colour without a name, and
 * StringToColor tries names before numbers, so written text reads back as the same value. Text
 * that cannot be read gives an empty optional.
 */
#include "graphics/Colors.h"

#include "support/AsciiCase.h"

#include <array>
#include <charconv>
#include <cstdio>

namespace {

struct NamedColor {
    TColor color;
    const char* name;
};

// Where two names share a value (clSilver and clLtGray) the first is written.
const std::array kNamedColors = {
    NamedColor{clBlack, "clBlack"},
    NamedColor{clMaroon, "clMaroon"},
    NamedColor{clGreen, "clGreen"},
    NamedColor{clOlive, "clOlive"},
    NamedColor{clNavy, "clNavy"},
    NamedColor{clPurple, "clPurple"},
    NamedColor{clTeal, "clTeal"},
    NamedColor{clGray, "clGray"},
    NamedColor{clSilver, "clSilver"},
    NamedColor{clRed, "clRed"},
    NamedColor{clLime, "clLime"},
    NamedColor{clYellow, "clYellow"},
    NamedColor{clBlue, "clBlue"},
    NamedColor{clFuchsia, "clFuchsia"},
    NamedColor{clAqua, "clAqua"},
    NamedColor{clWhite, "clWhite"},
    NamedColor{clLtGray, "clLtGray"},
    NamedColor{clDkGray, "clDkGray"},
    NamedColor{clMoneyGreen, "clMoneyGreen"},
    NamedColor{clSkyBlue, "clSkyBlue"},
    NamedColor{clCream, "clCream"},
    NamedColor{clMedGray, "clMedGray"},
    NamedColor{clScrollBar, "clScrollBar"},
    NamedColor{clBackground, "clBackground"},
    NamedColor{clActiveCaption, "clActiveCaption"},
    NamedColor{clInactiveCaption, "clInactiveCaption"},
    NamedColor{clMenu, "clMenu"},
    NamedColor{clWindow, "clWindow"},
    NamedColor{clWindowFrame, "clWindowFrame"},
    NamedColor{clMenuText, "clMenuText"},
    NamedColor{clWindowText, "clWindowText"},
    NamedColor{clCaptionText, "clCaptionText"},
    NamedColor{clActiveBorder, "clActiveBorder"},
    NamedColor{clInactiveBorder, "clInactiveBorder"},
    NamedColor{clAppWorkSpace, "clAppWorkSpace"},
    NamedColor{clHighlight, "clHighlight"},
    NamedColor{clHighlightText, "clHighlightText"},
    NamedColor{clBtnFace, "clBtnFace"},
    NamedColor{clBtnShadow, "clBtnShadow"},
    NamedColor{clGrayText, "clGrayText"},
    NamedColor{clBtnText, "clBtnText"},
    NamedColor{clInactiveCaptionText, "clInactiveCaptionText"},
    NamedColor{clBtnHighlight, "clBtnHighlight"},
    NamedColor{cl3DDkShadow, "cl3DDkShadow"},
    NamedColor{cl3DLight, "cl3DLight"},
    NamedColor{clInfoText, "clInfoText"},
    NamedColor{clInfoBk, "clInfoBk"},
    NamedColor{clHotLight, "clHotLight"},
    NamedColor{clGradientActiveCaption, "clGradientActiveCaption"},
    NamedColor{clGradientInactiveCaption, "clGradientInactiveCaption"},
    NamedColor{clMenuHighlight, "clMenuHighlight"},
    NamedColor{clMenuBar, "clMenuBar"},
    NamedColor{clNone, "clNone"},
    NamedColor{clDefault, "clDefault"},
};

} // namespace

// The first match wins: 0x808080 gives "clGray", so a setting read as "clDkGray" is written back
// as "clGray". No name in the table is empty, so an empty result always means there was no match.
std::string ColorToIdent(TColor color)
{
    for (const auto& named : kNamedColors)
        if (named.color == color)
            return named.name;
    return {};
}

std::optional<TColor> IdentToColor(std::string_view ident)
{
    for (const auto& named : kNamedColors)
        if (EqualsIgnoringAsciiCase(named.name, ident))
            return named.color;
    return std::nullopt;
}

std::string ColorToString(TColor color)
{
    std::string name = ColorToIdent(color);
    if (!name.empty())
        return name;
    // "$", eight digits and the terminator take 10 of the 16 bytes. 0x123456 becomes "$00123456".
    char text[16];
    std::snprintf(text, sizeof text, "$%.8X", static_cast<unsigned>(color));
    return text;
}

std::optional<TColor> StringToColor(std::string_view text)
{
    if (auto named = IdentToColor(text))
        return named;
    // Keeps *first below from reading an empty text.
    if (text.empty())
        return std::nullopt;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    if (*first == '$') {
        std::uint32_t value = 0;
        const auto [end, error] = std::from_chars(first + 1, last, value, 16);
        // Refuses a lone "$", trailing characters, and values over 32 bits such as "$100000000".
        // "$FF" gives 0xFF, the value of clRed.
        if (first + 1 == last || error != std::errc() || end != last)
            return std::nullopt;
        return value;
    }
    // 64 bits hold both the signed and the unsigned 32-bit range, so either spelling of a colour
    // can be checked before narrowing.
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(first, last, value, 10);
    if (error != std::errc() || end != last || value < INT32_MIN || value > UINT32_MAX)
        return std::nullopt;
    // The conversion wraps modulo 2^32: -2147483633 becomes 0x8000000F, which is clBtnFace, just
    // as 2147483663 does.
    return static_cast<TColor>(value);
}
