#pragma once

// Binds a window to its object for the window's whole life: one window
// procedure for every window of the layer, one catch boundary that hands
// exceptions to the installed sink. Own window classes are registered with the
// module of that procedure, so the layer works inside a library as well as a
// program; windows of system classes are bound by subclassing them.

#include <windows.h>

#include <string>

struct WindowCreation {
    std::wstring className;
    bool ownClass = true; // else a system class, subclassed once created
    UINT classStyle = 0;  // own classes only
    HCURSOR cursor = nullptr;
    HBRUSH background = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    std::wstring caption;
    int x = 0, y = 0, width = 0, height = 0;
    HWND parent = nullptr;
    UINT_PTR id = 0;
};

class TWindowBinding {
public:
    TWindowBinding(const TWindowBinding&) = delete;
    TWindowBinding& operator=(const TWindowBinding&) = delete;

    // The object bound to a window by this module, or null.
    static TWindowBinding* FromWindow(HWND window);
    HWND BoundWindow() const { return window_; }

protected:
    TWindowBinding() = default;
    // Destroys a window still bound (unbound first: it reaches no half-destroyed
    // object).
    virtual ~TWindowBinding();

    // Creates the window bound to this object; throws when Windows refuses it.
    HWND CreateBoundWindow(const WindowCreation& creation);
    void DestroyBoundWindow();
    // True for a window of a system class, bound by subclassing.
    bool BoundToSystemClass() const { return subclassed_; }

    // Every message of the bound window but WM_NCDESTROY.
    virtual LRESULT WindowMessage(UINT message, WPARAM wParam, LPARAM lParam) = 0;
    // What the window does without this object.
    LRESULT DefaultWindowMessage(UINT message, WPARAM wParam, LPARAM lParam);
    // The window is bound (from its first message on) or gone.
    virtual void WindowBound(HWND /*window*/) {}
    virtual void WindowUnbound() {}

private:
    __attribute__((force_align_arg_pointer)) static LRESULT CALLBACK Procedure(HWND window, UINT message,
                                                                               WPARAM wParam, LPARAM lParam);
    __attribute__((force_align_arg_pointer)) static LRESULT CALLBACK
    SubclassProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id, DWORD_PTR data);
    LRESULT Deliver(UINT message, WPARAM wParam, LPARAM lParam);
    void Bind(HWND window);
    void Unbind();

    // Where a window of an own class keeps its object (also in its property).
    static constexpr int kObjectSlot = 0;

    HWND window_ = nullptr;
    bool subclassed_ = false;
};
