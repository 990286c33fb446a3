/*
 * Connects the meter model to the screen. Setters for the look and the bounds invalidate the
 * control, while those for the value call Draw at once, and both act only when something changed.
 * Draw composes the frame and the bar in a bitmap, leaving the bar to the virtual DrawBar, and
 * then records the percent it has shown. The model compares the next percent with that record, so
 * small moves may wait; Paint asks for the whole picture regardless.
 */
#include "meters/Xktbasemeter.h"

#include "graphics/Bitmap.h"
#include "windowing/ControlMessages.h"
#include "support/Exceptions.h"
#include "graphics/WinGeometry.h"
#include "meters/SegmentLayout.h"
#include "app/ThemeData.h"
#include "app/Xktclass.h"
#include "draw/Xktutils_bitmaps.h"
#include "draw/Xktutils_text.h"

#include <cstdio>

namespace {

constexpr int kProgressBar = 1, kProgressBarVert = 2;

} // namespace

TXKTBaseMeter::TXKTBaseMeter(TComponent* owner, TWinControl* parent, std::string name)
    : TXKTGraphicControl(owner, parent, std::move(name)), font3D_(std::make_unique<TXKT3DCaption>())
{
    DisableTransMode();
    SetControlStyle((ControlStyle() & ~csSetCaption) | csReplicatable);
    Bevel().BeginUpdate();
    Bevel().SetStyleOuter(TXKTBevelStyle::bvLowered);
    Bevel().EndUpdate(false);
    // The handler holds a plain pointer to this meter, which is why the destructor has to detach
    // it.
    font3D_->OnChange = [this](TObject& sender) { GetChange(&sender); };
    SetWidth(80);
    SetHeight(20);
}

TXKTBaseMeter::~TXKTBaseMeter()
{
    // Detached before the members go, so that nothing the caption does while it is destroyed can
    // call into a meter that is going too.
    font3D_->OnChange = nullptr;
}

void TXKTBaseMeter::SetAlignment(TAlignment value)
{
    if (value == alignment_)
        return;
    alignment_ = value;
    InvalidateControl();
}

void TXKTBaseMeter::SetDirection(TXKTMeterDirection value)
{
    if (value == direction_)
        return;
    direction_ = value;
    InvalidateControl();
}

void TXKTBaseMeter::SetTextOptions(TXKTMeterTextOptions value)
{
    if (value == optionsText_)
        return;
    optionsText_ = value;
    InvalidateControl();
}

void TXKTBaseMeter::SetUseFontColor(bool value)
{
    if (value == useFontColor_)
        return;
    useFontColor_ = value;
    InvalidateControl();
}

// A new bound can also move the user value and the percent. The repaint goes through Paint, so
// Delta cannot hold it back.
void TXKTBaseMeter::SetMinValue(std::int32_t value)
{
    if (model_.SetMinValue(value))
        InvalidateControl();
}

void TXKTBaseMeter::SetMaxValue(std::int32_t value)
{
    if (model_.SetMaxValue(value))
        InvalidateControl();
}

void TXKTBaseMeter::SetUserValue(std::int32_t value)
{
    if (model_.SetUserValue(value))
        Draw();
}

// The model clamps the value to 0 to 100. Draw may still skip the picture when the percent moved
// by less than Delta.
void TXKTBaseMeter::SetPercentValue(std::int32_t value)
{
    if (model_.SetPosition(value))
        Draw();
}

void TXKTBaseMeter::Add(std::int32_t amount)
{
    if (model_.Add(amount))
        Draw();
}

void TXKTBaseMeter::Sub(std::int32_t amount)
{
    if (model_.Sub(amount))
        Draw();
}

// Either the control asks for the visual style itself, or the application does and the bevel is in
// Windows mode. True is not enough for a themed frame: Draw also needs the application's style
// table.
bool TXKTBaseMeter::ThemedFrame() const
{
    if (UseXP())
        return true;
    const TXKTApplication* application = XKTApplicationOrNull();
    return application != nullptr && application->UseXPThemes() && Bevel().Mode() == TXKTBevelMode::bmWindows;
}

void TXKTBaseMeter::Draw(bool whole)
{
    // The guard turns away a Draw that is called from within DrawBar or the frame painting. The
    // parent's window must exist because the theme is opened on its handle.
    if (DrawGuard() || !Showing() || Parent() == nullptr || !Parent()->HandleAllocated())
        return;
    // Fetched once, so the Delta test, the bar's length and the recorded position all use the same
    // percent.
    const TXKTPercent value = GetDrawValue();
    if (!whole && !model_.ShouldDraw(value))
        return;
    // Also on failure: the guard goes and the value counts as drawn.
    struct Finally {
        TXKTBaseMeter& meter;
        TXKTPercent value;
        ~Finally()
        {
            meter.SetDrawGuard(false);
            meter.model_.SetLastDrawnPosition(value);
        }
    } finally{*this, value};
    // Set only after the early returns and with the cleanup object in place: a nested call that
    // was turned away never reaches that cleanup and so cannot release the outer call's guard.
    SetDrawGuard(true);

    TBitmap bitmap;
    const RECT client = ClientRect();
    XKTBmpCreateFromRect(&bitmap, client, Color());
    TCanvas& canvas = bitmap.Canvas();
    // Stays the full client area unless the theme reports a content rectangle or the bevel returns
    // what it leaves free.
    RECT inner = client;
    const bool vertical = XKTIsVerticalMeter(direction_);
    const TXKTApplication* application = XKTApplicationOrNull();
    const TXKTXPStyles* styles = application != nullptr ? application->StyleTable() : nullptr;
    if (ThemedFrame() && styles != nullptr) {
        TXKTThemeData theme(*styles, Parent()->Handle(), L"PROGRESS");
        const int part = vertical ? kProgressBarVert : kProgressBar;
        if (theme.Get() != nullptr && styles->DrawThemeBackground != nullptr)
            styles->DrawThemeBackground(theme.Get(), canvas.Handle(), part, 0, &client, nullptr);
        if (theme.Get() != nullptr && styles->GetThemeBackgroundContentRect != nullptr)
            styles->GetThemeBackgroundContentRect(theme.Get(), canvas.Handle(), part, 0, &client, &inner);
    } else {
        inner = ToRECT(Bevel().PaintBevel(canvas, ToTRect(client), false));
    }
    // The frame must be painted first, since it determines `inner`, from which the bar is
    // measured.
    const TXKTBarRects rects = XKTMeterBarRects(direction_, ToTRect(inner), value);
    DrawBar(canvas, ToRECT(rects.bar), ToRECT(rects.rest), inner);
    Canvas().Draw(0, 0, bitmap);
}

void TXKTBaseMeter::DrawBar(TCanvas&, const RECT&, const RECT&, const RECT&) {}

void TXKTBaseMeter::Paint()
{
    if (Loading())
        return;
    // After a resize another paint follows, so drawing now would only show a picture for the old
    // size.
    if (!CorrectBounds())
        Draw(true);
    boundsCorrected_ = false;
}

// Without UseFontColor the text is drawn twice at the same place, clipped first to the bar and
// then to the rest. A letter that straddles the bar's edge thus changes colour exactly there. With
// UseFontColor a single unclipped pass is enough, and `useAlt` and `altColor` have no effect.
void TXKTBaseMeter::DrawCaption(TCanvas& canvas, const RECT& bar, const RECT& rest, const RECT& inner,
                                bool useAlt, TColor altColor)
{
    if (optionsText_ == TXKTMeterTextOptions::toNoText)
        return;
    canvas.SetFont(Font());
    canvas.Brush().SetColor(Color());
    canvas.Brush().SetStyle(TBrushStyle::bsClear);
    std::string text;
    if (optionsText_ == TXKTMeterTextOptions::toCaption) {
        text = Caption();
    } else {
        // "100%" takes five bytes with its terminator.
        char buffer[8];
        std::snprintf(buffer, sizeof buffer, "%d%%", static_cast<int>(GetDrawValue()));
        text = buffer;
    }
    static constexpr int kAlign[] = {DT_LEFT, DT_CENTER, DT_RIGHT};
    const int format = kAlign[static_cast<int>(alignment_)] | DT_VCENTER | DT_SINGLELINE;
    const TXKTDrawTextStyle look = Enabled() ? TXKTDrawTextStyle::dtEnabled : TXKTDrawTextStyle::dtDisabled;
    if (useFontColor_) {
        XKTDrawTextExt(canvas, text, font3D_.get(), inner, format, {look}, nullptr);
        return;
    }
    const TColor fontColor = Font().Color();
    canvas.Font().SetColor(Color());
    XKTDrawTextExt(canvas, text, font3D_.get(), inner, format, {look, TXKTDrawTextStyle::dtClip}, &bar);
    canvas.Font().SetColor(useAlt ? altColor : fontColor);
    XKTDrawTextExt(canvas, text, font3D_.get(), inner, format, {look, TXKTDrawTextStyle::dtClip}, &rest);
}

LRESULT TXKTBaseMeter::WndProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The caption may be part of the picture, so a new text needs a repaint; the message is not
    // passed on to the base class.
    if (message == cmTextChanged) {
        InvalidateControl();
        return 0;
    }
    return TXKTGraphicControl::WndProc(message, wParam, lParam);
}
