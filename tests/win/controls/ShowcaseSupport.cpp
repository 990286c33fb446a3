/*
 * Reads the look and the display time from the command line, then shows the form and runs the
 * message loop until it ends.
 */
#include "win/controls/ShowcaseSupport.h"

#include "windowing/Application.h"
#include "windowing/Form.h"

#include <windows.h>

#include <shellapi.h>

#include <cwchar>
#include <string>

namespace {

void CALLBACK TimeUp(HWND, UINT, UINT_PTR, DWORD)
{
    Application().Terminate();
}

} // namespace

ShowcaseOptions ReadShowcaseOptions(bool themedByDefault)
{
    ShowcaseOptions options;
    options.themed = themedByDefault;
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (arguments == nullptr)
        return options;
    if (count > 1) {
        const std::wstring look = arguments[1];
        if (look == L"themed")
            options.themed = true;
        else if (look == L"classic")
            options.themed = false;
    }
    // Text that does not start with a number gives 0, which means no time limit.
    if (count > 2)
        options.seconds = static_cast<int>(std::wcstol(arguments[2], nullptr, 10));
    LocalFree(arguments);
    return options;
}

int RunShowcase(TForm& form, int seconds)
{
    ShowWindow(form.Handle(), SW_SHOWNORMAL);
    // With no window the timer belongs to this thread, and TimeUp is called as the message loop
    // dispatches; 2 seconds become 2000 ms.
    if (seconds > 0)
        SetTimer(nullptr, 0, static_cast<UINT>(seconds) * 1000, &TimeUp);
    return Application().Run();
}
