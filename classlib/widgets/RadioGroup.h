#pragma once

// Radio buttons, and the radio group: a group box whose buttons exclude
// each other. The buttons are named components of the group's owner.

#include "windowing/ButtonControl.h"
#include "widgets/GroupBox.h"

#include <functional>
#include <vector>

class TRadioButton : public TButtonControl {
public:
    // `firstOfGroup` starts a new set of buttons that exclude each other.
    TRadioButton(TComponent* owner, TWinControl* parent, std::string name, const std::string& caption,
                 int left, int top, int width, int height = 17, bool firstOfGroup = false);

    bool Checked() const;
    // Checking one button clears the others of its group; runs no OnClick.
    void SetChecked(bool checked);

    // OnClick runs after the operator chose this button.

protected:
    bool CommandNotify(WORD code, WORD id) override;
};

class TRadioGroup : public TGroupBox {
public:
    TRadioGroup(TComponent* owner, TWinControl* parent, std::string name, const std::string& caption,
                int left, int top, int width, int height);

    // A new button below the last one.
    TRadioButton& AddButton(std::string name, const std::string& caption);
    const std::vector<TRadioButton*>& Buttons() const { return buttons_; }
    // The checked button's index, or -1 when none is checked.
    int ItemIndex() const;
    // Checks that button alone; -1 (or an index with no button) clears them all.
    void SetItemIndex(int index);

    // OnClick runs after the operator chose a button.

private:
    std::vector<TRadioButton*> buttons_; // not owned: components of the group's owner
};
