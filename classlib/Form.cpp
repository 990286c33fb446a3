#include "Form.h"

#include "AnsiText.h"
#include "Application.h"
#include "Button.h"
#include "HintWindow.h"
#include "Menus.h"

namespace {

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
    if (placed_)
        return;
    placed_ = true;
    RECT area{};
    HWND owner = GetWindow(Handle(), GW_OWNER);
    if (position_ == TPosition::poOwnerFormCenter && owner && IsWindowVisible(owner))
        GetWindowRect(owner, &area);
    else if (position_ != TPosition::poDesigned)
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    else
        return;
    const int w = Width();
    const int h = Height();
    SetWindowPos(Handle(), nullptr, area.left + (area.right - area.left - w) / 2,
                 area.top + (area.bottom - area.top - h) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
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
    if (message.message == WM_KEYDOWN && (message.wParam == VK_ESCAPE || message.wParam == VK_RETURN)) {
        TButton* button = message.wParam == VK_ESCAPE ? cancelButton_ : defaultButton_;
        if (button && button->Enabled() && IsWindowEnabled(Handle())) {
            button->Click();
            return true;
        }
    }
    return IsDialogMessageW(Handle(), &message) != FALSE;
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
            PlaceForShow();
            FormShow();
        }
        break;
    case WM_COMMAND:
        // Escape in a dialog-style loop: the cancel button, or closing.
        if (LOWORD(wParam) == IDCANCEL && lParam == 0) {
            if (cancelButton_)
                cancelButton_->Click();
            else
                Close();
            return 0;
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
            if (TMenuItem* item = menu_->ItemOfSubmenu(reinterpret_cast<HMENU>(wParam)); item && item->OnPopup)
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

FormParams DialogParams(std::wstring className, std::string caption, int width, int height, TPosition position)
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
