#include "windowing/Menus.h"

#include "text/AnsiText.h"
#include "windowing/Form.h"

#include <algorithm>

namespace {

UINT NextCommand()
{
    static UINT next = 0x100;
    return next++;
}

template <class Visit>
bool VisitItems(TMenuItem& item, Visit&& visit)
{
    for (TMenuItem* child : item.Items())
        if (visit(*child) || VisitItems(*child, visit))
            return true;
    return false;
}

} // namespace

std::string TShortCut::Text() const
{
    if (key == 0)
        return {};
    std::string text;
    if (ctrl)
        text += "Ctrl+";
    if (shift)
        text += "Shift+";
    if (alt)
        text += "Alt+";
    if (key >= VK_F1 && key <= VK_F24)
        return text + "F" + std::to_string(key - VK_F1 + 1);
    return text + static_cast<char>(key);
}

TMenuItem::TMenuItem(TMenu& menu) : TComponent(nullptr), menu_(&menu), command_(0) {}

TMenuItem::TMenuItem(TComponent* owner, TMenuItem& parent, std::string name, std::string caption)
    : TComponent(owner, std::move(name)), parent_(&parent), caption_(std::move(caption)),
      command_(NextCommand())
{
    parent_->items_.push_back(this);
    if (TMenu* menu = Menu())
        menu->Rebuild();
}

TMenuItem::~TMenuItem()
{
    if (parent_) {
        auto& siblings = parent_->items_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    for (TMenuItem* child : items_)
        child->parent_ = nullptr;
}

TMenu* TMenuItem::Menu() const
{
    const TMenuItem* item = this;
    while (item->parent_)
        item = item->parent_;
    return item->menu_;
}

void TMenuItem::SetCaption(std::string caption)
{
    caption_ = std::move(caption);
    if (TMenu* menu = Menu())
        menu->Rebuild();
}

void TMenuItem::SetVisible(bool visible)
{
    if (visible_ == visible)
        return;
    visible_ = visible;
    if (TMenu* menu = Menu())
        menu->Rebuild();
}

void TMenuItem::SetEnabled(bool enabled)
{
    if (enabled_ == enabled)
        return;
    enabled_ = enabled;
    TMenu* menu = Menu();
    if (!menu)
        return;
    if (items_.empty())
        EnableMenuItem(menu->Handle(), command_, MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
    else
        menu->Rebuild();
}

void TMenuItem::SetChecked(bool checked)
{
    checked_ = checked;
    if (TMenu* menu = Menu())
        CheckMenuItem(menu->Handle(), command_, MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
}

void TMenuItem::SetShortCut(TShortCut shortCut)
{
    shortCut_ = shortCut;
    if (TMenu* menu = Menu())
        menu->Rebuild();
}

void TMenuItem::Click()
{
    if (OnClick)
        OnClick();
}

void TMenuItem::AppendTo(HMENU menu) const
{
    if (!visible_)
        return;
    if (caption_ == "-") {
        AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        return;
    }
    std::string text = caption_;
    if (shortCut_.key)
        text += "\t" + shortCut_.Text();
    const UINT state = (enabled_ ? MF_ENABLED : MF_GRAYED) | (checked_ ? MF_CHECKED : MF_UNCHECKED);
    if (items_.empty()) {
        submenu_ = nullptr;
        AppendMenuW(menu, MF_STRING | state, command_, ToWide(text).c_str());
        return;
    }
    submenu_ = CreatePopupMenu();
    for (const TMenuItem* child : items_)
        child->AppendTo(submenu_);
    // The submenu now belongs to `menu` and is destroyed with it.
    AppendMenuW(menu, MF_STRING | MF_POPUP | state, reinterpret_cast<UINT_PTR>(submenu_),
                ToWide(text).c_str());
}

TMenu::TMenu(TComponent* owner, std::string name, bool popup)
    : TComponent(owner, std::move(name)), root_(*this), popup_(popup)
{
    Rebuild();
}

void TMenu::Rebuild()
{
    MenuHandle menu(popup_ ? CreatePopupMenu() : CreateMenu());
    for (const TMenuItem* item : root_.Items())
        item->AppendTo(menu.Get());
    // The new menu is attached before the old one goes.
    std::swap(handle_, menu);
    Attach();
}

bool TMenu::Command(UINT id)
{
    return VisitItems(root_, [id](TMenuItem& item) {
        if (item.Command() != id || !item.Items().empty())
            return false;
        item.Click();
        return true;
    });
}

bool TMenu::HandleShortCut(WORD key)
{
    const bool ctrl = GetKeyState(VK_CONTROL) < 0;
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    const bool alt = GetKeyState(VK_MENU) < 0;
    // Only items that can be seen and used, down a chain of visible parents.
    std::function<bool(TMenuItem&)> search = [&](TMenuItem& parent) {
        for (TMenuItem* item : parent.Items()) {
            if (!item->Visible() || !item->Enabled())
                continue;
            const TShortCut& s = item->ShortCut();
            if (s.key == key && s.ctrl == ctrl && s.shift == shift && s.alt == alt) {
                item->Click();
                return true;
            }
            if (search(*item))
                return true;
        }
        return false;
    };
    return key != 0 && search(root_);
}

TMenuItem* TMenu::ItemOfSubmenu(HMENU submenu)
{
    TMenuItem* found = nullptr;
    VisitItems(root_, [&](TMenuItem& item) {
        if (item.submenu_ != submenu)
            return false;
        found = &item;
        return true;
    });
    return found;
}

void TMainMenu::SetForm(TForm* form)
{
    form_ = form;
    Attach();
}

void TMainMenu::Attach()
{
    if (form_)
        form_->SetMenu(this);
}

void TPopupMenu::Popup(int x, int y, HWND window)
{
    if (OnPopup)
        OnPopup();
    Rebuild();
    const UINT id =
        TrackPopupMenu(Handle(), TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, x, y, 0, window, nullptr);
    if (id)
        Command(id);
}
