#pragma once

// TXKTBaseMeter: a windowless control that shows a value between two bounds
// as a bar inside its bevel, with an optional caption or percentage. The
// value is kept in user units and as a whole percent; a new percent is drawn
// only when it has moved by Delta or reached an end. Everything is drawn by
// Draw, through an off-screen bitmap copied in one operation.

#include "widgets/Label.h"
#include "meters/Xktbasemeter_model.h"
#include "draw/Xkt3dcaption.h"
#include "roots/Xktgraphiccontrol.h"

#include <cstdint>
#include <memory>
#include <string>

class TXKTBaseMeter : public TXKTGraphicControl {
    CLASSLIB_CLASS(TXKTBaseMeter, TXKTGraphicControl)
public:
    TXKTBaseMeter(TComponent* owner, TWinControl* parent, std::string name);
    ~TXKTBaseMeter() override;

    TXKT3DCaption& Font3D() { return *font3D_; }
    void Set3DCaption(const TXKT3DCaption& caption) { font3D_->Assign(&caption); }
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment value);
    TXKTMeterDirection Direction() const { return direction_; }
    void SetDirection(TXKTMeterDirection value);
    TXKTMeterTextOptions OptionsText() const { return optionsText_; }
    void SetTextOptions(TXKTMeterTextOptions value);
    bool UseFontColor() const { return useFontColor_; }
    void SetUseFontColor(bool value);

    std::int32_t MinValue() const { return model_.MinValue(); }
    std::int32_t MaxValue() const { return model_.MaxValue(); }
    void SetMinValue(std::int32_t value);
    void SetMaxValue(std::int32_t value);
    std::int32_t UserValue() const { return model_.UserValue(); }
    void SetUserValue(std::int32_t value);
    TXKTPercent Position() const { return model_.Position(); }
    void SetPercentValue(std::int32_t value);
    void SetPosition(std::int32_t value) { SetPercentValue(value); }
    TXKTPercent GetPercentValue(std::int32_t value) const { return model_.GetPercentValue(value); }
    void Synchronize(bool fromPercent) { model_.Synchronize(fromPercent); }
    TXKTPercent Step() const { return model_.Step(); }
    void SetStep(TXKTPercent value) { model_.SetStep(value); }
    std::uint8_t Delta() const { return model_.Delta(); }
    void SetDelta(std::uint8_t value) { model_.SetDelta(value); }
    TXKTPercent LastDrawnPosition() const { return model_.LastDrawnPosition(); }
    bool BoundsCorrected() const { return boundsCorrected_; }

    // Move the percent only; each draws.
    void Add(std::int32_t amount);
    void Sub(std::int32_t amount);
    void StepAdd() { Add(model_.Step()); }
    void StepSub() { Sub(model_.Step()); }

    // min(length, trunc(percent x 0.01 x length)).
    static std::int32_t GetExtend(std::int32_t percent, std::int32_t length)
    {
        return XKTMeterExtend(percent, length);
    }

    // Draws the value when it moved by Delta (or reached an end) since the
    // last picture; with `whole` whatever Delta says. Nothing while drawing,
    // nor while the control is not showing or its parent has no window.
    void Draw(bool whole = false);

protected:
    void Paint() override;
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // True when it has just resized the control (another paint follows).
    virtual bool CorrectBounds() { return false; }
    virtual void DrawBar(TCanvas& canvas, const RECT& bar, const RECT& rest, const RECT& inner);
    virtual TXKTPercent GetDrawValue() const { return model_.Position(); }
    // The caption or percentage over `inner`: in Color over the bar and in
    // `altColor` (or the font's colour without `useAlt`) beside it.
    void DrawCaption(TCanvas& canvas, const RECT& bar, const RECT& rest, const RECT& inner, bool useAlt,
                     TColor altColor);
    void SetBoundsCorrected(bool value) { boundsCorrected_ = value; }
    // The frame of the control in the visual style (else its bevel).
    bool ThemedFrame() const;

    TXKTMeterModel model_;

private:
    std::unique_ptr<TXKT3DCaption> font3D_;
    TAlignment alignment_ = TAlignment::taCenter;
    TXKTMeterDirection direction_ = TXKTMeterDirection::mdHorizontal;
    TXKTMeterTextOptions optionsText_ = TXKTMeterTextOptions::toNoText;
    bool useFontColor_ = false;
    bool boundsCorrected_ = false;
};
