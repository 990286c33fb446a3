#pragma once

// Masked edit fields, for the two masks the dialogs use: a password shown
// as "*", and a field of decimal digits such as the port's "99999;0; "
// (up to five digits, the mask characters not stored with the text).

#include "widgets/Edit.h"

#include <string>

class TMaskEdit : public TEdit {
public:
    TMaskEdit(TComponent* owner, TWinControl* parent, std::string name, int left, int top, int width,
              int height = 21);

    // A mask of '9' (optional digit) characters, up to the first ';'; an
    // empty mask accepts any text. Text that does not fit is cut.
    void SetEditMask(const std::string& mask);
    const std::string& EditMask() const { return mask_; }

protected:
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    // Whether text pasted or set fits the mask; digits only and not too long.
    bool Fits(const std::string& text) const;

    std::string mask_;
    int digits_ = 0; // digits the mask takes; 0 without a mask
};
