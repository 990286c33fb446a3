/*
 * Wraps the system's toolbar control and decides itself where the rows break and how high the bar
 * is. Buttons and separators both go in through AddItem, which gives each a command id; items_
 * mirrors the control's order, while buttons_ holds just the clickable ones, and the command links
 * the two. A click comes back as a notification with that command, is turned into a button index
 * and ends in ClickButton. Changes to the pictures, the items, the height range or the bar's size
 * lead to WrapRows, which measures the items again.
 */
#include "widgets/ToolBar.h"

#include "text/AnsiText.h"
#include "support/AsciiCase.h"

#include <commctrl.h>

#include <algorithm>

namespace {

const int kSeparatorWidth = 8;

} // namespace

TToolBar::TToolBar(TComponent* owner, TWinControl* parent, std::string name, int height)
    : TWinControl(owner, parent, std::move(name)), minHeight_(height), maxHeight_(height)
{
    CreateParams params;
    // The rows are broken here, not by the control: it would drop the breaks set by separators.
    params.className = TOOLBARCLASSNAMEW;
    // NOPARENTALIGN and NORESIZE stop the control from placing and sizing itself, which is left to
    // SetAlign and WrapRows.
    params.style = WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT | TBSTYLE_LIST | TBSTYLE_TOOLTIPS |
                   CCS_NOPARENTALIGN | CCS_NORESIZE | CCS_NODIVIDER;
    params.height = height;
    params.id = NextControlId();
    CreateHandle(params);
    // The control has to know the size of TBBUTTON before the first button is added.
    SendMessageW(Handle(), TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    // With TBSTYLE_LIST, the mixed style shows text just for buttons that have BTNS_SHOWTEXT; the
    // text of the others becomes their tip.
    SendMessageW(Handle(), TB_SETEXTENDEDSTYLE, 0, TBSTYLE_EX_DRAWDDARROWS | TBSTYLE_EX_MIXEDBUTTONS);
    SetAlign(TAlign::alTop);
}

void TToolBar::SetImages(ImageListHandle images)
{
    images_ = std::move(images);
    // The control does not take ownership of the list, so images_ has to keep it alive as long as
    // it is in use.
    SendMessageW(Handle(), TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images_.Get()));
    WrapRows();
}

int TToolBar::AddItem(int image, BYTE style, INT_PTR text, bool startsRow)
{
    const int command = static_cast<int>(NextControlId());
    TBBUTTON button{};
    button.iBitmap = image;
    button.idCommand = command;
    button.fsState = TBSTATE_ENABLED;
    button.fsStyle = style;
    button.iString = text;
    SendMessageW(Handle(), TB_ADDBUTTONSW, 1, reinterpret_cast<LPARAM>(&button));
    // Appended in step with the control, so an index into items_ is also the control's item index;
    // WrapRows relies on this when it asks for rectangles.
    items_.push_back(Item{command, (style & BTNS_SEP) != 0, startsRow});
    WrapRows();
    return command;
}

int TToolBar::AddButton(const std::string& caption, std::function<void()> onClick, int imageIndex,
                        bool dropDown)
{
    std::wstring text = ToWide(caption);
    text.push_back(L'\0'); // the string list of the control ends with a double null
    const auto stringIndex = SendMessageW(Handle(), TB_ADDSTRINGW, 0, reinterpret_cast<LPARAM>(text.c_str()));
    // A button without a picture shows its caption whatever showCaptions_ says, or it would be
    // blank.
    const bool showText = showCaptions_ || imageIndex < 0;
    const BYTE style =
        BTNS_BUTTON | BTNS_AUTOSIZE | (showText ? BTNS_SHOWTEXT : 0) | (dropDown ? BTNS_DROPDOWN : 0);
    const int command = AddItem(imageIndex >= 0 ? imageIndex : I_IMAGENONE, style, stringIndex, false);
    buttons_.push_back(Button{command, std::move(onClick), {}, {}});
    // The index counts buttons, not items: after a button, a separator and a button, the second
    // button has index 1 although it is item 2.
    return static_cast<int>(buttons_.size()) - 1;
}

void TToolBar::AddSeparator(bool startsRow)
{
    // For a separator the image field holds its width in pixels.
    AddItem(kSeparatorWidth, BTNS_SEP, 0, startsRow);
}

void TToolBar::SetHeightRange(int minHeight, int maxHeight)
{
    minHeight_ = minHeight;
    // A maximum below the minimum is raised to it, because std::clamp in WrapRows needs an ordered
    // range: 50 and 30 give 50 to 50.
    maxHeight_ = std::max(minHeight, maxHeight);
    WrapRows();
}

void TToolBar::Resized()
{
    WrapRows();
}

void TToolBar::WrapRows()
{
    // Setting the height below can resize the bar, and Resized calls this method again; the flag
    // ends that inner call at once.
    if (wrapping_ || items_.empty())
        return;
    wrapping_ = true;
    // The widths of the items on one row.
    std::vector<int> widths;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (items_[i].separator) {
            widths.push_back(kSeparatorWidth);
            continue;
        }
        RECT r{};
        SendMessageW(Handle(), TB_GETITEMRECT, i, reinterpret_cast<LPARAM>(&r));
        widths.push_back(r.right - r.left);
    }
    // A row ends where the next button would not fit, and after a separator that starts a row.
    const int width = ClientWidth();
    int x = 0;
    std::vector<bool> wraps(items_.size(), false);
    for (std::size_t i = 0; i < items_.size(); ++i) {
        // With a width of 100 and three buttons of 40, x is 80 at the third; 120 does not fit, so
        // the second gets the break and the third starts at 0. The test x > 0 lets an item wider
        // than the bar have a row to itself and guarantees that item i - 1 exists.
        if (x > 0 && x + widths[i] > width) {
            // A separator that does not fit ends the current row itself, so the next row begins
            // with a button and the separator's width is not counted there.
            if (items_[i].separator) {
                wraps[i] = true;
                x = 0;
                continue;
            }
            wraps[i - 1] = true;
            x = 0;
        }
        x += widths[i];
        if (items_[i].separator && items_[i].startsRow) {
            wraps[i] = true;
            x = 0;
        }
    }
    bool changed = false;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const LRESULT state = SendMessageW(Handle(), TB_GETSTATE, items_[i].command, 0);
        // A negative state means the control does not know the command. Items whose break is
        // already right are skipped, so the layout is redone just when a break moved.
        if (state < 0 || ((state & TBSTATE_WRAP) != 0) == wraps[i])
            continue;
        // The other state bits, such as TBSTATE_ENABLED, are carried over.
        const BYTE newState = static_cast<BYTE>(wraps[i] ? state | TBSTATE_WRAP : state & ~TBSTATE_WRAP);
        SendMessageW(Handle(), TB_SETSTATE, items_[i].command, MAKELPARAM(newState, 0));
        changed = true;
    }
    // The control lays its buttons out again when one is hidden or shown.
    if (changed) {
        SendMessageW(Handle(), TB_HIDEBUTTON, items_.front().command, MAKELPARAM(TRUE, 0));
        SendMessageW(Handle(), TB_HIDEBUTTON, items_.front().command, MAKELPARAM(FALSE, 0));
    }
    // The height the rows need: the lowest item's bottom.
    int bottom = 0;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        RECT r{};
        if (SendMessageW(Handle(), TB_GETITEMRECT, i, reinterpret_cast<LPARAM>(&r)))
            bottom = std::max(bottom, static_cast<int>(r.bottom));
    }
    // Rows that end at 52 ask for 53; a range of 26 to 40 holds the bar at 40.
    const int height = std::clamp(bottom + 1, minHeight_, maxHeight_);
    if (height != Height())
        SetHeight(height);
    InvalidateRect(Handle(), nullptr, TRUE);
    wrapping_ = false;
}

void TToolBar::SetButtonEnabled(int index, bool enabled)
{
    SendMessageW(Handle(), TB_ENABLEBUTTON, buttons_.at(index).command,
                 MAKELPARAM(enabled ? TRUE : FALSE, 0));
}

bool TToolBar::ButtonEnabled(int index) const
{
    return SendMessageW(Handle(), TB_ISBUTTONENABLED, buttons_.at(index).command, 0) != 0;
}

void TToolBar::ClickButton(int index)
{
    // The single route to a button's action, so a disabled button or one without an action does
    // nothing, also when code calls this directly.
    if (ButtonEnabled(index) && buttons_.at(index).onClick)
        buttons_.at(index).onClick();
}

int TToolBar::ButtonOfCommand(int command) const
{
    for (std::size_t i = 0; i < buttons_.size(); ++i)
        if (buttons_[i].command == command)
            return static_cast<int>(i);
    return -1;
}

bool TToolBar::CommandNotify(WORD, WORD id)
{
    // Separators have commands too but are not in buttons_, so they give -1 and are reported as
    // not handled.
    const int button = ButtonOfCommand(id);
    if (button < 0)
        return false;
    ClickButton(button);
    return true;
}

bool TToolBar::Notify(NMHDR& header, LRESULT& result)
{
    // Sent for the arrow of a drop-down button; a click on the button's face arrives through
    // CommandNotify instead.
    if (header.code != TBN_DROPDOWN)
        return false;
    const int button = ButtonOfCommand(reinterpret_cast<NMTOOLBARW&>(header).iItem);
    if (button < 0)
        return false;
    ClickButton(button);
    result = TBDDRET_DEFAULT;
    return true;
}

void TToolBar::SetButtonHint(int index, std::string hint)
{
    Button& button = buttons_.at(index);
    button.hint = std::move(hint);
    // The tool bar's own tip control holds one tool per button, keyed by its command.
    if (HWND tips = reinterpret_cast<HWND>(SendMessageW(Handle(), TB_GETTOOLTIPS, 0, 0))) {
        std::wstring text = ToWide(button.hint);
        TTTOOLINFOW tool{};
        tool.cbSize = sizeof tool;
        // The window and the id together identify the tool, so both must match what the tool bar
        // registered for the button.
        tool.hwnd = Handle();
        tool.uId = static_cast<UINT_PTR>(button.command);
        tool.lpszText = text.data();
        SendMessageW(tips, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
    }
}

void TToolBar::SetButtonName(int index, std::string name)
{
    buttons_.at(index).name = std::move(name);
}

int TToolBar::FindButton(std::string_view name) const
{
    // When several buttons share a name, the first one added is found.
    for (std::size_t i = 0; i < buttons_.size(); ++i)
        if (EqualsIgnoringAsciiCase(buttons_[i].name, name))
            return static_cast<int>(i);
    return -1;
}
