#pragma once

// Combo boxes: a drop-down list to pick from, or an edit field with a list.

#include "windowing/WinControl.h"

#include <functional>
#include <string>

enum class TComboBoxStyle { csDropDown, csDropDownList };

class TComboBox : public TWinControl {
public:
    // `dropDownHeight` is the height of the control with its list open.
    TComboBox(TComponent* owner, TWinControl* parent, std::string name, int left, int top, int width,
              TComboBoxStyle style = TComboBoxStyle::csDropDownList, int dropDownHeight = 200);

    void AddItem(const std::string& text);
    void DeleteItem(int index);
    void ClearItems();
    int ItemCount() const;
    std::string Item(int index) const;
    // The selected item, or -1.
    int ItemIndex() const;
    // Selects the item; an index with no item leaves nothing selected.
    void SetItemIndex(int index);
    // The selected item's text, or what is typed in the edit field.
    std::string Text() const;

    // After the operator picked another item or typed.
    std::function<void()> OnChange;

protected:
    bool CommandNotify(WORD code, WORD id) override;
};
