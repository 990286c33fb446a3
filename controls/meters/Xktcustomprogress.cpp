#include "meters/Xktcustomprogress.h"

#include "graphics/WinGeometry.h"
#include "meters/SegmentLayout.h"
#include "app/ThemeData.h"
#include "app/Xktclass.h"
#include "draw/Xktutils_frames.h"

namespace {

constexpr int kProgressChunk = 3, kProgressChunkVert = 4;

} // namespace

TXKTCustomProgress::TXKTCustomProgress(TComponent* owner, TWinControl* parent, std::string name)
    : TXKTBaseMeter(owner, parent, std::move(name)), smallBar_(std::make_unique<TXKTSmallBar>())
{
    smallBar_->OnChange = [this](TObject& sender) { GetChange(&sender); };
}

TXKTCustomProgress::~TXKTCustomProgress()
{
    smallBar_->OnChange = nullptr;
}

void TXKTCustomProgress::SetBarColor(TColor value)
{
    if (value == barColor_)
        return;
    barColor_ = value;
    if (style_ == TXKTProgressStyle::pgBar)
        InvalidateControl();
}

void TXKTCustomProgress::SetBar3D(TXKTBorderStyle value)
{
    if (value == bar3D_)
        return;
    bar3D_ = value;
    if (style_ == TXKTProgressStyle::pgBar)
        InvalidateControl();
}

void TXKTCustomProgress::SetStyle(TXKTProgressStyle value)
{
    if (value == style_)
        return;
    style_ = value;
    const bool segments =
        value == TXKTProgressStyle::pgSmallBar || value == TXKTProgressStyle::pgSmallBarColor;
    if (!Loading() && segments)
        if (const auto delta = XKTSegmentDelta(smallBar_->BarCount()))
            SetDelta(*delta);
    InvalidateControl();
}

TXKTProgressStyle TXKTCustomProgress::EffectiveStyle() const
{
    if (UseXP())
        return TXKTProgressStyle::pgXPBar;
    const TXKTApplication* application = XKTApplicationOrNull();
    if (style_ == TXKTProgressStyle::pgXPBar && (application == nullptr || !application->UseXPThemes()))
        return TXKTProgressStyle::pgSmallBar;
    return style_;
}

bool TXKTCustomProgress::CorrectBounds()
{
    if (BoundsCorrected())
        return false;
    const bool segments =
        style_ == TXKTProgressStyle::pgSmallBar || style_ == TXKTProgressStyle::pgSmallBarColor;
    if (segments && Align() == TAlign::alNone && smallBar_->AutoSize()) {
        const auto wanted = XKTSegmentAutoSize(Direction(), *smallBar_, Width(), Height(), BevelExt());
        if (wanted) {
            SetBoundsCorrected(true);
            if (XKTIsVerticalMeter(Direction()))
                SetHeight(*wanted);
            else
                SetWidth(*wanted);
            return true;
        }
    }
    SetBoundsCorrected(false);
    return false;
}

void TXKTCustomProgress::DrawBar(TCanvas& canvas, const RECT& bar, const RECT& rest, const RECT& inner)
{
    switch (EffectiveStyle()) {
    case TXKTProgressStyle::pgBar: {
        canvas.Brush().SetStyle(TBrushStyle::bsSolid);
        canvas.Brush().SetColor(barColor_);
        canvas.FillRect(bar);
        if (Position() > 0) {
            RECT frame = bar;
            XKTDrawStdFrame(canvas, frame, bar3D_, 0);
        }
        DrawCaption(canvas, bar, rest, inner, true, barColor_);
        break;
    }
    case TXKTProgressStyle::pgSmallBar:
    case TXKTProgressStyle::pgSmallBarColor: {
        const bool colored = style_ == TXKTProgressStyle::pgSmallBarColor && OnGetColor;
        canvas.Brush().SetStyle(TBrushStyle::bsSolid);
        canvas.Brush().SetColor(smallBar_->BarColor());
        const auto segments =
            XKTSegmentRects(Direction(), *smallBar_, ToTRect(inner), ToTRect(bar), GetDrawValue());
        for (std::size_t i = 0; i < segments.size(); ++i) {
            if (colored) {
                TColor color = smallBar_->BarColor();
                OnGetColor(*this, static_cast<std::uint8_t>(i), color);
                canvas.Brush().SetColor(color);
            }
            canvas.FillRect(ToRECT(segments[i]));
        }
        DrawCaption(canvas, bar, rest, inner, true, smallBar_->BarColor());
        break;
    }
    case TXKTProgressStyle::pgOwnerDraw:
        if (OnPaint)
            OnPaint(*this, canvas, bar, rest, inner);
        break;
    case TXKTProgressStyle::pgXPBar: {
        const TXKTApplication* application = XKTApplicationOrNull();
        const TXKTXPStyles* styles = application != nullptr ? application->StyleTable() : nullptr;
        if (styles == nullptr || styles->DrawThemeBackground == nullptr)
            break;
        TXKTThemeData theme(*styles, Parent()->Handle(), L"PROGRESS");
        const int part = XKTIsVerticalMeter(Direction()) ? kProgressChunkVert : kProgressChunk;
        if (theme.Get() != nullptr)
            styles->DrawThemeBackground(theme.Get(), canvas.Handle(), part, 0, &bar, nullptr);
        break;
    }
    }
}
