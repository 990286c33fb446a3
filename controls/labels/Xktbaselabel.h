#pragma once

// TXKTBaseLabel: the windowless text control of the set: alignment on a
// three-by-three grid, optional multi-line text, an accelerator that gives
// the focus to FocusControl, text trimming, automatic size, and a twinkle
// mode that blinks the text on the application's timer pool.

#include "roots/Xktbasegraphiccontrol.h"
#include "common/Xktgraph.h"

#include <cstdint>
#include <string>

enum class TXKTLabelOption : std::uint8_t { loPathEllipsis, loEndEllipsis, loEditControl };
using TXKTLabelOptions = TXKTSet<TXKTLabelOption>;

// A parent that keeps the labels placed on it apart by a gap (the status bars
// of the set).
class IXKTLabelGap {
public:
    virtual int GetControlGap() const = 0;

protected:
    ~IXKTLabelGap() = default;
};

class TXKTBaseLabel : public TXKTBaseGraphicControl {
    CLASSLIB_CLASS(TXKTBaseLabel, TXKTBaseGraphicControl)
public:
    TXKTBaseLabel(TComponent* owner, TWinControl* parent, std::string name);
    ~TXKTBaseLabel() override;

    TXKTAlignment Alignment() const { return alignment_; }
    void SetAlignment(TXKTAlignment value);
    TXKTLabelOptions Options() const { return options_; }
    void SetOptions(TXKTLabelOptions value);
    // Index 0 AutoSize, 1 MultiLine, 2 ShowAccelChar, 3 Twinkle.
    void SetBool(int index, bool value);
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool value) { SetBool(0, value); }
    bool MultiLine() const { return multiLine_; }
    void SetMultiLine(bool value) { SetBool(1, value); }
    bool ShowAccelChar() const { return showAccelChar_; }
    void SetShowAccelChar(bool value) { SetBool(2, value); }
    bool Twinkle() const { return twinkle_; }
    void SetTwinkle(bool value) { SetBool(3, value); }
    // Index 0 TwinkleVisible, 1 TwinkleInVisible (ms; a running timer keeps
    // its interval until its next toggle).
    void SetInteger(int index, std::int32_t value);
    std::int32_t TwinkleVisible() const { return twinkleVisible_; }
    void SetTwinkleVisible(std::int32_t value) { SetInteger(0, value); }
    std::int32_t TwinkleInVisible() const { return twinkleInVisible_; }
    void SetTwinkleInVisible(std::int32_t value) { SetInteger(1, value); }
    // clNone: nothing is drawn in the hidden phase.
    TColor TwinkleColor() const { return twinkleColor_; }
    void SetTwinkleColor(TColor value) { twinkleColor_ = value; }
    // True in the visible phase of twinkling (and always without it).
    bool TwinkleShowing() const { return twinkleShowing_; }
    // The pool's identifier of the twinkle timer; -1 without one.
    std::int32_t TwinkleTimer() const { return timerIdent_; }

    // Not owned; cleared when that control goes.
    TWinControl* FocusControl() const { return focusControl_; }
    void SetControl(TWinControl* control);
    void SetFocusControl(TWinControl* control) { SetControl(control); }

    void GetChange(TObject* sender) override;
    bool GetEmpty() const override;
    virtual std::string GetLabelText() const { return Caption(); }
    // The text-drawing flags of Options.
    unsigned GetOptionsFlag() const;
    // The gap a status bar of the set keeps before labels on it; 0 elsewhere.
    int StatusBarGap() const;
    // Sizes an AutoSize label to its content.
    virtual void CorrectBounds() {}
    virtual void FontChange(TObject* sender);
    bool DialogChar(wchar_t key) override;

protected:
    void Loaded() override;
    void Notification(TComponent& component, TOperation operation) override;
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void TwinkleTick();
    void StopTwinkle();

    bool showAccelChar_ = true;
    bool twinkle_ = false;
    bool multiLine_ = false;
    TXKTAlignment alignment_ = TXKTAlignment::agTopLeft;
    TXKTLabelOptions options_;
    std::int32_t timerIdent_ = -1;
    std::int32_t twinkleVisible_ = 700;
    std::int32_t twinkleInVisible_ = 700;
    TColor twinkleColor_ = clNone;
    TWinControl* focusControl_ = nullptr; // not owned
    bool autoSize_ = true;
    bool twinkleShowing_ = true;
};
