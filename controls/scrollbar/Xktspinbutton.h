#pragma once

// TXKTSpinButton: a windowless control with one arrow button, or an up and a
// down button together, each hit by a region and drawn from a strip of four
// state images (normal, hot, pressed, disabled), classic or in the visual
// style's spin or scroll-bar look. A press fires the button's click event at
// once, again Interval + 200 ms later and then every Interval while the
// control holds the mouse.

#include "graphics/Bitmap.h"
#include "support/WinHandles.h"
#include "app/ControlTimers.h"
#include "common/Xktgraph.h"
#include "roots/Xktgraphiccontrol.h"

#include <windows.h>
#include <uxtheme.h>

#include <array>
#include <cstdint>
#include <functional>

enum class TXKTSingleSpinButton : std::uint8_t { sbUp, sbDown, sbLeft, sbRight };
using TXKTSpinButtons = TXKTSet<TXKTSingleSpinButton>;
enum class TXKTSpinButtonState : std::uint8_t {
    sbUpper,
    sbUpDown,
    sbDownDown,
    sbLeftDown,
    sbRightDown,
    sbDisabled
};
enum class TXKTButtonPartState : std::uint8_t { bpsNormal, bpsHot, bpsPressed, bpsDisabled };
// 0 the spin look, 1 the scroll bar's arrow look.
enum class TXKTSpinLook : std::uint8_t { slSpin, slScrollBar };

class TXKTSpinButton : public TXKTGraphicControl {
    CLASSLIB_CLASS_PUBLISHED(TXKTSpinButton, TXKTGraphicControl)
public:
    // 20 x 20, [sbUp], CtlXP on.
    TXKTSpinButton(TComponent* owner, TWinControl* parent, std::string name);
    ~TXKTSpinButton() override;

    std::function<void()> OnTopClick;
    std::function<void()> OnBottomClick;
    std::function<void()> OnLeftClick;
    std::function<void()> OnRightClick;

    TXKTSpinButtons SpinButtons() const { return buttons_; }
    void SetBtns(TXKTSpinButtons value);
    TXKTSpinButtonState Down() const { return down_; }
    void SetDown(TXKTSpinButtonState value);
    TXKTSpinLook Look() const { return look_; }
    void SetLook(TXKTSpinLook value);
    // Split a classic up-and-down pair along the diagonal (else in halves).
    bool Diagonal() const { return diagonal_; }
    void SetDiagonal(bool value);
    TXKTBorderStyle FrameStyle() const { return frameStyle_; }
    void SetFrameStyle(TXKTBorderStyle value);
    std::uint16_t Interval() const { return interval_; }
    void SetInterval(std::uint16_t value) { interval_ = value; }
    // Null: the application's pool while the control set runs, else window timers.
    void SetTimerService(XKTTimerService* service);
    bool HasTimer() const { return timerId_ != -1; }

    // The state of a button: sbUp, sbDown, sbLeft or sbRight.
    TXKTButtonPartState PartState(TXKTSingleSpinButton button) const { return states_[Part(button)]; }
    bool ControlSupportsXP() const override { return true; }
    bool HitTest(int x, int y) const override;
    // The pointer left the control: a hot or pressed button is normal again.
    void MouseExit() override;

protected:
    void Paint() override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void BoundsChanged() override;
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    // Parts in the order the states and regions are kept: up, down, right, left.
    static int Part(TXKTSingleSpinButton button);
    void CreateRegions();
    void CreateStates();
    void DrawState(TXKTSingleSpinButton button, int slot);
    void DrawThemed(int slot, TXKTSingleSpinButton button, HTHEME theme);
    bool CheckRgn(TXKTSingleSpinButton button, TShiftState shift, int x, int y);
    void Fire(TXKTSingleSpinButton button) const;
    int SlotOf(TXKTSingleSpinButton button) const;
    void AddTimer();
    void RemoveTimer();
    void TimerExpired();

    std::int32_t timerId_ = -1;
    TBitmap strip_;
    TXKTSpinButtonState down_ = TXKTSpinButtonState::sbUpper;
    TXKTSpinButtonState down2_ = TXKTSpinButtonState::sbUpper;
    TXKTSpinLook look_ = TXKTSpinLook::slSpin;
    bool diagonal_ = true;
    bool pressed_ = false;
    TXKTSpinButtons buttons_{TXKTSingleSpinButton::sbUp};
    TXKTBorderStyle frameStyle_ = TXKTBorderStyle::lsSingleRaised;
    std::array<TXKTButtonPartState, 4> states_{};
    std::array<RegionHandle, 4> regions_; // in the parent's client coordinates
    std::uint16_t interval_ = 100;
    XKTControlTimers timers_;
};
