#include "windowing/Form.h"

#include "text/AnsiText.h"
#include "windowing/Application.h"
#include "windowing/Button.h"
#include "windowing/FormPlacement.h"
#include "windowing/HintWindow.h"
#include "windowing/Menus.h"
#include "graphics/WinGeometry.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace {

// The controls under `parent`, windowed and windowless, in the order they
// were placed, depth first.
void CollectControls(const TWinControl& parent, std::vector<TControl*>& controls)
{
    for (TControl* child : parent.Controls()) {
        controls.push_back(child);
        if (auto* windowed = dynamic_cast<TWinControl*>(child))
            CollectControls(*windowed, controls);
    }
}

// The windowed controls under `parent` in tab order, each followed by its own, depth first.
void CollectTabOrder(const TWinControl& parent, std::vector<TControl*>& controls)
{
    for (TWinControl* child : parent.TabList()) {
        controls.push_back(child);
        CollectTabOrder(*child, controls);
    }
}

// Shown and enabled, with every parent up to the form.
bool Reachable(const TControl& control)
{
    for (const TControl* c = &control; c; c = c->Parent()) {
        if (auto* windowed = dynamic_cast<const TWinControl*>(c)) {
            if (!windowed->Handle() || !IsWindowVisible(windowed->Handle()) ||
                !IsWindowEnabled(windowed->Handle()))
                return false;
        } else if (!c->Visible() || !c->Enabled()) {
            return false;
        }
    }
    return true;
}

// The control of the form that holds the focus (or a window inside it).
TWinControl* FocusedControl(HWND form)
{
    for (HWND window = GetFocus(); window && window != form; window = GetParent(window))
        if (TWinControl* control = TWinControl::FromWindow(window))
            return control;
    return nullptr;
}

HWND OwnerWindow(TComponent* owner)
{
    for (; owner; owner = owner->Owner())
        if (auto* control = dynamic_cast<TWinControl*>(owner))
            return GetAncestor(control->Handle(), GA_ROOT);
    return nullptr;
}

} // namespace

TForm::TForm(TComponent* owner, std::string name, const FormParams& params)
    : TWinControl(owner, nullptr, std::move(name)), position_(params.position)
{
    CreateParams create;
    create.className = params.className;
    create.ownClass = true;
    create.style = params.style & ~WS_VISIBLE;
    create.exStyle = params.exStyle;
    create.caption = ToWide(params.caption);
    create.x = CW_USEDEFAULT;
    create.y = CW_USEDEFAULT;
    create.width = params.width;
    create.height = params.height;
    create.parent = OwnerWindow(owner);
    CreateHandle(create);
    SendMessageW(Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    if (!Application().MainForm())
        Application().SetMainForm(this);
}

TForm::~TForm()
{
    // The menu belongs to its component, not to the window that shows it.
    if (Handle())
        ::SetMenu(Handle(), nullptr);
    if (Application().MainForm() == this)
        Application().SetMainForm(nullptr);
}

TForm* TForm::FromWindow(HWND window)
{
    return dynamic_cast<TForm*>(TWinControl::FromWindow(window));
}

void TForm::PlaceForShow()
{
    // Every time: the owner may have moved, or the screens changed, since the last show.
    if (position_ == TPosition::poDesigned)
        return;
    const HWND owner = GetWindow(Handle(), GW_OWNER);
    // The work area of the screen the owner is on (or the form, without one).
    MONITORINFO screen{};
    screen.cbSize = sizeof screen;
    if (!GetMonitorInfoW(MonitorFromWindow(owner ? owner : Handle(), MONITOR_DEFAULTTOPRIMARY), &screen))
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &screen.rcWork, 0);
    std::optional<TRect> over;
    RECT ownerRect{};
    // A minimised owner is parked off the screen: the form goes to the work area's centre.
    if (position_ == TPosition::poOwnerFormCenter && owner && IsWindowVisible(owner) && !IsIconic(owner) &&
        GetWindowRect(owner, &ownerRect))
        over = ToTRect(ownerRect);
    const TPoint place = FormPlaceInside(over, ToTRect(screen.rcWork), Width(), Height());
    SetWindowPos(Handle(), nullptr, place.X, place.Y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

int TForm::ShowModal()
{
    if (modal_ || Visible())
        throw std::runtime_error("Cannot make a visible window modal");
    HWND owner = GetWindow(Handle(), GW_OWNER);
    const bool ownerWasEnabled = owner && IsWindowEnabled(owner);
    modalResult_ = mrNone;
    modal_ = true;
    PlaceForShow();
    FormShow();
    ShowWindow(Handle(), SW_SHOW);
    SetForegroundWindow(Handle());
    if (ownerWasEnabled)
        EnableWindow(owner, FALSE);
    while (modalResult_ == mrNone && Application().HandleMessage()) {
    }
    // The owner is enabled again before this form hides, so that it gets the activation.
    if (ownerWasEnabled)
        EnableWindow(owner, TRUE);
    ShowWindow(Handle(), SW_HIDE);
    modal_ = false;
    return modalResult_;
}

void TForm::SetModalResult(int result)
{
    modalResult_ = result;
    if (modal_ && result != mrNone) {
        FormClose();
        PostMessageW(Handle(), WM_NULL, 0, 0); // wakes the modal loop
    }
}

void TForm::Close()
{
    if (!CloseQuery())
        return;
    if (modal_) {
        SetModalResult(mrCancel);
        return;
    }
    FormClose();
    if (Application().MainForm() == this)
        Application().Terminate();
    Hide();
}

void TForm::SetVisible(bool visible)
{
    if (visible && startMaximised_ && !Visible()) {
        startMaximised_ = false;
        ShowWindow(Handle(), SW_SHOWMAXIMIZED);
        return;
    }
    TWinControl::SetVisible(visible);
}

void TForm::SetMenu(TMainMenu* menu)
{
    menu_ = menu;
    ::SetMenu(Handle(), menu ? menu->Handle() : nullptr);
}

bool TForm::PreTranslateMessage(MSG& message)
{
    if (menu_ && (message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN))
        if (menu_->HandleShortCut(static_cast<WORD>(message.wParam)))
            return true;
    if (message.message != WM_KEYDOWN && message.message != WM_CHAR && message.message != WM_SYSCHAR)
        return false;
    if (!IsWindowEnabled(Handle()))
        return false;
    // What the control that has the key asks for.
    const LRESULT wants =
        message.hwnd && message.hwnd != Handle()
            ? SendMessageW(message.hwnd, WM_GETDLGCODE, message.wParam, reinterpret_cast<LPARAM>(&message))
            : 0;
    if ((wants & (DLGC_WANTALLKEYS | DLGC_WANTMESSAGE)) && message.message != WM_SYSCHAR)
        return false;
    switch (message.message) {
    case WM_KEYDOWN: {
        const WORD key = static_cast<WORD>(message.wParam);
        if (key == VK_TAB && (wants & DLGC_WANTTAB))
            return false;
        if ((key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN) &&
            (wants & DLGC_WANTARROWS))
            return false;
        return DialogKey(key, GetKeyState(VK_SHIFT) < 0);
    }
    case WM_CHAR:
        if (wants & DLGC_WANTCHARS)
            return false;
        return OfferDialogChar(static_cast<wchar_t>(message.wParam));
    default: // WM_SYSCHAR: Alt+character is always an accelerator
        return OfferDialogChar(static_cast<wchar_t>(message.wParam));
    }
}

bool TForm::DialogKey(WORD key, bool shift)
{
    switch (key) {
    case VK_TAB:
        SelectNext(!shift);
        return true;
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
        SelectNext(key == VK_RIGHT || key == VK_DOWN, false);
        return true;
    case VK_RETURN: {
        TButton* button = dynamic_cast<TButton*>(FocusedControl(Handle()));
        if (!button)
            button = defaultButton_;
        if (!button || !Reachable(*button))
            return false;
        button->Click();
        return true;
    }
    case VK_ESCAPE:
        if (cancelButton_) {
            if (!Reachable(*cancelButton_))
                return false;
            cancelButton_->Click();
            return true;
        }
        if (!modal_)
            return false;
        Close();
        return true;
    default:
        return false;
    }
}

bool TForm::OfferDialogChar(wchar_t key)
{
    std::vector<TControl*> controls;
    CollectControls(*this, controls);
    for (TControl* control : controls)
        if (Reachable(*control) && control->DialogChar(key))
            return true;
    return false;
}

void TForm::SelectNext(bool forward, bool tabStopsOnly)
{
    TWinControl* current = FocusedControl(Handle());
    std::vector<TControl*> controls;
    if (!tabStopsOnly && current && current->Parent()) {
        const auto& siblings = current->Parent()->TabList(); // arrows stay among the siblings
        controls.assign(siblings.begin(), siblings.end());
    } else {
        CollectTabOrder(*this, controls);
    }
    if (!forward)
        std::reverse(controls.begin(), controls.end());
    auto start = std::find(controls.begin(), controls.end(), current);
    start = start == controls.end() ? controls.begin() : start + 1;
    for (std::size_t n = 0; n < controls.size(); ++n) {
        auto it =
            controls.begin() + static_cast<std::ptrdiff_t>((start - controls.begin() + n) % controls.size());
        auto* candidate = dynamic_cast<TWinControl*>(*it);
        if (!candidate || candidate == current || !Reachable(*candidate))
            continue;
        const LONG_PTR style = GetWindowLongPtrW(candidate->Handle(), GWL_STYLE);
        if (tabStopsOnly && !(style & WS_TABSTOP))
            continue;
        if (!tabStopsOnly && !(style & WS_TABSTOP) && !candidate->Controls().empty())
            continue;
        SetFocus(candidate->Handle());
        const LRESULT code = SendMessageW(candidate->Handle(), WM_GETDLGCODE, 0, 0);
        if (tabStopsOnly && (code & DLGC_HASSETSEL))
            SendMessageW(candidate->Handle(), EM_SETSEL, 0, -1);
        // An arrow onto a radio button checks it.
        if (!tabStopsOnly && (code & DLGC_RADIOBUTTON))
            SendMessageW(candidate->Handle(), BM_CLICK, 0, 0);
        return;
    }
}

LRESULT TForm::WndProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CLOSE:
        Close();
        return 0;
    case WM_ACTIVATE:
        if (LOWORD(wParam) != WA_INACTIVE)
            FormActivate();
        break;
    case WM_SHOWWINDOW:
        if (wParam && !modal_) {
            // Shown by the program; not shown again with its owner, where the user left it.
            if (lParam == 0)
                PlaceForShow();
            FormShow();
        }
        break;
    case WM_HELP: {
        // The context of the control asked about, or of the nearest parent that has one.
        const auto* info = reinterpret_cast<const HELPINFO*>(lParam);
        int context = 0;
        for (TWinControl* control = TWinControl::FromWindow(static_cast<HWND>(info->hItemHandle));
             control && context == 0; control = control->Parent())
            context = control->HelpContext();
        if (context == 0)
            context = HelpContext();
        if (context != 0)
            Application().HelpCommand(Handle(), HELP_CONTEXT, static_cast<ULONG_PTR>(context));
        return TRUE;
    }
    case WM_INITMENUPOPUP:
        if (menu_)
            if (TMenuItem* item = menu_->ItemOfSubmenu(reinterpret_cast<HMENU>(wParam));
                item && item->OnPopup)
                item->OnPopup();
        break;
    case DM_GETDEFID:
        if (defaultButton_)
            return MAKELRESULT(GetDlgCtrlID(defaultButton_->Handle()), DC_HASDEFID);
        break;
    default:
        break;
    }
    return TWinControl::WndProc(message, wParam, lParam);
}

void TForm::ActivateHint(const std::string& text, POINT at)
{
    if (!hintWindow_)
        hintWindow_ = std::make_unique<THintWindow>(Handle());
    hintWindow_->ActivateHint(text, at);
}

void TForm::CancelHint()
{
    if (hintWindow_)
        hintWindow_->CancelHint();
}

bool TForm::MenuCommand(UINT id)
{
    return menu_ && menu_->Command(id);
}

FormParams DialogParams(std::wstring className, std::string caption, int width, int height,
                        TPosition position)
{
    FormParams params;
    params.className = std::move(className);
    params.caption = std::move(caption);
    params.width = width;
    params.height = height;
    params.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    params.exStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTEXTHELP;
    params.position = position;
    return params;
}
