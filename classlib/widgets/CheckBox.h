#pragma once

// Check boxes: a caption with a box the operator ticks.

#include "windowing/ButtonControl.h"

#include <functional>

class TCheckBox : public TButtonControl {
public:
    TCheckBox(TComponent* owner, TWinControl* parent, std::string name, const std::string& caption, int left,
              int top, int width, int height = 17);

    bool Checked() const;
    // Setting the check mark runs no OnClick.
    void SetChecked(bool checked);

    // OnClick runs after the operator changed the check mark.

protected:
    bool CommandNotify(WORD code, WORD id) override;
};
