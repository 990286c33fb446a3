#pragma once

// The tool bar: text buttons that run an action, and separators.

#include "WinControl.h"

#include <functional>
#include <string>
#include <vector>

class TToolBar : public TWinControl {
public:
    TToolBar(TComponent* owner, TWinControl* parent, std::string name, int height);

    // Returns the button's index.
    int AddButton(const std::string& caption, std::function<void()> onClick, int imageIndex = -1);
    void AddSeparator();
    int ButtonCount() const { return static_cast<int>(buttons_.size()); }
    void SetButtonEnabled(int index, bool enabled);
    bool ButtonEnabled(int index) const;
    void ClickButton(int index);

protected:
    bool CommandNotify(WORD code, WORD id) override;

private:
    struct Button {
        int command;
        std::function<void()> onClick;
    };
    std::vector<Button> buttons_;
};
