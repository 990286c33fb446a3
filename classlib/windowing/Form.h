#pragma once

// Forms: top-level windows, shown normally or modally with a nested message
// loop that ends when the modal result is set.

#include "windowing/WinControl.h"

#include <memory>

class TButton;
class THintWindow;
class TMainMenu;

enum TModalResult : int { mrNone = 0, mrOk = 1, mrCancel = 2 };

enum class TPosition { poDesigned, poScreenCenter, poOwnerFormCenter };

struct FormParams {
    std::wstring className; // the window class, named after the form's class
    std::string caption;
    int width = 400;
    int height = 300;
    DWORD style = WS_OVERLAPPEDWINDOW;
    DWORD exStyle = 0;
    TPosition position = TPosition::poDesigned;
};

// A dialog: fixed size, caption with system menu and help button.
FormParams DialogParams(std::wstring className, std::string caption, int width, int height,
                        TPosition position = TPosition::poOwnerFormCenter);

class TForm : public TWinControl {
public:
    // `owner` is also the owning window for a form that has an owner form.
    TForm(TComponent* owner, std::string name, const FormParams& params);
    ~TForm() override;

    static TForm* FromWindow(HWND window);

    // Shows the form modally and returns its modal result. Other code runs
    // inside (timers, sockets); the caller continues once the form is hidden.
    int ShowModal();
    bool Modal() const { return modal_; }
    int ModalResult() const { return modalResult_; }
    void SetModalResult(int result);

    // Asks the form to close: a modal form ends with mrCancel unless a result
    // is set, the main form ends the application, any other form hides.
    void Close();

    // How the form places itself each time it is shown.
    TPosition Position() const { return position_; }
    void SetPosition(TPosition position) { position_ = position; }

    // A form that is not shown yet opens maximised when it is first shown.
    void SetStartMaximised(bool maximised) { startMaximised_ = maximised; }
    void SetVisible(bool visible) override;

    void SetMenu(TMainMenu* menu);
    TMainMenu* Menu() const { return menu_; }

    // Enter presses the default button, Escape the cancel button.
    void SetDefaultButton(TButton* button) { defaultButton_ = button; }
    void SetCancelButton(TButton* button) { cancelButton_ = button; }
    TButton* CancelButton() const { return cancelButton_; }

    // The form's hint window: shows a text at a screen point until cancelled.
    void ActivateHint(const std::string& text, POINT at);
    void CancelHint();
    // The hint window, or null before the first hint.
    const THintWindow* HintWindow() const { return hintWindow_.get(); }

    // The keyboard path: keyboard messages of the thread's loop before they
    // are dispatched. Menu shortcuts first; keys the focused control does not
    // ask for (WM_GETDLGCODE) go to DialogKey; characters it does not take,
    // and every Alt+character, are offered as accelerators to each control of
    // the form (DialogChar). True when handled.
    virtual bool PreTranslateMessage(MSG& message);
    // Tab and Shift+Tab move the focus in tab order, arrows among the controls
    // of the focused one's parent; Enter presses the focused push button or
    // else the default button; Escape the cancel button, or closes a modal
    // form that has none. True when handled.
    virtual bool DialogKey(WORD key, bool shift);
    // Offers an accelerator character to the visible, enabled controls of the
    // form in turn; true when one took it.
    bool OfferDialogChar(wchar_t key);
    // Moves the focus to the next (or previous) control that takes it.
    void SelectNext(bool forward, bool tabStopsOnly = true);

protected:
    // Events of the form; the defaults do nothing.
    virtual void FormShow() {}
    virtual void FormClose() {}
    virtual void FormActivate() {}
    virtual bool CloseQuery() { return true; }

    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool MenuCommand(UINT id) override;

private:
    void PlaceForShow();

    TPosition position_;
    bool modal_ = false;
    bool startMaximised_ = false;
    int modalResult_ = mrNone;
    TMainMenu* menu_ = nullptr;        // not owned: a component of this form
    TButton* defaultButton_ = nullptr; // not owned
    TButton* cancelButton_ = nullptr;  // not owned
    std::unique_ptr<THintWindow> hintWindow_;
};

// Creates a control owned by the form and placed on it.
template <class T, class... Args>
T& AddControl(TForm& form, Args&&... args)
{
    return TComponent::Create<T>(form, &form, std::forward<Args>(args)...);
}
