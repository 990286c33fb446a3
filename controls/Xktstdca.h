#pragma once

// TXKTSpinEdit: a numeric entry box with a spin button at its right edge.
// The number lives only in the text: reading `Value` parses it (an empty or
// unreadable text reads as the minimum and is rewritten to show it), writing
// it clamps into MinValue..MaxValue (no limits when the two are equal).

#include "Edit.h"

#include <cstdint>
#include <memory>
#include <string>

class TXKTSpinEdit : public TEdit {
public:
    TXKTSpinEdit(TComponent* owner, TWinControl* parent, std::string name, int left, int top, int width = 61,
                 int height = 21);
    ~TXKTSpinEdit() override;

    std::int32_t Value();
    void SetValue(std::int32_t value);
    std::int32_t MinValue() const { return minValue_; }
    std::int32_t MaxValue() const { return maxValue_; }
    std::int32_t LineSize() const { return lineSize_; }
    std::int32_t PageSize() const { return pageSize_; }
    // The setter behind MaxValue (0), MinValue (1), LineSize (2) and PageSize (3).
    // A maximum at or below the minimum, or a minimum at or above the
    // maximum, is refused; a new limit pulls the value inside.
    void SetInteger(int index, std::int32_t value);
    void SetMaxValue(std::int32_t value) { SetInteger(0, value); }
    void SetMinValue(std::int32_t value) { SetInteger(1, value); }
    std::int32_t CheckValue(std::int32_t value) const;

    // Enables the box and its button together.
    void SetEnabled(bool enabled);

    // One step up or down (the button, the arrow keys and the wheel).
    virtual void UpClick();
    virtual void DownClick();

protected:
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // "+", "-", the digits and control characters.
    virtual bool IsValidChar(wchar_t key) const;

private:
    class SpinButton;

    std::int32_t minValue_ = 0;
    std::int32_t maxValue_ = 100;
    std::int32_t lineSize_ = 1;
    std::int32_t pageSize_ = 10;
    SpinButton* button_; // owned through the component list
};
