#pragma once

// Windowed controls: one object per window, bound to it for its whole life
// through the layer's window binding (one window procedure, exceptions to the
// installed sink). Notifications that a control sends its parent are handed
// back to the control's object.

#include "Component.h"
#include "WindowBinding.h"

#include <windows.h>

#include <string>
#include <vector>

class TPopupMenu;

// How a child fills its parent: docked to a side, or the space that is left.
enum class TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };

struct CreateParams {
    std::wstring className;
    bool ownClass = false; // registered here with the shared window procedure
    DWORD style = 0;
    DWORD exStyle = 0;
    std::wstring caption;
    int x = 0, y = 0, width = 0, height = 0;
    HWND parent = nullptr;
    UINT_PTR id = 0;
};

class TWinControl : public TComponent, public TWindowBinding {
public:
    TWinControl(TComponent* owner, TWinControl* parent, std::string name);
    ~TWinControl() override;

    HWND Handle() const { return handle_; }
    TWinControl* Parent() const { return parent_; }
    const std::vector<TWinControl*>& Controls() const { return children_; }
    // The object bound to a window of this library, or null.
    static TWinControl* FromWindow(HWND window);

    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    int ClientWidth() const;
    int ClientHeight() const;
    void SetBounds(int left, int top, int width, int height);
    void SetWidth(int width) { SetBounds(Left(), Top(), width, Height()); }
    void SetHeight(int height) { SetBounds(Left(), Top(), Width(), height); }

    bool Visible() const;
    virtual void SetVisible(bool visible);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    bool Enabled() const;
    void SetEnabled(bool enabled);
    std::string Caption() const;
    void SetCaption(const std::string& caption);

    TAlign Align() const { return align_; }
    void SetAlign(TAlign align);
    // Lays out the aligned children again.
    void Realign();

    int HelpContext() const { return helpContext_; }
    void SetHelpContext(int context) { helpContext_ = context; }
    // The control's tip text (set by the language tables).
    const std::string& Hint() const { return hint_; }
    void SetHint(std::string hint) { hint_ = std::move(hint); }
    TPopupMenu* PopupMenu() const { return popupMenu_; }
    void SetPopupMenu(TPopupMenu* menu) { popupMenu_ = menu; }

    // An accelerator character (the letter after '&' in a caption) offered
    // to every control of the form in turn; true when this control took it.
    virtual bool DialogChar(wchar_t /*key*/) { return false; }

protected:
    // Creates the window; derived constructors call it once.
    void CreateHandle(const CreateParams& params);
    virtual LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam);
    // What the window would do without this library.
    LRESULT DefaultHandler(UINT message, WPARAM wParam, LPARAM lParam);

    // A notification this control sent its parent (WM_COMMAND code, WM_NOTIFY).
    virtual bool CommandNotify(WORD /*code*/, WORD /*id*/) { return false; }
    virtual bool Notify(NMHDR& /*header*/, LRESULT& /*result*/) { return false; }
    // A menu command that reached this window.
    virtual bool MenuCommand(UINT /*id*/) { return false; }
    // After the window changed its size.
    virtual void Resized() {}

    // Identifiers for child controls that need one.
    static UINT_PTR NextControlId();

private:
    LRESULT WindowMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void WindowBound(HWND window) override { handle_ = window; }
    void WindowUnbound() override { handle_ = nullptr; }
    LRESULT Dispatch(UINT message, WPARAM wParam, LPARAM lParam);

    HWND handle_ = nullptr;
    TWinControl* parent_;             // not owned
    std::vector<TWinControl*> children_; // not owned: controls whose parent this is
    TAlign align_ = TAlign::alNone;
    int helpContext_ = 0;
    std::string hint_;
    TPopupMenu* popupMenu_ = nullptr; // not owned: a component of the form
};
