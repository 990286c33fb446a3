#pragma once

// TXKTCustomProgress: the meter drawn as a progress bar in one of five
// styles: one solid bar, a row of segments, segments coloured by an event,
// owner drawing, and the visual style's progress bar. The segment styles
// size the control to whole segments.

#include "meters/Xktbasemeter.h"
#include "meters/Xktsmallbar.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

enum class TXKTProgressStyle : std::uint8_t { pgBar, pgSmallBar, pgSmallBarColor, pgOwnerDraw, pgXPBar };

class TXKTCustomProgress : public TXKTBaseMeter {
    CLASSLIB_CLASS(TXKTCustomProgress, TXKTBaseMeter)
public:
    TXKTCustomProgress(TComponent* owner, TWinControl* parent, std::string name);
    ~TXKTCustomProgress() override;

    TColor BarColor() const { return barColor_; }
    void SetBarColor(TColor value);
    TXKTBorderStyle Bar3D() const { return bar3D_; }
    void SetBar3D(TXKTBorderStyle value);
    TXKTSmallBar& SmallBar() { return *smallBar_; }
    void SetSmBarOptions(const TXKTSmallBar& bar) { smallBar_->Assign(&bar); }
    TXKTProgressStyle Style() const { return style_; }
    // The segment styles set Delta to half a segment (kept without segments).
    void SetStyle(TXKTProgressStyle value);

    // Owner drawing: the bar, the rest beside it, the inner rectangle.
    std::function<void(TXKTCustomProgress& sender, TCanvas& canvas, const RECT& dest, const RECT& notDest,
                       const RECT& area)>
        OnPaint;
    // The colour of segment `nr` with pgSmallBarColor.
    std::function<void(TXKTCustomProgress& sender, std::uint8_t nr, TColor& color)> OnGetColor;

    bool ControlSupportsXP() const override { return true; }
    void GetChange(TObject* /*sender*/) override { InvalidateControl(); }

protected:
    bool CorrectBounds() override;
    void DrawBar(TCanvas& canvas, const RECT& bar, const RECT& rest, const RECT& inner) override;

private:
    TXKTProgressStyle EffectiveStyle() const;

    TColor barColor_ = clNavy;
    TXKTBorderStyle bar3D_ = TXKTBorderStyle::lsNone;
    std::unique_ptr<TXKTSmallBar> smallBar_;
    TXKTProgressStyle style_ = TXKTProgressStyle::pgSmallBar;
};
