#include "common/Xktstrings_font.h"

#include "support/Exceptions.h"
#include "text/Format.h"
#include "text/NumberText.h"
#include "common/Xktstrings.h"

namespace {

constexpr TFontStyle kStyleFields[] = {TFontStyle::fsBold, TFontStyle::fsItalic, TFontStyle::fsUnderline,
                                       TFontStyle::fsStrikeOut};

} // namespace

std::string XKTFontToString(TFont& font)
{
    std::vector<std::string> fields{font.Name(), std::to_string(font.Size()), ColorToString(font.Color())};
    for (TFontStyle style : kStyleFields)
        fields.push_back(font.Style().Contains(style) ? "1" : "0");
    return XKTCodeString(fields, IDS_DEFAULTDELIMITER);
}

void XKTStringToFont(std::string_view text, TFont& font)
{
    if (XKTGetCodedCount(text, IDS_DEFAULTDELIMITER) != 7)
        return;
    auto field = [text](int index) { return XKTGetCodedString(text, IDS_DEFAULTDELIMITER, index); };
    const int size = StrToIntDef(field(1), 10);
    const std::string colorText = field(2);
    const auto color = StringToColor(colorText);
    if (!color)
        throw EConvertError(Format(RtlText::InvalidInteger, {colorText}));
    TFontStyles styles;
    for (int i = 0; i < 4; ++i)
        if ((StrToInt(field(3 + i)) & 0xFF) != 0)
            styles.Include(kStyleFields[i]);
    font.SetName(field(0));
    font.SetSize(size);
    font.SetColor(*color);
    font.SetStyle(styles);
}
