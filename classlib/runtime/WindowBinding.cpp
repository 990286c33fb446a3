#include "runtime/WindowBinding.h"

#include "text/AnsiText.h"
#include "runtime/ExceptionSink.h"

#include <commctrl.h>

#include <cstdio>
#include <stdexcept>

namespace {

HMODULE ModuleOf(const void* code)
{
    HMODULE module = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       static_cast<LPCWSTR>(code), &module);
    return module;
}

// The window property that holds the object; named after the module, so that
// a program never takes a window of a library's copy of the layer for its own.
const wchar_t* ObjectProperty()
{
    static const std::wstring name = [] {
        wchar_t text[64];
        std::swprintf(text, 64, L"Sonvelo.ClassLib.Object.%p",
                      static_cast<void*>(ModuleOf(reinterpret_cast<const void*>(&ModuleOf))));
        return std::wstring(text);
    }();
    return name.c_str();
}

// Registers the class for this module's procedure; a class of that name left
// by an earlier load of the module at another address is replaced.
void RegisterOwnClass(HINSTANCE module, const WindowCreation& creation, WNDPROC procedure)
{
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    if (GetClassInfoExW(module, creation.className.c_str(), &windowClass)) {
        if (windowClass.lpfnWndProc == procedure)
            return;
        UnregisterClassW(creation.className.c_str(), module);
    }
    windowClass = WNDCLASSEXW{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = creation.classStyle;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = module;
    windowClass.hCursor = creation.cursor;
    windowClass.hbrBackground = creation.background;
    windowClass.lpszClassName = creation.className.c_str();
    windowClass.cbWndExtra = sizeof(LONG_PTR); // the bound object, for the procedure
    // Another thread may register it meanwhile.
    if (!RegisterClassExW(&windowClass) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
        throw std::runtime_error("Cannot register window class " + ToAnsi(creation.className));
}

} // namespace

TWindowBinding::~TWindowBinding()
{
    DestroyBoundWindow();
}

TWindowBinding* TWindowBinding::FromWindow(HWND window)
{
    return window ? static_cast<TWindowBinding*>(GetPropW(window, ObjectProperty())) : nullptr;
}

HWND TWindowBinding::CreateBoundWindow(const WindowCreation& creation)
{
    const HINSTANCE module = ModuleOf(reinterpret_cast<const void*>(&Procedure));
    if (creation.ownClass)
        RegisterOwnClass(module, creation, Procedure);
    HWND window = CreateWindowExW(creation.exStyle, creation.className.c_str(), creation.caption.c_str(),
                                  creation.style, creation.x, creation.y, creation.width, creation.height,
                                  creation.parent, reinterpret_cast<HMENU>(creation.id), module,
                                  creation.ownClass ? this : nullptr);
    if (!window)
        throw std::runtime_error("Cannot create a window of class " + ToAnsi(creation.className));
    if (!creation.ownClass) {
        Bind(window);
        SetWindowSubclass(window, SubclassProcedure, 1, reinterpret_cast<DWORD_PTR>(this));
        subclassed_ = true;
    }
    return window;
}

void TWindowBinding::DestroyBoundWindow()
{
    if (HWND window = window_) {
        Unbind();
        DestroyWindow(window);
    }
}

void TWindowBinding::Bind(HWND window)
{
    window_ = window;
    SetPropW(window, ObjectProperty(), this);
    WindowBound(window);
}

void TWindowBinding::Unbind()
{
    if (!window_)
        return;
    if (subclassed_)
        RemoveWindowSubclass(window_, SubclassProcedure, 1);
    else
        SetWindowLongPtrW(window_, kObjectSlot, 0);
    subclassed_ = false;
    RemovePropW(window_, ObjectProperty());
    window_ = nullptr;
    WindowUnbound();
}

LRESULT TWindowBinding::DefaultWindowMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (subclassed_)
        return DefSubclassProc(window_, message, wParam, lParam);
    return DefWindowProcW(window_, message, wParam, lParam);
}

LRESULT TWindowBinding::Deliver(UINT message, WPARAM wParam, LPARAM lParam)
{
    return CatchAtBoundary<LRESULT>(TBoundary::WindowProcedure, 0,
                                    [&] { return WindowMessage(message, wParam, lParam); });
}

LRESULT CALLBACK TWindowBinding::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        if (auto* binding = static_cast<TWindowBinding*>(create->lpCreateParams)) {
            SetWindowLongPtrW(window, kObjectSlot, reinterpret_cast<LONG_PTR>(binding));
            binding->Bind(window);
        }
    }
    // The window's own bytes, not its property: reading them asks the system
    // nothing, and this runs for every message.
    auto* binding = reinterpret_cast<TWindowBinding*>(GetWindowLongPtrW(window, kObjectSlot));
    if (!binding)
        return DefWindowProcW(window, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        binding->Unbind();
        return DefWindowProcW(window, message, wParam, lParam);
    }
    return binding->Deliver(message, wParam, lParam);
}

LRESULT CALLBACK TWindowBinding::SubclassProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                                   UINT_PTR, DWORD_PTR data)
{
    auto* binding = reinterpret_cast<TWindowBinding*>(data);
    if (message == WM_NCDESTROY) {
        binding->Unbind();
        return DefSubclassProc(window, message, wParam, lParam);
    }
    return binding->Deliver(message, wParam, lParam);
}
