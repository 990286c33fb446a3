// A library that links the crash reporter (stand-ins/DelegationLibrary.cpp) inside programs that
// link it too (stand-ins/DelegationHost.cpp): a host whose reporter data is of the library's
// version or newer reports the library's throws, faults and notified exceptions, once, and knows
// their raise and the library's thread; a host with older data or none leaves the library to
// report by itself. The library switched off reports nothing, by itself or through its host, but
// still notes its raises and hands them to a host it reports through; a host that takes them while
// it is switched off in the thread keeps nothing of their raise. Its watchdog, asked for by
// its own options, starts unless it hands its work to the host and its options say the main
// module's options hold.
#include "win/support/Process.h"
#include "win/support/TestFiles.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cwchar>
#include <string>

namespace {

struct THostCase {
    const wchar_t* program;
    bool delegates; // the library hands its work to the host
};

const THostCase kHosts[] = {
    {L"DelegationHost.exe", true},       // the same data version
    {L"DelegationHostNewer.exe", true},  // a newer one
    {L"DelegationHostOlder.exe", false}, // an older one
    {L"DelegationHostBare.exe", false},  // no data
};

// The host's lines: each fault reported once, by the host or by the library; nothing while the
// library is switched off, though its raises are noted and reach a host it reports through.
std::string Expected(bool delegates)
{
    const std::string once = delegates ? "host=1 library=0" : "host=0 library=1";
    const std::string reports = once + (delegates ? " last=1" : " last=0");
    return "thread: " + reports + " registered=" + (delegates ? "1" : "0") + " gone=1\n" +
           "call: " + reports + "\n" + "fault: " + reports + "\n" + "notify: " + once + "\n" +
           "switched off: host=0 library=0 noted=2 handed=" + (delegates ? "2" : "0") + "\n" +
           "host's thread switched off: left=0\n" +
           "watchdog: own options=1 main module's=" + (delegates ? "0" : "1") + "\n";
}

} // namespace

TEST(Delegation, TheLibraryReportsThroughAHostWhoseDataIsNotOlder)
{
    wchar_t temp[MAX_PATH] = {};
    ASSERT_NE(GetTempPathW(MAX_PATH, temp), 0u);
    for (const THostCase& host : kHosts) {
        SCOPED_TRACE(testing::Message() << std::string(host.program, host.program + wcslen(host.program)));
        const std::wstring result = std::wstring(temp) + L"delegation-" +
                                    std::to_wstring(GetCurrentProcessId()) + L"-" + host.program + L".txt";
        DeleteFileW(result.c_str());
        ChildProcess child(L"\"" + ModuleFolder() + host.program + L"\" \"" + result + L"\"");
        ASSERT_TRUE(child.Started());
        EXPECT_EQ(child.Wait(60000), 0u);
        EXPECT_EQ(ReadWholeFile(result), Expected(host.delegates));
        DeleteFileW(result.c_str());
    }
}
