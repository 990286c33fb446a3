#pragma once

// Main and pop-up menus. Menu items are components of the form (found by
// name); a menu is rebuilt from its items when one is shown, hidden or
// renamed, while enabling and check marks change in place.

#include "persistence/Component.h"
#include "support/WinHandles.h"

#include <functional>
#include <string>
#include <vector>

class TForm;
class TMenu;

struct TShortCut {
    WORD key = 0; // virtual-key code; 0 for none
    bool ctrl = false;
    bool shift = false;
    bool alt = false;

    std::string Text() const; // as shown in the menu, e.g. "Ctrl+F8"
};

class TMenuItem : public TComponent {
public:
    // A new item at the end of `parent`'s submenu.
    TMenuItem(TComponent* owner, TMenuItem& parent, std::string name, std::string caption);
    ~TMenuItem() override;

    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string caption);
    bool Visible() const { return visible_; }
    void SetVisible(bool visible);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool Checked() const { return checked_; }
    void SetChecked(bool checked);
    const TShortCut& ShortCut() const { return shortCut_; }
    void SetShortCut(TShortCut shortCut);
    int HelpContext() const { return helpContext_; }
    void SetHelpContext(int context) { helpContext_ = context; }

    const std::vector<TMenuItem*>& Items() const { return items_; }
    // The item's submenu in the current build of its menu; null without items.
    HMENU Submenu() const { return submenu_; }
    UINT Command() const { return command_; }

    std::function<void()> OnClick;
    // Runs before the item's submenu opens.
    std::function<void()> OnPopup;

    void Click();

private:
    friend class TMenu;
    explicit TMenuItem(TMenu& menu); // the root of a menu
    TMenu* Menu() const;
    void AppendTo(HMENU menu) const;

    TMenu* menu_ = nullptr;         // root item only: the menu it roots
    TMenuItem* parent_ = nullptr;   // not owned
    std::vector<TMenuItem*> items_; // not owned: components of the form
    std::string caption_;
    bool visible_ = true;
    bool enabled_ = true;
    bool checked_ = false;
    TShortCut shortCut_;
    int helpContext_ = 0;
    UINT command_;
    mutable HMENU submenu_ = nullptr; // in the current build of the menu
};

class TMenu : public TComponent {
public:
    TMenu(TComponent* owner, std::string name, bool popup);

    TMenuItem& Items() { return root_; }
    HMENU Handle() const { return handle_.Get(); }

    // Builds the menu again from its items.
    void Rebuild();
    // Runs the item with that command; false when none has it.
    bool Command(UINT id);
    // Runs the visible, enabled item with the shortcut of this key and the
    // current modifier keys; false when there is none.
    bool HandleShortCut(WORD key);
    // The item whose submenu is this menu handle (for WM_INITMENUPOPUP).
    TMenuItem* ItemOfSubmenu(HMENU submenu);

protected:
    virtual void Attach() {}

private:
    TMenuItem root_;
    bool popup_;
    MenuHandle handle_;
};

class TMainMenu : public TMenu {
public:
    TMainMenu(TComponent* owner, std::string name) : TMenu(owner, std::move(name), false) {}
    // The form that shows this menu.
    void SetForm(TForm* form);

protected:
    void Attach() override;

private:
    TForm* form_ = nullptr; // not owned
};

class TPopupMenu : public TMenu {
public:
    TPopupMenu(TComponent* owner, std::string name) : TMenu(owner, std::move(name), true) {}

    std::function<void()> OnPopup;
    // Shows the menu at a screen position and runs the chosen item.
    void Popup(int x, int y, HWND window);
};
