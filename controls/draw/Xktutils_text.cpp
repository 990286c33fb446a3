/*
 * Draws a caption as several coloured copies of one text at small offsets, measures what such a
 * caption needs, and combines it with a glyph and an arrow. XKTDrawTextAndGlyphExt ties this
 * together: it measures the text, hands the sizes to XKTArrangeGlyphText, then draws text, arrow
 * and glyph at the places it gets back. Measuring has to come before drawing for an effect
 * caption, because XKTDrawTextCalcExt stores the start point in the caption and XKTDrawTextExt
 * adds it to its rectangle. Device context state such as tracing, clipping and selected fonts is
 * put back by destructors or by the statement after the measurement. The canvas font, brush and
 * pen keep what the drawing set.
 */
#include "draw/Xktutils_text.h"

#include "graphics/ScreenColors.h"
#include "graphics/WinGeometry.h"
#include "support/WinHandles.h"
#include "draw/Xktutils_textLayout.h"
#include "draw/Xktutils_bmpDraw.h"
#include "draw/Xktutils_edges.h"
#include "draw/Xktutils_gradientColors.h"
#include "draw/Xktbuttonlayout.h"
#include "draw/Xktfxcaption.h"

#include <cmath>
#include <cstdlib>
#include <utility>

namespace {

using TS = TXKTThreeDStyle;
using DS = TXKTDrawTextStyle;

// 0: a plain 3D caption; 1: an effect caption not turned; 2: turned.
int EffectMode(TXKT3DCaption& caption, TXKTFxCaption*& fx)
{
    // `fx` is null exactly when the result is 0, so callers may use it only behind a check of the
    // mode or of the pointer.
    fx = dynamic_cast<TXKTFxCaption*>(&caption);
    if (fx == nullptr)
        return 0;
    return fx->Angle() == 0 ? 1 : 2;
}

// What XKTDrawTextExt sets on the context and takes back, also on an error.
class TextDrawingState {
public:
    explicit TextDrawingState(HDC dc) : dc_(dc) {}
    ~TextDrawingState()
    {
        // The region is set only if Clip ran. SelectClipRgn works on a copy, so the region can be
        // deleted first. Passing null ends all clipping on the context; it does not bring back a
        // region selected earlier.
        if (region_) {
            region_.Reset();
            SelectClipRgn(dc_, nullptr);
        }
        // Spacing goes back to 0, not to a former value, and is left alone if Tracing was not
        // called.
        if (tracing_)
            SetTextCharacterExtra(dc_, 0);
    }
    TextDrawingState(const TextDrawingState&) = delete;
    TextDrawingState& operator=(const TextDrawingState&) = delete;

    void Clip(const RECT& rect)
    {
        region_.Reset(CreateRectRgnIndirect(&rect));
        SelectClipRgn(dc_, region_.Get());
    }
    void Tracing(int extra)
    {
        tracing_ = true;
        SetTextCharacterExtra(dc_, extra);
    }

private:
    HDC dc_;
    RegionHandle region_;
    bool tracing_ = false;
};

// Draws the text at offsets that add up, each in its colour.
class EffectPen {
public:
    // The text is held by reference and must outlive the pen. The rectangle is a copy, so moving
    // it leaves the caller's untouched.
    EffectPen(TCanvas& canvas, const std::string& text, RECT rect, int format, bool turned)
        : canvas_(canvas), text_(text), rect_(rect), format_(format), turned_(turned)
    {
    }
    RECT& Rect() { return rect_; }
    void Move(int dx, int dy) { OffsetRect(&rect_, dx, dy); }
    // Moves first, then draws, so each offset counts from the previous copy and not from the
    // start: At(1, 1) followed by At(-1, -1) draws the second copy at the original place.
    void At(int dx, int dy, TColor color)
    {
        canvas_.Font().SetColor(color);
        Move(dx, dy);
        // DrawText does not support turned fonts, so turned text is put out from its start point
        // alone; the format flags and the right and bottom sides then have no effect.
        if (turned_) {
            canvas_.TextOut(rect_.left, rect_.top, text_);
        } else {
            // The call gets a copy because it can write to the rectangle, which would spoil the
            // position the next offset builds on.
            RECT r = rect_;
            canvas_.DrawFormattedText(text_, r, static_cast<UINT>(format_));
        }
    }

private:
    TCanvas& canvas_;
    const std::string& text_;
    RECT rect_;
    int format_;
    bool turned_;
};

// Replaces the canvas font by a copy turned by `angle` degrees.
void TurnFont(TCanvas& canvas, int angle)
{
    LOGFONTA description{};
    GetObjectA(canvas.Font().Handle(), sizeof description, &description);
    // GDI counts in tenths of a degree, so 30 degrees becomes 300. Both fields get the same angle,
    // as the default graphics mode requires.
    description.lfEscapement = description.lfOrientation = angle * 10;
    // The colour is not part of a LOGFONT, so it is carried over to the new font by hand.
    const TColor color = canvas.Font().Color();
    canvas.Font().SetHandle(CreateFontIndirectA(&description));
    canvas.Font().SetColor(color);
}

// A screen context with `font` selected for one measurement.
class ScreenFont {
public:
    // The members are initialised in the order of their declaration, so the context exists before
    // the font is selected into it. The destructor body selects the old font again before
    // `screen_` releases the context.
    explicit ScreenFont(TFont& font) : screen_(nullptr), old_(SelectObject(screen_.Get(), font.Handle())) {}
    ~ScreenFont() { SelectObject(screen_.Get(), old_); }
    ScreenFont(const ScreenFont&) = delete;
    ScreenFont& operator=(const ScreenFont&) = delete;
    HDC Dc() const { return screen_.Get(); }

private:
    WindowDc screen_;
    HGDIOBJ old_;
};

// Measures the single letter "W" with whatever font is selected; a failed call gives 0, which
// callers treat as not measured.
int TextHeightW(HDC dc)
{
    SIZE size{};
    return GetTextExtentPoint32A(dc, "W", 1, &size) ? size.cy : 0;
}

} // namespace

void XKTDrawTextExt(TCanvas& canvas, const std::string& text, TXKT3DCaption* caption, const RECT& rect,
                    int format, TXKTDrawTextStyles styles, const RECT* clipRect)
{
    if (text.empty() || IsRectEmpty(&rect))
        return;
    if (caption == nullptr) {
        RECT r = rect;
        canvas.DrawFormattedText(text, r, static_cast<UINT>(format));
        return;
    }
    TXKTFxCaption* fx = nullptr;
    const int mode = EffectMode(*caption, fx);
    HDC dc = canvas.Handle();
    TextDrawingState state(dc);
    if (styles.Contains(DS::dtClip))
        state.Clip(clipRect != nullptr ? *clipRect : rect);

    // The text colour is settled here, before the passes below overwrite the canvas font's colour.
    // The two parent colour styles take it from the brush instead of the font.
    TS style = caption->Style();
    TColor textColor;
    if (styles.Contains(DS::dtEnabled) || caption->DisabledStyle() == TXKTDisabledStyle::dsNone) {
        const bool parentColor = style == TS::tdPColorSunken || style == TS::tdPColorRaised;
        textColor = parentColor ? canvas.Brush().Color() : canvas.Font().Color();
    } else {
        // Disabled text is grey whatever its style. ds3d forces the sunken look, dsAuto chooses
        // sunken or flat by dt3DDisabled, and other values keep the caption's own style.
        textColor = clGrayText;
        switch (caption->DisabledStyle()) {
        case TXKTDisabledStyle::ds3d:
            style = TS::tdSunken;
            break;
        case TXKTDisabledStyle::dsAuto:
            style = styles.Contains(DS::dt3DDisabled) ? TS::tdSunken : TS::tdNone;
            break;
        default:
            break;
        }
    }

    RECT r = rect;
    // This is the start point XKTDrawTextCalcExt wrote: the computed one for a turned caption, (0,
    // 0) for an effect caption that is not turned.
    if (mode != 0) {
        r.left += fx->PosX();
        r.top += fx->PosY();
    }
    if (mode == 2)
        TurnFont(canvas, fx->Angle());
    if (caption->Tracing() != 0)
        state.Tracing(caption->Tracing());

    const int light = caption->LightDepth(), shadow = caption->ShadowDepth();
    // An extrusion is a row of copies one pixel apart, with the text on the last one. The start is
    // shifted so that the row stays to the right of and below the original corner. With shadow 3
    // and toBottomRight the start is +4, the copies fall at 3, 2 and 1 and the text at 1; with
    // toTopLeft they fall at 1, 2 and 3 and the text at 3.
    int stepX = 1, stepY = 1;
    if (style == TS::tdExtrude || style == TS::tdExtrudeEnh) {
        switch (caption->Orientation()) {
        case TXKTThreeDOrientation::toBottomLeft:
            OffsetRect(&r, 0, shadow + 1);
            stepY = -1;
            break;
        case TXKTThreeDOrientation::toBottomRight:
            OffsetRect(&r, shadow + 1, shadow + 1);
            stepX = stepY = -1;
            break;
        case TXKTThreeDOrientation::toTopLeft:
            break;
        case TXKTThreeDOrientation::toTopRight:
            OffsetRect(&r, shadow + 1, 0);
            stepX = -1;
            break;
        }
    }

    // A clear brush leaves the text background transparent; otherwise each pass would wipe out the
    // one beneath it.
    canvas.Brush().SetStyle(TBrushStyle::bsClear);
    EffectPen pen(canvas, text, r, format, mode == 2);
    const int both = light + shadow;
    // The styles with a highlight or a plain shadow first pull the right side in by their largest
    // offset, so the copy shifted furthest ends at the original right side. The text itself comes
    // last, to lie on top.
    switch (style) {
    case TS::tdSunken:
        pen.Rect().right -= light;
        pen.At(light, light, caption->LightColor());
        pen.At(-light, -light, textColor);
        break;
    case TS::tdRaised:
        pen.Rect().right -= light;
        pen.At(0, 0, caption->LightColor());
        pen.At(light, light, textColor);
        break;
    // With light 1 and shadow 2 the shadow copy is at 0, the light copy at 3 and the text at 2.
    case TS::tdSunkenShadow:
    case TS::tdPColorSunken:
        pen.Rect().right -= both;
        pen.At(0, 0, caption->ShadowColor());
        pen.At(both, both, caption->LightColor());
        pen.At(-light, -light, textColor);
        break;
    // With light 1 and shadow 2 the shadow copy is at 3, the light copy at 0 and the text at 1.
    case TS::tdRaisedShadow:
    case TS::tdPColorRaised:
        pen.Rect().right -= both;
        pen.At(both, both, caption->ShadowColor());
        pen.At(-both, -both, caption->LightColor());
        pen.At(light, light, textColor);
        break;
    case TS::tdShadow:
        pen.Rect().right -= shadow;
        pen.At(shadow, shadow, caption->ShadowColor());
        pen.At(-shadow, -shadow, textColor);
        break;
    case TS::tdOutline: {
        canvas.Pen().SetStyle(TPenStyle::psSolid);
        // Between BeginPath and EndPath the text is recorded as outlines and not painted.
        // StrokePath then traces them without filling, so the letters stay hollow.
        BeginPath(dc);
        // The stroke lies half on each side of the outline, so the text moves in by half the pen
        // width, for example 1 for a shadow depth of 3.
        pen.At(shadow / 2, shadow / 2, textColor);
        EndPath(dc);
        canvas.Pen().SetColor(textColor);
        canvas.Pen().SetWidth(shadow);
        // Selected only after style, colour and width are set, so that the handle belongs to the
        // finished pen.
        const HGDIOBJ previous = SelectObject(dc, canvas.Pen().Handle());
        StrokePath(dc);
        SelectObject(dc, previous);
        break;
    }
    case TS::tdExtrude:
        for (int i = 0; i < shadow; ++i)
            pen.At(stepX, stepY, caption->ShadowColor());
        pen.At(0, 0, textColor);
        break;
    case TS::tdExtrudeEnh:
        // The gradient position counts down to 0: with shadow 3 the copies ask for 2, 1 and 0, and
        // the text covers the one with 0. ColorToRGB turns system colours into real ones, which
        // mixing needs.
        for (int i = 0; i < shadow; ++i)
            pen.At(stepX, stepY,
                   XKTGradientGetColor(ColorToRGB(caption->ShadowColor()), ColorToRGB(caption->LightColor()),
                                       shadow - i - 1, shadow));
        pen.At(0, 0, textColor);
        break;
    case TS::tdNone:
        pen.At(0, 0, textColor);
        break;
    }
}

void XKTDrawText(TCanvas& canvas, const std::string& text, TXKT3DCaption* caption, const RECT& rect,
                 std::uint16_t format)
{
    // Passing dtEnabled means the caption's disabled style is not consulted and the text keeps its
    // normal colour.
    XKTDrawTextExt(canvas, text, caption, rect, format, {DS::dtEnabled}, nullptr);
}

void XKTDrawTextCalcExt(TCanvas& canvas, const std::string& text, TXKT3DCaption* caption, RECT& rect,
                        TFont& font, bool wordBreak, bool showAccelChar, int margin, int format)
{
    TXKTFxCaption* fx = nullptr;
    const int mode = caption != nullptr ? EffectMode(*caption, fx) : 0;
    WindowDc screen(nullptr);
    // Declared after `screen`, so it is destroyed first: tracing is reset and the canvas detached
    // while the context is still valid, also when a call throws. The canvas ends with a null
    // handle, and XKTDrawTextCalc therefore passes a canvas of its own.
    struct Detach {
        TCanvas& canvas;
        HDC dc;
        bool tracing = false;
        ~Detach()
        {
            if (tracing)
                SetTextCharacterExtra(dc, 0);
            canvas.SetHandle(nullptr);
        }
    } detach{canvas, screen.Get()};
    canvas.SetHandle(screen.Get());
    canvas.SetFont(font);
    const int tracing = caption != nullptr ? caption->Tracing() : 0;
    if (tracing != 0) {
        SetTextCharacterExtra(screen.Get(), tracing);
        detach.tracing = true;
    }

    const int growth = caption != nullptr ? XKTTextEffectGrowth(caption->Style(), caption->LightDepth(),
                                                                caption->ShadowDepth())
                                          : 0;
    if (mode == 2) {
        // The font is measured unturned and as one line; the turning is done on the resulting
        // size. Format, word break and prefix handling play no part in this branch.
        const SIZE size = canvas.TextExtent(text);
        TRect box;
        // Hides the parameter of the same name inside this branch. The parameter is what is added
        // at the end of the function.
        const int margin =
            XKTTextEffectMargin(caption->Style(), caption->LightDepth(), caption->ShadowDepth());
        const TPoint start = XKTRotatedTextStart(fx->Angle(), size.cx, size.cy, growth, margin, box);
        rect = ToRECT(box);
        fx->SetPosXY(static_cast<std::uint16_t>(start.X), static_cast<std::uint16_t>(start.Y));
    } else {
        if (fx != nullptr)
            fx->SetPosXY(0, 0);
        int flags = format | DT_CALCRECT | DT_EXPANDTABS;
        if (wordBreak)
            flags |= DT_WORDBREAK;
        if (!showAccelChar)
            flags |= DT_NOPREFIX;
        // A lone "&" is taken as an accelerator prefix and shows nothing, so like an empty text it
        // is measured as a blank, which still gives the height of a line.
        const bool blank = text.empty() || (text == "&" && showAccelChar);
        canvas.DrawFormattedText(blank ? std::string(" ") : text, rect, static_cast<UINT>(flags));
        rect.right += growth;
        rect.bottom += growth;
    }
    // Even a margin of 0 adds 2, one pixel on each side: a plain 40 x 13 text becomes 42 x 15.
    // XKTArrangeGlyphText moves the text by that one pixel.
    rect.right += 2 * (margin + 1);
    rect.bottom += 2 * (margin + 1);
}

void XKTDrawTextCalc(const std::string& text, TXKT3DCaption* caption, RECT& rect, TFont& font, bool wordBreak,
                     bool showAccelChar, int margin, int format)
{
    TCanvas canvas;
    XKTDrawTextCalcExt(canvas, text, caption, rect, font, wordBreak, showAccelChar, margin, format);
}

RECT XKTAlignTextRect(TXKTAlignment alignment, const std::string& text, TXKT3DCaption* caption,
                      const RECT& area, TFont& font, bool wordBreak, bool showAccelChar, int format)
{
    // The area serves as the width limit for word breaks, less one pixel. Afterwards only the size
    // of `measured` matters, since XKTAlignRect ignores where the inner rectangle stands.
    RECT measured = area;
    --measured.right;
    XKTDrawTextCalc(text, caption, measured, font, wordBreak, showAccelChar, 0, format);
    return ToRECT(XKTAlignRect(alignment, ToTRect(measured), ToTRect(area)));
}

RECT XKTDrawTextAndGlyphExt(TCanvas& canvas, const std::string& text, TXKT3DCaption* caption,
                            const RECT& area, TCanvas* glyphCanvas, RECT& glyphRect, TCanvas* maskCanvas,
                            TColor transparentColor, const TXKTGlyphTextLayout& layout, bool wordBreak,
                            bool showAccelChar, bool transparent, TXKTDrawTextStyles styles, int format,
                            std::array<RECT, 4>& rects)
{
    rects[1] = rects[2] = rects[3] = RECT{};
    const bool hasGlyph = glyphCanvas != nullptr && !IsRectEmpty(&glyphRect);
    const bool hasText = !text.empty();
    RECT textSize{};
    if (hasText) {
        // The right side is the width available for word breaks on the way in; the measurement
        // replaces it with the size needed.
        textSize.right = std::abs(area.right - area.left);
        XKTDrawTextCalc(text, caption, textSize, canvas.Font(), wordBreak, showAccelChar, 0, format);
    }
    RECT glyphSize{};
    if (hasGlyph)
        glyphSize = {0, 0, glyphRect.right - glyphRect.left, glyphRect.bottom - glyphRect.top};
    const bool drawing = !styles.Contains(DS::dtCalculate);
    if (!drawing)
        styles.Include(DS::dtRectGlyphText);

    TXKTGlyphTextArrangement arrangement;
    arrangement.arrange = layout.AlignText2Glyph();
    arrangement.alignment = layout.Alignment();
    arrangement.spacing = layout.Spacing();
    arrangement.offsetX = layout.OffsetX();
    arrangement.offsetY = layout.OffsetY();
    arrangement.hasText = hasText;
    arrangement.hasGlyph = hasGlyph;
    // Only a button layout can have an arrow. `button` is thus not null whenever
    // `arrangement.arrow` is set, and drawArrow relies on that.
    const auto* button = dynamic_cast<const TXKTButtonLayout*>(&layout);
    if (button != nullptr && button->Arrow()) {
        arrangement.arrow = true;
        arrangement.arrowPosition = button->ArrowPosition();
        arrangement.arrowIndent = button->ArrowIndent();
        arrangement.arrowSize = button->ArrowSize();
    }
    arrangement.wordBreak = wordBreak;
    arrangement.autoSize = styles.Contains(DS::dtAutoSize);
    arrangement.rectClip = styles.Contains(DS::dtRectClip);
    const TXKTGlyphTextPlaces places =
        XKTArrangeGlyphText(arrangement, ToTRect(area), ToTRect(textSize), ToTRect(glyphSize));

    canvas.Brush().SetStyle(TBrushStyle::bsClear);
    format |= DT_EXPANDTABS;
    // Wrapped lines differ in length, so the layout's alignment must also reach DrawText; the flag
    // table is indexed by the alignment's number.
    if (wordBreak)
        format |= DT_WORDBREAK | TXKTALIGNFLAGS[static_cast<int>(layout.Alignment())];
    const RECT textRect = ToRECT(places.text), glyph = ToRECT(places.glyph);
    const auto drawArrow = [&] {
        XKTDrawTriangle(canvas, places.arrowAt.X, places.arrowAt.Y, button->ArrowSize(), button->ArrowColor(),
                        true, styles.Contains(DS::dtEnabled));
    };
    if (drawing) {
        // The arrow of a text goes under the glyph and the arrow of a glyph over it, so a glyph
        // does not cover its own arrow.
        XKTDrawTextExt(canvas, text, caption, textRect, format, styles, nullptr);
        if (arrangement.arrow && places.arrowBeforeGlyph)
            drawArrow();
        if (hasGlyph) {
            // Without `transparent` the flags stay 0. With it a mask takes precedence, and the
            // transparent colour is the fallback when there is none.
            std::uint16_t flags = 0;
            XKTBmpExtra extra;
            if (transparent) {
                flags = maskCanvas != nullptr ? XKTBmpFlags::Mask : XKTBmpFlags::TransparentColor;
                extra.mask = maskCanvas;
            }
            XKTBmpDrawExt(canvas, glyph, glyphCanvas, glyphRect, flags, transparentColor, nullptr, extra);
        }
        if (arrangement.arrow && !places.arrowBeforeGlyph)
            drawArrow();
    }
    rects[1] = textRect;
    rects[2] = glyph;
    rects[0] = ToRECT(XKTUnionRect(places.glyph, places.text));
    return ToRECT(XKTGlyphTextFocus(styles, ToTRect(area), places, hasGlyph));
}

RECT XKTDrawTextAndGlyph(TCanvas& canvas, const std::string& text, TXKT3DCaption* caption, const RECT& area,
                         TBitmap* glyph, TBitmap* mask, const TXKTGlyphTextLayout& layout, bool wordBreak,
                         bool showAccelChar, bool transparent, TXKTDrawTextStyles styles, int format)
{
    std::array<RECT, 4> rects{};
    TCanvas* maskCanvas = mask != nullptr ? &mask->Canvas() : nullptr;
    if (glyph != nullptr && !glyph->Empty()) {
        RECT whole{0, 0, glyph->Width(), glyph->Height()};
        return XKTDrawTextAndGlyphExt(canvas, text, caption, area, &glyph->Canvas(), whole, maskCanvas,
                                      glyph->TransparentColor(), layout, wordBreak, showAccelChar,
                                      transparent, styles, format, rects);
    }
    // An empty source rectangle and a null canvas both mean no glyph, so the mask and the colour
    // passed along are not used.
    RECT none{};
    return XKTDrawTextAndGlyphExt(canvas, text, caption, area, nullptr, none, maskCanvas, 0x1FFFFFFF, layout,
                                  wordBreak, showAccelChar, transparent, styles, format, rects);
}

bool XKTIsTrueTypeFont(TFont& font)
{
    ScreenFont screen(font);
    TEXTMETRICA metrics{};
    // A failed call counts as not TrueType.
    return GetTextMetricsA(screen.Dc(), &metrics) && (metrics.tmPitchAndFamily & TMPF_TRUETYPE) != 0;
}

bool XKTIsTrueTypeFontCheck(TCanvas& canvas)
{
    // Unlike XKTIsTrueTypeFont this asks the canvas's own context, so the answer is for the device
    // being drawn on. The previous font is selected again before returning.
    HDC dc = canvas.Handle();
    const HGDIOBJ old = SelectObject(dc, canvas.Font().Handle());
    TEXTMETRICA metrics{};
    const bool trueType = GetTextMetricsA(dc, &metrics) && (metrics.tmPitchAndFamily & TMPF_TRUETYPE) != 0;
    SelectObject(dc, old);
    return trueType;
}

int XKTGetFontHeight(TFont& font)
{
    ScreenFont screen(font);
    return TextHeightW(screen.Dc());
}

int XKTGet3DTextWidth(const std::string& text, TXKT3DCaption* caption, TFont& font)
{
    if (caption == nullptr)
        return 0;
    ScreenFont screen(font);
    // GetTextExtentPoint32 includes the character spacing, so tracing must be set before the
    // measurement.
    SetTextCharacterExtra(screen.Dc(), caption->Tracing());
    SIZE size{};
    const bool measured =
        GetTextExtentPoint32A(screen.Dc(), text.data(), static_cast<int>(text.size()), &size);
    SetTextCharacterExtra(screen.Dc(), 0);
    if (!measured)
        return 0;
    // With light 1 and shadow 2, tdSunkenShadow adds 3, while tdOutline and the extrusions add 0.
    return size.cx + XKTTextEffectWidth(caption->Style(), caption->LightDepth(), caption->ShadowDepth());
}

int XKTGet3DTextHeight(TXKT3DCaption* caption, TFont& font)
{
    ScreenFont screen(font);
    const int height = TextHeightW(screen.Dc());
    // A height of 0 means the measurement failed, so no effect is added and the caller can still
    // recognise the failure.
    if (height == 0 || caption == nullptr)
        return height;
    return height + XKTTextEffectWidth(caption->Style(), caption->LightDepth(), caption->ShadowDepth());
}
