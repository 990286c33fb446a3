#include "buttons/Xktutils_faces.h"

#include "graphics/ScreenColors.h"
#include "windowing/WinControl.h"
#include "app/ThemeData.h"
#include "app/Xktclass.h"
#include "app/Xktsysin.h"
#include "draw/Xktutils_frames.h"

#include <utility>

namespace {

using BS = TXKTUserButtonStyle;
namespace FF = XKTFaceFlags;

enum class FaceKind { Win31, Speed, Push, Flat, Delphi, Integrated, Theme };

FaceKind KindOf(TXKTUserButtonStyle style, std::uint16_t flags)
{
    if (style == BS::ubsDelphi)
        return FaceKind::Delphi;
    if (style == BS::ubsWin40)
        return (flags & FF::SpeedButton) ? FaceKind::Speed : FaceKind::Push;
    if (XKTDrawBtnIsFlat(style))
        return FaceKind::Flat;
    if (style == BS::ubsWin31)
        return FaceKind::Win31;
    if (style == BS::ubsIntegrated)
        return FaceKind::Integrated;
    return FaceKind::Theme;
}

void Edge(HDC dc, RECT& rect, UINT edge, UINT flags)
{
    DrawEdge(dc, &rect, edge, flags);
}

void Corners(TCanvas& canvas, const RECT& r)
{
    const TColor face = ColorToRGB(clBtnFace);
    canvas.SetPixel(r.left, r.top, face);
    canvas.SetPixel(r.left, r.bottom - 1, face);
    canvas.SetPixel(r.right - 1, r.top, face);
    canvas.SetPixel(r.right - 1, r.bottom - 1, face);
}

void Line(TCanvas& canvas, TColor color, std::initializer_list<POINT> points)
{
    canvas.Pen().SetColor(color);
    canvas.Polyline(points);
}

// The canvas brush may hold the application's checker bitmap only while a face is drawn.
class BrushBitmapScope {
public:
    explicit BrushBitmapScope(TCanvas& canvas) : canvas_(canvas) {}
    ~BrushBitmapScope() { canvas_.Brush().SetBitmap(nullptr); }
    BrushBitmapScope(const BrushBitmapScope&) = delete;
    BrushBitmapScope& operator=(const BrushBitmapScope&) = delete;

private:
    TCanvas& canvas_;
};

void DrawThemedFace(TWinControl* control, TCanvas& canvas, bool mouseAbove, RECT& rect,
                    TXKTUserButtonStyle style, TXKTButtonState state, std::uint16_t flags,
                    const TXKTXPStyles& styles)
{
    const TXKTThemeFace face = XKTThemeFace(style, state, mouseAbove, flags);
    InflateRect(&rect, face.grow, face.grow);
    if (styles.OpenThemeData != nullptr && styles.DrawThemeBackground != nullptr) {
        TXKTThemeData theme(styles, control != nullptr ? control->Handle() : nullptr, face.className);
        if (theme.Get() != nullptr)
            styles.DrawThemeBackground(theme.Get(), canvas.Handle(), face.part, face.state, &rect, &rect);
    }
    InflateRect(&rect, -3, -3);
    if (flags & FF::Focused) {
        canvas.Brush().SetStyle(TBrushStyle::bsSolid);
        canvas.DrawFocusRect(rect);
    }
}

} // namespace

bool XKTDrawBtnFaceExt(TWinControl* control, TCanvas& canvas, bool mouseAbove, RECT& rect,
                       TXKTUserButtonStyle style, TXKTButtonState state, std::uint16_t flags, TColor color)
{
    TXKTApplication* application = XKTApplicationOrNull();
    const bool themes =
        application != nullptr && application->UseXPThemes() && application->StyleTable() != nullptr;
    const TXKTUserButtonStyle resolved = XKTResolveButtonStyle(style, themes);
    if (!XKTIsThemeButtonStyle(resolved))
        return XKTDrawBtnFace(canvas, mouseAbove, rect, resolved, state, flags, color);
    DrawThemedFace(control, canvas, mouseAbove, rect, resolved, state, flags, *application->StyleTable());
    return true;
}

bool XKTDrawBtnFace(TCanvas& canvas, bool mouseAbove, RECT& rect, TXKTUserButtonStyle style,
                    TXKTButtonState state, std::uint16_t flags, TColor color)
{
    if (style == BS::ubsAutoDetect)
        style = XKTSIMajorVersionNr() >= 4 ? BS::ubsWin40 : BS::ubsWin31;
    const FaceKind kind = KindOf(style, flags);
    const bool pressed = XKTButtonPressed(state);
    const bool explorer = style == BS::ubsExplorer || style == BS::ubsExplorerColored;
    HDC dc = canvas.Handle();
    BrushBitmapScope brushScope(canvas);

    // Background.
    canvas.Brush().SetStyle(TBrushStyle::bsSolid);
    canvas.Brush().SetColor(color);
    if (state == TXKTButtonState::bsOptionSet && !(kind == FaceKind::Flat && mouseAbove)) {
        if (TXKTApplication* application = XKTApplicationOrNull())
            canvas.Brush().SetBitmap(&application->GetBrushBitmap(color));
    }
    if (!explorer)
        canvas.FillRect(rect);

    RECT face = rect;
    if (kind != FaceKind::Theme) {
        // Outer frame of a focused face.
        if (!pressed && (flags & (FF::Focused | FF::OuterFrame))) {
            Edge(dc, rect, BDR_SUNKENOUTER,
                 BF_SOFT | BF_TOPLEFT | ((flags & FF::FillMiddle) ? BF_MIDDLE : 0));
            Edge(dc, rect, BDR_RAISEDOUTER, BF_BOTTOMRIGHT);
            if (style == BS::ubsWin31 && (flags & FF::Corners)) {
                Corners(canvas, rect);
                flags &= static_cast<std::uint16_t>(~FF::Corners);
            }
            InflateRect(&rect, -1, -1);
        }
        face = rect;

        switch (kind) {
        case FaceKind::Win31:
            Edge(dc, rect, BDR_SUNKENOUTER, BF_SOFT | BF_TOPLEFT);
            Edge(dc, rect, BDR_RAISEDOUTER, BF_BOTTOMRIGHT);
            if (flags & FF::Corners)
                Corners(canvas, rect);
            InflateRect(&rect, -1, -1);
            if (pressed) {
                Edge(dc, rect, BDR_SUNKENINNER, BF_TOPLEFT);
            } else {
                Edge(dc, rect, BDR_RAISEDINNER, BF_ADJUST | BF_RECT);
                Edge(dc, rect, BDR_RAISEDINNER, BF_ADJUST | BF_RECT);
            }
            InflateRect(&face, -1, -1);
            break;
        case FaceKind::Speed:
            if (!pressed)
                XKTDrawStdFrame(canvas, rect, TXKTBorderStyle::lsRaisedspb, BF_RECT);
            else if (flags & FF::SunkenEdge)
                Edge(dc, rect, EDGE_SUNKEN, BF_RECT);
            else
                XKTDrawStdFrame(canvas, rect, TXKTBorderStyle::lsLowered, BF_RECT);
            break;
        case FaceKind::Push:
            if (pressed) {
                canvas.Pen().SetStyle(TPenStyle::psSolid);
                canvas.Pen().SetColor(clBlack);
                canvas.Rectangle(rect);
                canvas.Pen().SetColor(RGB(128, 128, 128));
                canvas.Rectangle(rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1);
                canvas.Pen().SetColor(clBlack);
            } else if (flags & FF::Focused) {
                Edge(dc, rect, BDR_RAISEDOUTER, BF_ADJUST | BF_SOFT | BF_RECT);
                Edge(dc, rect, BDR_RAISEDINNER, BF_ADJUST | BF_BOTTOMRIGHT);
            } else {
                XKTDrawStdFrame(canvas, rect, TXKTBorderStyle::lsRaisedspb, BF_RECT);
            }
            break;
        case FaceKind::Flat:
            if ((style == BS::ubsNavigator || style == BS::ubsDelphiFlat) && (pressed || mouseAbove)) {
                canvas.Rectangle(rect);
                InflateRect(&rect, -1, -1);
            }
            if (pressed)
                Edge(dc, rect, BDR_SUNKENOUTER, BF_ADJUST | BF_RECT);
            else if (mouseAbove)
                Edge(dc, rect, BDR_RAISEDINNER, BF_ADJUST | BF_RECT);
            else if (!explorer)
                canvas.FillRect(rect);
            break;
        case FaceKind::Delphi: {
            canvas.Pen().SetStyle(TPenStyle::psSolid);
            canvas.Pen().SetColor(clBlack);
            canvas.Brush().SetStyle(TBrushStyle::bsClear);
            canvas.Rectangle(rect);
            const RECT& r = rect;
            if (pressed) {
                Line(canvas, RGB(128, 128, 128), {{r.left + 1, r.top + 1}, {r.right - 1, r.top + 1}});
                Line(canvas, RGB(128, 128, 128), {{r.left + 1, r.top + 1}, {r.left + 1, r.bottom - 1}});
            } else {
                RECT inner{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
                Edge(dc, inner, BDR_RAISEDINNER, BF_ADJUST | BF_RECT);
            }
            break;
        }
        case FaceKind::Integrated: {
            const RECT& r = rect;
            if (pressed) {
                canvas.Pen().SetColor(RGB(128, 128, 128));
                canvas.Rectangle(r);
            } else {
                canvas.Pen().SetColor(clBlack);
                canvas.Rectangle(r);
                Line(canvas, clBtnFace, {{r.right - 2, r.top}, {r.left, r.top}, {r.left, r.bottom - 1}});
                canvas.Pen().SetColor(clWhite);
                canvas.Rectangle(r.left + 1, r.top + 1, r.right - 1, r.bottom - 1);
                Line(canvas, RGB(128, 128, 128),
                     {{r.right - 2, r.top + 1}, {r.right - 2, r.bottom - 2}, {r.left, r.bottom - 2}});
            }
            break;
        }
        case FaceKind::Theme:
            break;
        }
    }

    if (flags & FF::Focused) {
        const int inset = pressed ? 4 : 3;
        rect = face;
        InflateRect(&rect, -inset, -inset);
        canvas.Brush().SetBitmap(nullptr);
        canvas.Brush().SetStyle(TBrushStyle::bsSolid);
        canvas.Brush().SetColor(clBlack);
        canvas.Pen().SetColor(RGB(128, 128, 128));
        canvas.DrawFocusRect(rect);
    }
    rect = face;
    InflateRect(&rect, -3, -3);
    if (pressed)
        OffsetRect(&rect, 1, 1);
    return true;
}
