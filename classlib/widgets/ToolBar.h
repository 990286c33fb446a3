#pragma once

// The tool bar: buttons with a picture and a caption that run an action,
// drop-down buttons with their arrow, and separators. Rows wrap to the bar's
// width, and the bar takes the height of its rows within a range.

#include "windowing/WinControl.h"
#include "support/WinHandles.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class TToolBar : public TWinControl {
public:
    TToolBar(TComponent* owner, TWinControl* parent, std::string name, int height);

    // The pictures of the buttons (owned from now on).
    void SetImages(ImageListHandle images);
    // Whether buttons added from now on show their caption next to their
    // picture; a button that does not has its caption as its tip.
    void SetShowCaptions(bool show) { showCaptions_ = show; }
    // Returns the button's index. A drop-down button runs its action from
    // the button and from its arrow.
    int AddButton(const std::string& caption, std::function<void()> onClick, int imageIndex = -1,
                  bool dropDown = false);
    // A separator; one that starts a row ends the row it is in.
    void AddSeparator(bool startsRow = false);
    // The bar keeps the height its rows need within this range.
    void SetHeightRange(int minHeight, int maxHeight);
    int MinHeight() const { return minHeight_; }
    int ButtonCount() const { return static_cast<int>(buttons_.size()); }
    void SetButtonEnabled(int index, bool enabled);
    bool ButtonEnabled(int index) const;
    void ClickButton(int index);
    void SetButtonAction(int index, std::function<void()> onClick)
    {
        buttons_.at(index).onClick = std::move(onClick);
    }
    // Buttons are named for the language tables, which set their tip texts.
    void SetButtonName(int index, std::string name);
    // The button of that name (ASCII case ignored), or -1.
    int FindButton(std::string_view name) const;
    const std::string& ButtonHint(int index) const { return buttons_.at(index).hint; }
    // Also the text of the button's tip.
    void SetButtonHint(int index, std::string hint);

protected:
    bool CommandNotify(WORD code, WORD id) override;
    bool Notify(NMHDR& header, LRESULT& result) override;
    void Resized() override;

private:
    struct Button {
        int command;
        std::function<void()> onClick;
        std::string name;
        std::string hint;
    };
    // Every item of the bar in order, separators included.
    struct Item {
        int command;
        bool separator;
        bool startsRow;
    };
    int ButtonOfCommand(int command) const;
    // Adds a button or separator with a new command; returns the command.
    int AddItem(int image, BYTE style, INT_PTR text, bool startsRow);
    // Breaks the rows to the bar's width and fits the height to them.
    void WrapRows();

    std::vector<Button> buttons_;
    std::vector<Item> items_;
    ImageListHandle images_;
    int minHeight_;
    int maxHeight_;
    bool showCaptions_ = true;
    bool wrapping_ = false;
};
