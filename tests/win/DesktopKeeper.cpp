// Holds Wine's desktop open for a whole test run. The desktop's process is
// started by the first program that needs it and closes a moment after the
// last one ends; started from a test, it would keep that test's output pipe
// open for as long as other programs use the desktop. Started first, with its
// output elsewhere, this program owns it instead. Creates the file named by
// its argument once the desktop is up, then waits until it is killed.

#include "WinHandles.h"

int wmain(int argc, wchar_t** argv)
{
    if (argc != 2 || !GetDesktopWindow())
        return 1;
    if (!FileHandle(
            CreateFileW(argv[1], GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr)))
        return 1;
    Sleep(INFINITE);
    return 0;
}
