/*
 * Keeps the description of a font, pen or brush apart from its GDI object, which Handle creates
 * when needed and caches. Setters write the description and then go through DescriptionChanged,
 * which drops the cached object and tells the listeners, so the next Handle call builds a new one.
 * Properties that are no part of the GDI object, such as the font colour and the pen mode, only
 * report the change. Fonts and pens also publish their properties to a table by name.
 */
#include "graphics/GraphicsObjects.h"

#include "graphics/Bitmap.h"
#include "persistence/PropertyTable.h"
#include "graphics/ScreenColors.h"
#include "graphics/ScreenMetrics.h"

#include <cstring>
#include <stdexcept>

namespace {

constexpr const char* kDefaultFontName = "MS Sans Serif";
constexpr int kDefaultFontSize = 8;

[[noreturn]] void OutOfResources()
{
    throw std::runtime_error("Out of system resources");
}

// Gives 0 when there are no screen metrics; the default font height then comes out as 0, which
// leaves the height to GDI.
int ScreenPixelsPerInch()
{
    const std::optional<TScreenMetrics> screen = ScreenMetrics();
    return screen ? screen->pixelsPerInchY : 0;
}

} // namespace

void TGraphicsObject::Changed()
{
    if (OnChange)
        OnChange();
}

// TFont

TFont::TFont() : pixelsPerInch_(ScreenPixelsPerInch())
{
    logFont_.lfWeight = FW_NORMAL;
    logFont_.lfCharSet = DEFAULT_CHARSET;
    logFont_.lfOutPrecision = OUT_DEFAULT_PRECIS;
    logFont_.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    logFont_.lfQuality = DEFAULT_QUALITY;
    logFont_.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
    std::strncpy(logFont_.lfFaceName, kDefaultFontName, LF_FACESIZE - 1);
    // Negative asks for character height: 8 points at 96 pixels per inch is 768 / 72, rounded to
    // 11, so lfHeight is -11.
    logFont_.lfHeight = -MulDiv(kDefaultFontSize, pixelsPerInch_, 72);
}

HFONT TFont::Handle()
{
    if (!handle_) {
        handle_.Reset(CreateFontIndirectA(&logFont_));
        if (!handle_)
            OutOfResources();
    }
    return handle_.Get();
}

// The handle is checked before anything changes, so a call that throws leaves the font as it was
// and does not take ownership. A later change of the description drops the given font and builds
// one from the values read here.
void TFont::SetHandle(HFONT font)
{
    LOGFONTA description{};
    if (!font || GetObjectA(font, sizeof description, &description) == 0)
        throw std::invalid_argument("Invalid font handle");
    // Holds the old font until the function returns, after the listeners have run.
    FontHandle previous = std::move(handle_);
    logFont_ = description;
    handle_.Reset(font);
    Changed();
}

std::string TFont::Name() const
{
    // The length is bounded because a face name read back from a handle is taken as it comes.
    return std::string(logFont_.lfFaceName, strnlen(logFont_.lfFaceName, LF_FACESIZE));
}

void TFont::SetName(const std::string& name)
{
    // Zeroing first and copying at most LF_FACESIZE - 1 characters keeps the name terminated; a
    // longer one is cut to 31 characters.
    std::memset(logFont_.lfFaceName, 0, sizeof logFont_.lfFaceName);
    std::strncpy(logFont_.lfFaceName, name.c_str(), LF_FACESIZE - 1);
    DescriptionChanged();
}

void TFont::SetHeight(int height)
{
    logFont_.lfHeight = height;
    DescriptionChanged();
}

// Inverse of SetSize: height -11 at 96 pixels per inch gives 792 / 96, rounded to 8. A positive
// height gives a negative size, so 16 reads as -12.
int TFont::Size() const
{
    return -MulDiv(logFont_.lfHeight, 72, pixelsPerInch_);
}

void TFont::SetSize(int points)
{
    SetHeight(-MulDiv(points, pixelsPerInch_, 72));
}

TFontStyles TFont::Style() const
{
    TFontStyles style;
    // Weights from 700 up count as bold. SetStyle writes back just 700 or 400, so reading and
    // setting the style turns a weight of 900 into 700.
    if (logFont_.lfWeight >= FW_BOLD)
        style.Include(TFontStyle::fsBold);
    if (logFont_.lfItalic)
        style.Include(TFontStyle::fsItalic);
    if (logFont_.lfUnderline)
        style.Include(TFontStyle::fsUnderline);
    if (logFont_.lfStrikeOut)
        style.Include(TFontStyle::fsStrikeOut);
    return style;
}

void TFont::SetStyle(TFontStyles style)
{
    logFont_.lfWeight = style.Contains(TFontStyle::fsBold) ? FW_BOLD : FW_NORMAL;
    logFont_.lfItalic = style.Contains(TFontStyle::fsItalic);
    logFont_.lfUnderline = style.Contains(TFontStyle::fsUnderline);
    logFont_.lfStrikeOut = style.Contains(TFontStyle::fsStrikeOut);
    DescriptionChanged();
}

void TFont::SetColor(TColor color)
{
    // The colour is the canvas's text colour, not part of the GDI font.
    color_ = color;
    // Skips DescriptionChanged, so the cached font handle stays in use.
    Changed();
}

void TFont::SetCharset(int charset)
{
    logFont_.lfCharSet = static_cast<BYTE>(charset);
    DescriptionChanged();
}

TFontPitch TFont::Pitch() const
{
    // The low two bits hold the pitch and the rest the family. The enumerators are ordered
    // differently from the GDI values, so a cast would swap fixed and variable.
    switch (logFont_.lfPitchAndFamily & 0x03) {
    case VARIABLE_PITCH:
        return TFontPitch::fpVariable;
    case FIXED_PITCH:
        return TFontPitch::fpFixed;
    default:
        return TFontPitch::fpDefault;
    }
}

void TFont::SetPitch(TFontPitch pitch)
{
    const BYTE bits = pitch == TFontPitch::fpVariable ? VARIABLE_PITCH
                      : pitch == TFontPitch::fpFixed  ? FIXED_PITCH
                                                      : DEFAULT_PITCH;
    // Replaces the pitch and keeps the family: 0x21 (fixed) becomes 0x22 for fpVariable.
    logFont_.lfPitchAndFamily = static_cast<BYTE>((logFont_.lfPitchAndFamily & ~0x03) | bits);
    DescriptionChanged();
}

void TFont::PublishProperties(TPropertyTable& table)
{
    table.Property("Charset", &TFont::Charset, &TFont::SetCharset).Default = DEFAULT_CHARSET;
    table.Property("Color", &TFont::Color, &TFont::SetColor).Default = clWindowText;
    table.Property("Height", &TFont::Height, &TFont::SetHeight);
    table.Property("Name", &TFont::Name, &TFont::SetName);
    // The names stand in the order of the enumerators, and the default is given as an ordinal;
    // keep both in step with TFontPitch.
    table.Enumeration("Pitch", &TFont::Pitch, &TFont::SetPitch, {"fpDefault", "fpVariable", "fpFixed"})
        .Default = 0;
    // Height carries it.
    table.Property("Size", &TFont::Size, &TFont::SetSize).Stored = false;
    table.Property("Style", &TFont::StyleBits, &TFont::SetStyleBits).Default = 0;
}

void TFont::Assign(const TPersistent* source)
{
    // A null source or one of another class fails the cast and goes to the base class.
    if (const auto* font = dynamic_cast<const TFont*>(source))
        Assign(*font);
    else
        TGraphicsObject::Assign(source);
}

// Bit i stands for the style with ordinal i, so bold with underline gives 1 + 4 = 5. The stored
// values depend on the order of TFontStyle.
int TFont::StyleBits() const
{
    const TFontStyles style = Style();
    int bits = 0;
    for (int i = 0; i < 4; ++i)
        if (style.Contains(static_cast<TFontStyle>(i)))
            bits |= 1 << i;
    return bits;
}

void TFont::SetStyleBits(int bits)
{
    TFontStyles style;
    // Bits above the fourth are ignored: 21 sets the same styles as 5.
    for (int i = 0; i < 4; ++i)
        if (bits & (1 << i))
            style.Include(static_cast<TFontStyle>(i));
    SetStyle(style);
}

void TFont::Assign(const TFont& source)
{
    if (&source == this)
        return;
    // The handle is not shared; this font builds its own from the copied description. The pixels
    // per inch come along so that Size reads the same in both.
    logFont_ = source.logFont_;
    color_ = source.color_;
    pixelsPerInch_ = source.pixelsPerInch_;
    DescriptionChanged();
}

void TFont::DescriptionChanged()
{
    // Moving the handle out first means a listener that calls Handle gets a font of the new
    // description, while the old one exists until this function returns.
    FontHandle previous = std::move(handle_);
    Changed();
}

// TPen

HPEN TPen::Handle()
{
    if (!handle_) {
        // Indexed by the ordinal of TPenStyle, so both orders must match; psClear becomes PS_NULL.
        static constexpr int kStyles[] = {PS_SOLID,      PS_DASH, PS_DOT,        PS_DASHDOT,
                                          PS_DASHDOTDOT, PS_NULL, PS_INSIDEFRAME};
        // The colour is converted here, so the cached pen keeps that result until a property
        // change drops it.
        handle_.Reset(CreatePen(kStyles[static_cast<int>(style_)], width_, ColorToRGB(color_)));
        if (!handle_)
            OutOfResources();
    }
    return handle_.Get();
}

void TPen::SetColor(TColor color)
{
    color_ = color;
    DescriptionChanged(true);
}

void TPen::SetWidth(int width)
{
    width_ = width;
    DescriptionChanged(true);
}

void TPen::SetStyle(TPenStyle style)
{
    style_ = style;
    DescriptionChanged(true);
}

void TPen::SetMode(TPenMode mode)
{
    mode_ = mode;
    // The mode is applied through Rop2 and not stored in the GDI pen, so the handle is kept.
    DescriptionChanged(false);
}

int TPen::Rop2() const
{
    // Indexed by the ordinal of TPenMode, as the R2_ values are numbered in another order: pmCopy
    // is 4 and picks R2_COPYPEN.
    static constexpr int kRop2[] = {R2_BLACK,       R2_WHITE,      R2_NOP,         R2_NOT,
                                    R2_COPYPEN,     R2_NOTCOPYPEN, R2_MERGEPENNOT, R2_MASKPENNOT,
                                    R2_MERGENOTPEN, R2_MASKNOTPEN, R2_MERGEPEN,    R2_NOTMERGEPEN,
                                    R2_MASKPEN,     R2_NOTMASKPEN, R2_XORPEN,      R2_NOTXORPEN};
    return kRop2[static_cast<int>(mode_)];
}

void TPen::PublishProperties(TPropertyTable& table)
{
    table.Property("Color", &TPen::Color, &TPen::SetColor).Default = clBlack;
    table
        .Enumeration("Mode", &TPen::Mode, &TPen::SetMode,
                     {"pmBlack", "pmWhite", "pmNop", "pmNot", "pmCopy", "pmNotCopy", "pmMergePenNot",
                      "pmMaskPenNot", "pmMergeNotPen", "pmMaskNotPen", "pmMerge", "pmNotMerge", "pmMask",
                      "pmNotMask", "pmXor", "pmNotXor"})
        .Default = static_cast<int>(TPenMode::pmCopy);
    table
        .Enumeration("Style", &TPen::Style, &TPen::SetStyle,
                     {"psSolid", "psDash", "psDot", "psDashDot", "psDashDotDot", "psClear", "psInsideFrame"})
        .Default = 0;
    table.Property("Width", &TPen::Width, &TPen::SetWidth).Default = 1;
}

void TPen::Assign(const TPersistent* source)
{
    if (const auto* pen = dynamic_cast<const TPen*>(source))
        Assign(*pen);
    else
        TGraphicsObject::Assign(source);
}

void TPen::Assign(const TPen& source)
{
    if (&source == this)
        return;
    color_ = source.color_;
    width_ = source.width_;
    style_ = source.style_;
    mode_ = source.mode_;
    DescriptionChanged(true);
}

void TPen::DescriptionChanged(bool handleChanged)
{
    // Stays empty for a mode change; otherwise it carries the old pen past the notification.
    PenHandle previous;
    if (handleChanged)
        previous = std::move(handle_);
    Changed();
}

// TBrush

HBRUSH TBrush::Handle()
{
    if (!handle_) {
        // An empty bitmap counts as none, so colour and style apply.
        if (bitmap_ && !bitmap_->Empty()) {
            handle_.Reset(CreatePatternBrush(bitmap_->Handle()));
        } else {
            LOGBRUSH description{};
            description.lbColor = ColorToRGB(color_);
            switch (style_) {
            case TBrushStyle::bsSolid:
                description.lbStyle = BS_SOLID;
                break;
            case TBrushStyle::bsClear:
                description.lbStyle = BS_HOLLOW;
                break;
            default:
                static constexpr int kHatches[] = {HS_HORIZONTAL, HS_VERTICAL, HS_FDIAGONAL,
                                                   HS_BDIAGONAL,  HS_CROSS,    HS_DIAGCROSS};
                description.lbStyle = BS_HATCHED;
                // The hatched styles follow bsSolid and bsClear, so the ordinal is shifted to
                // start at 0: bsCross is 6 - 2 = 4, which picks HS_CROSS.
                description.lbHatch =
                    kHatches[static_cast<int>(style_) - static_cast<int>(TBrushStyle::bsHorizontal)];
                break;
            }
            handle_.Reset(CreateBrushIndirect(&description));
        }
        if (!handle_)
            OutOfResources();
    }
    return handle_.Get();
}

void TBrush::SetColor(TColor color)
{
    color_ = color;
    // A colour asks for paint: a clear brush becomes solid.
    if (style_ == TBrushStyle::bsClear)
        style_ = TBrushStyle::bsSolid;
    DescriptionChanged();
}

void TBrush::SetStyle(TBrushStyle style)
{
    style_ = style;
    DescriptionChanged();
}

void TBrush::SetBitmap(TBitmap* bitmap)
{
    // Setting the same bitmap again is not skipped: it drops the cached brush, and the next Handle
    // call makes the pattern anew.
    bitmap_ = bitmap;
    DescriptionChanged();
}

void TBrush::Assign(const TBrush& source)
{
    if (&source == this)
        return;
    color_ = source.color_;
    style_ = source.style_;
    // Copies the pointer alone, so the bitmap must outlive its use in both brushes.
    bitmap_ = source.bitmap_;
    DescriptionChanged();
}

void TBrush::DescriptionChanged()
{
    BrushHandle previous = std::move(handle_);
    Changed();
}
