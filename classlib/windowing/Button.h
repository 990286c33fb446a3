#pragma once

// Push buttons: a click runs OnClick, then sets the form's modal result
// when the button has one.

#include "windowing/ButtonControl.h"

#include <functional>

class TButton : public TButtonControl {
public:
    TButton(TComponent* owner, TWinControl* parent, std::string name, const std::string& caption, int left,
            int top, int width = 75, int height = 25);
    ~TButton() override;

    int ModalResult() const { return modalResult_; }
    void SetModalResult(int result) { modalResult_ = result; }
    // Drawn as the default button of its form (Enter presses it).
    void SetDefault(bool isDefault);
    // Escape on its form presses it.
    bool Cancel() const { return cancel_; }
    void SetCancel(bool value);

    void Click();

protected:
    // With another BS_* kind than the plain push button (an owner-drawn one).
    TButton(TComponent* owner, TWinControl* parent, std::string name, const std::string& caption, int left,
            int top, int width, int height, DWORD style);
    bool CommandNotify(WORD code, WORD id) override;

private:
    int modalResult_ = 0;
    bool cancel_ = false;
};
