#pragma once

// TXKTScrollBar: a scroll bar drawn from parts of the control set: a
// bevelled panel with two arrow buttons (spin buttons), a thumb to drag and
// a background of a fill, a checker pattern or the visual style's track. It
// keeps Min, Max and Position, steps by SmallChange and LargeChange, repeats
// page steps while the mouse is held, takes the focus and shows it by a
// tiled bitmap caret over the thumb. TXKTScrollBarObject is a set of
// scroll-bar settings a control applies to its bars.

#include "graphics/Bitmap.h"
#include "app/ControlTimers.h"
#include "scrollbar/Xktsbar_geometry.h"
#include "parts/Xktbevel.h"
#include "panels/Xktcustombevelpanel.h"
#include "panels/Xktcustompanelfill.h"
#include "parts/Xktfillobject.h"
#include "common/Xktobject.h"

#include <cstdint>
#include <functional>
#include <memory>

class TXKTCaret;
class TXKTSpinButton;

enum class TXKTScrollCode : std::uint8_t {
    scLineUp,
    scLineDown,
    scPageUp,
    scPageDown,
    scPosition,
    scTrack,
    scTop,
    scBottom,
    scEndScroll
};
enum class TXKTBackStyle : std::uint8_t { bsDefault, bsUser };
enum class TXKTThumbMode : std::uint8_t { tmFixed, tmAuto };
enum class TXKTScrollBarKind : std::uint8_t { skVertical, skHorizontal };

class TXKTScrollBar;

// The thumb: a raised panel filled with its grip picture that passes the
// focus to its bar.
class TXKTScrollBarThumb : public TXKTCustomPanelFill {
    CLASSLIB_CLASS(TXKTScrollBarThumb, TXKTCustomPanelFill)
public:
    TXKTScrollBarThumb(TComponent* owner, TXKTScrollBar* bar, std::string name);

    bool Pressed() const { return pressed_; }
    bool ControlSupportsXP() const override { return true; }
    // The grip picture becomes the fill (centred): the themed thumb, or
    // five grey lines across a 12-pixel band in the thumb's colour.
    void CreateGripBmp(bool vertical);

protected:
    void Paint() override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseEnter() override;
    void MouseExit() override;
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void FocusBar();

    TXKTScrollBar& bar_;
    bool pressed_ = false;
    // What the grip picture was made for.
    struct GripKey {
        int width = -1, height = -1;
        bool vertical = false, themed = false;
        TColor color = clNone;
        bool operator==(const GripKey&) const = default;
    } grip_;
};

class TXKTScrollBar : public TXKTCustomBevelPanel {
    CLASSLIB_CLASS_PUBLISHED(TXKTScrollBar, TXKTCustomBevelPanel)
public:
    using ScrollEvent =
        std::function<void(TXKTScrollBar& sender, TXKTScrollCode code, std::int32_t& position)>;

    TXKTScrollBar(TComponent* owner, TWinControl* parent, std::string name, int left = 0, int top = 0);
    ~TXKTScrollBar() override;

    // Raised with the stored position: a handler may change it (unclamped,
    // the thumb stays).
    ScrollEvent OnScroll;

    std::int32_t Max() const { return range_.Max(); }
    std::int32_t Min() const { return range_.Min(); }
    std::int32_t Position() const { return range_.Position(); }
    std::int32_t ButtonWidth() const { return buttonWidth_; }
    std::int32_t ThumbLength() const { return thumbLength_; }
    // 0 Max, 1 Min, 2 Position, 3 ButtonWidth, 4 ThumbLength (tmFixed only).
    void SetInteger(int index, std::int32_t value);
    void SetMax(std::int32_t value) { SetInteger(0, value); }
    void SetMin(std::int32_t value) { SetInteger(1, value); }
    void SetPosition(std::int32_t value) { SetInteger(2, value); }
    void SetButtonWidth(std::int32_t value) { SetInteger(3, value); }
    void SetThumbLength(std::int32_t value) { SetInteger(4, value); }
    std::int32_t SmallChange() const { return smallChange_; }
    void SetSmallChange(std::int32_t value) { smallChange_ = value; }
    std::int32_t LargeChange() const { return largeChange_; }
    void SetLargeChange(std::int32_t value) { largeChange_ = value; }
    TXKTBackStyle BackStyle() const { return backStyle_; }
    void SetBackStyle(TXKTBackStyle value);
    TXKTThumbMode ThumbMode() const { return thumbMode_; }
    void SetThumbMode(TXKTThumbMode value);
    bool ThumbFlat() const { return thumbFlat_; }
    void SetThumbFlat(bool value) { thumbFlat_ = value; }
    TColor ThumbColor() const { return thumbColor_; }
    void SetThumbColor(TColor value);
    TXKTBevel& ThumbBevel() { return *thumbBevel_; }
    void SetThumbBevel(const TXKTBevel& value);
    TCursor ThumbCursor() const { return thumbCursor_; }
    void SetThumbCursor(TCursor value);
    TXKTScrollBarKind Kind() const { return kind_; }
    void SetKind(TXKTScrollBarKind value);
    TXKTFillObject& Back() { return *back_; }
    void SetBack(const TXKTFillObject& value) { back_->Assign(&value); }
    bool AllowMousePos() const { return allowMousePos_; }
    void SetAllowMousePos(bool value) { allowMousePos_ = value; }
    bool CanBeFocused() const { return canBeFocused_; }
    void SetCanBeFocused(bool value);

    // While open, Paint and SetButtons do nothing; the last EndUpdate repaints.
    void BeginUpdate() { ++updateCount_; }
    void EndUpdate();

    // The parts, for the owner and tests.
    TXKTScrollBarThumb& Thumb() { return *thumb_; }
    TXKTSpinButton& FirstButton() { return *first_; }
    TXKTSpinButton& SecondButton() { return *second_; }
    TXKTCaret& Caret() { return *caret_; }
    std::int32_t TrackLength() const { return track_; }
    bool Dragging() const { return dragging_; }
    bool HasTimer() const { return timerId_ != -1; }
    // Null: the application's pool while the control set runs, else window timers.
    void SetTimerService(XKTTimerService* service);

    // Lays the arrow buttons and the thumb out again (and the focus caret).
    void SetButtons();
    // The second and the first arrow button's clicks.
    void DoInc();
    void DoDec();
    // OnScroll with scEndScroll, then with `code`.
    void ExecuteEvent(TXKTScrollCode code);

    bool ControlSupportsXP() const override { return true; }
    void GetChange(TObject* sender) override;

protected:
    void Paint() override;
    void Loaded() override;
    // The parts follow a new size at once.
    void Resized() override;
    void DoThemeChanged() override;
    void MouseExit() override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    TXKTThemeBevelParams GetXPBevelParams() const override { return {L"SCROLLBAR", 10, 1}; }
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    friend class TXKTScrollBarThumb;

    bool Vertical() const { return kind_ == TXKTScrollBarKind::skVertical; }
    RECT InnerRect() const;
    void RefreshBackground();
    void PaintPattern();
    void AddTimer();
    void RemoveTimer();
    void DoTimerEvent();
    void DoThumbMouseDown(TMouseButton button, int x, int y);
    void DoThumbMouseUp(TMouseButton button);
    void TakeFocus();
    // scTop or scBottom at either end.
    void ReportEnds();

    TXKTScrollRange range_;
    std::int32_t smallChange_ = 1;
    std::int32_t largeChange_ = 10;
    std::int32_t thumbLength_ = 16;
    std::int32_t buttonWidth_ = 16;
    TXKTBackStyle backStyle_ = TXKTBackStyle::bsDefault;
    TXKTThumbMode thumbMode_ = TXKTThumbMode::tmFixed;
    bool thumbFlat_ = false;
    TColor thumbColor_ = clBtnFace;
    std::unique_ptr<TXKTBevel> thumbBevel_;
    TCursor thumbCursor_ = crDefault;
    TXKTScrollBarKind kind_ = TXKTScrollBarKind::skHorizontal;
    std::unique_ptr<TXKTFillObject> back_;
    bool allowMousePos_ = true;
    bool canBeFocused_ = true;
    POINT lastMouse_{};
    std::int32_t timerId_ = -1;
    std::unique_ptr<TXKTCaret> caret_;
    TXKTScrollBarThumb* thumb_ = nullptr; // owned as a component
    TXKTSpinButton* first_ = nullptr;     // owned as a component
    TXKTSpinButton* second_ = nullptr;    // owned as a component
    TBitmap pattern_;
    bool dragging_ = false;
    std::int32_t track_ = 100;
    POINT lastDrag_{};
    std::int32_t updateCount_ = 0;
    bool thumbLookChanged_ = true;
    XKTControlTimers timers_;
};

// Scroll-bar settings a control applies to its bars.
class TXKTScrollBarObject : public TXKTObject {
    CLASSLIB_CLASS_PUBLISHED(TXKTScrollBarObject, TXKTObject)
public:
    TXKTScrollBarObject();
    ~TXKTScrollBarObject() override;

    TXKTFillObject& Back() { return *back_; }
    TXKTBevel& Bevel() { return *bevel_; }
    TColor Color() const { return color_; }
    TColor ThumbColor() const { return thumbColor_; }
    // Index 0 Color, 1 ThumbColor.
    void SetColor(int index, TColor value);
    TCursor Cursor() const { return cursor_; }
    void SetCursor(TCursor value) { SetAndChange(cursor_, value); }
    std::int32_t ButtonWidth() const { return ints_[0]; }
    std::int32_t SmallChange() const { return ints_[1]; }
    std::int32_t LargeChange() const { return ints_[2]; }
    // Index 0 ButtonWidth, 1 SmallChange, 2 LargeChange.
    void SetInteger(int index, std::int32_t value);
    bool Transparent() const { return flags_[0]; }
    bool Ctl3D() const { return flags_[1]; }
    bool ParentCtl3D() const { return flags_[2]; }
    // Index 0 Transparent, 1 Ctl3D, 2 ParentCtl3D.
    void SetFlag(int index, bool value);
    bool AllowMousePos() const { return allowMousePos_; }
    void SetAllowMousePos(bool value) { SetAndChange(allowMousePos_, value); }
    TXKTBackStyle BackStyle() const { return backStyle_; }
    void SetBackStyle(TXKTBackStyle value) { SetAndChange(backStyle_, value); }

    void AssignToScrollBar(TXKTScrollBar& bar) const;
    // From another settings object (not the cursor), without a change report.
    void Assign(const TPersistent* source) override;

private:
    std::unique_ptr<TXKTFillObject> back_;
    std::unique_ptr<TXKTBevel> bevel_;
    TColor color_ = clBtnFace;
    TColor thumbColor_ = clBtnFace;
    TCursor cursor_ = crDefault;
    std::int32_t ints_[3] = {16, 1, 10};
    bool flags_[3] = {false, true, true};
    bool allowMousePos_ = true;
    TXKTBackStyle backStyle_ = TXKTBackStyle::bsDefault;
};
