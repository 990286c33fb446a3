// Holds Wine's desktop open for a whole test run. The desktop's process is
// started by the first program that needs it and closes a moment after the
// last one ends; started from a test, it would keep that test's output pipe
// open for as long as other programs use the desktop. Started first, with its
// output elsewhere, this program owns it instead. Creates the file named by
// its argument once a window can be made on the desktop, then waits until it
// is killed.
//
// A program that makes its first window while the desktop's process is still
// setting up its display gets no display driver and no window at all, for as
// long as it runs. So the keeper makes a window before it reports ready, and
// ends with status 3 when it cannot (or finds no desktop window yet): its
// starter tries again, with a new process, until one can.

#include "support/WinHandles.h"

int wmain(int argc, wchar_t** argv)
{
    if (argc != 2)
        return 1;
    if (!GetDesktopWindow())
        return 3;
    const HWND probe = CreateWindowExW(0, L"STATIC", L"desktop keeper", WS_POPUP, 0, 0, 1, 1, nullptr,
                                       nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!probe)
        return 3;
    DestroyWindow(probe);
    if (!FileHandle(
            CreateFileW(argv[1], GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr)))
        return 1;
    Sleep(INFINITE);
    return 0;
}
