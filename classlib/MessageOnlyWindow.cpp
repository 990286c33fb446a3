#include "MessageOnlyWindow.h"

namespace {

HINSTANCE ModuleOf(WNDPROC procedure)
{
    HMODULE module = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(procedure), &module);
    return module;
}

} // namespace

void MessageOnlyWindowTraits::Close(HWND window)
{
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    DestroyWindow(window);
}

MessageOnlyWindow CreateMessageOnlyWindow(const wchar_t* className, WNDPROC procedure, void* owner)
{
    const HINSTANCE module = ModuleOf(procedure);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    if (!GetClassInfoExW(module, className, &windowClass)) {
        windowClass.lpfnWndProc = procedure;
        windowClass.hInstance = module;
        windowClass.lpszClassName = className;
        // Another thread may have registered it meanwhile; creating the
        // window tells whether the class is there.
        RegisterClassExW(&windowClass);
    }
    MessageOnlyWindow window(
        CreateWindowExW(0, className, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, module, nullptr));
    if (window)
        SetWindowLongPtrW(window.Get(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(owner));
    return window;
}
