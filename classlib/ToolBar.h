#pragma once

// The tool bar: text buttons that run an action, and separators.

#include "WinControl.h"

#include <functional>
#include <string>
#include <string_view>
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
    void SetButtonAction(int index, std::function<void()> onClick) { buttons_.at(index).onClick = std::move(onClick); }
    // Buttons are named for the language tables, which set their tip texts.
    void SetButtonName(int index, std::string name);
    // The button of that name (ASCII case ignored), or -1.
    int FindButton(std::string_view name) const;
    const std::string& ButtonHint(int index) const { return buttons_.at(index).hint; }
    // Also the text of the button's tip.
    void SetButtonHint(int index, std::string hint);

protected:
    bool CommandNotify(WORD code, WORD id) override;

private:
    struct Button {
        int command;
        std::function<void()> onClick;
        std::string name;
        std::string hint;
    };
    std::vector<Button> buttons_;
};
