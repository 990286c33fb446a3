#include "win/support/Process.h"
#include "win/support/TestFiles.h"

#include <gtest/gtest.h>

namespace {

TEST(MonitorProgram, OpensItsMainWindowAndExitsCleanlyOnClose)
{
    ChildProcess monitor(L"\"" + ModuleFolder() + L"Monitor.exe\"");
    ASSERT_TRUE(monitor.Started());
    // A hang guard, not a goal: an emulated guest under load can take over half a minute.
    HWND window = WaitForTopLevelWindow(monitor.Id(), L"TMonitorMainForm", 120000);
    ASSERT_NE(window, nullptr) << "no main window";
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(monitor.Wait(30000), 0u);
}

TEST(ControlLibrary, ExportsTheFourServerEntryPoints)
{
    HMODULE library = LoadLibraryW((ModuleFolder() + L"SonveloXControl1.dll").c_str());
    ASSERT_NE(library, nullptr);
    for (const char* name :
         {"DllCanUnloadNow", "DllGetClassObject", "DllRegisterServer", "DllUnregisterServer"})
        EXPECT_NE(GetProcAddress(library, name), nullptr) << name;
    FreeLibrary(library);
}

} // namespace
