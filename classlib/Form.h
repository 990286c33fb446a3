#pragma once

// Forms: top-level windows, shown normally or modally with a nested message
// loop that ends when the modal result is set.

#include "WinControl.h"

#include <memory>

class TButton;
class THintWindow;
class TMainMenu;

enum TModalResult : int { mrNone = 0, mrOk = 1, mrCancel = 2 };

enum class TPosition { poDesigned, poScreenCenter, poOwnerFormCenter };

struct FormParams {
    std::wstring className;   // the window class, named after the form's class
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

    // A form that is not shown yet opens maximised when it is first shown.
    void SetStartMaximised(bool maximised) { startMaximised_ = maximised; }
    void SetVisible(bool visible) override;

    void SetMenu(TMainMenu* menu);
    TMainMenu* Menu() const { return menu_; }

    // Enter presses the default button, Escape the cancel button.
    void SetDefaultButton(TButton* button) { defaultButton_ = button; }
    void SetCancelButton(TButton* button) { cancelButton_ = button; }

    // The form's hint window: shows a text at a screen point until cancelled.
    void ActivateHint(const std::string& text, POINT at);
    void CancelHint();
    // The hint window, or null before the first hint.
    const THintWindow* HintWindow() const { return hintWindow_.get(); }

    // Keyboard messages before they are dispatched: menu shortcuts and
    // dialog keys. True when handled.
    virtual bool PreTranslateMessage(MSG& message);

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
    bool placed_ = false;
    bool startMaximised_ = false;
    int modalResult_ = mrNone;
    TMainMenu* menu_ = nullptr;       // not owned: a component of this form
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
