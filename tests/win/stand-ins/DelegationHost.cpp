// A program that links the crash reporter and hosts a library that links it too
// (stand-ins/DelegationLibrary.cpp), built with reporter data of its own, with a newer or an
// older data version only, or with none. It runs the library's three faults and writes one line
// for each to the file named by its argument: the reports its own reporter made and the
// library's, whether its last noted exception is the library's, and for the thread whether its
// own registry held the thread, received from the library and started by the main thread, and
// let it go when it ended. Then a line for the library's notified exception; one for the
// reports of the library's call, fault and notified exception while the library's reporter is
// switched off, with how many of the raises the library still noted and how many became this
// program's last exception; one for how many of the library's throw and fault left their raise in
// this program's state of the thread while this program's reporter is switched off in it; and one
// for whether the library's watchdog starts when its options switch it on without and with
// boUseMainModuleOptions.
// Exit code 2: the library could not be used.
#include "crashreport/CrashReporter.h"
#include "dispatch/Dispatcher.h"
#include "crashreport/ReporterTestHook.h"
#include "capture/ThreadExceptionState.h"
#include "support/WinHandles.h"

#include <windows.h>

#include <atomic>
#include <fstream>
#include <string>

using namespace crashreport;

namespace {

DWORD gMainThread = 0;
std::atomic<int> gReports{0};
std::atomic<bool> gThreadRegistered{false};

bool Registered(DWORD threadId, bool fromLibrary)
{
    for (const TThreadInfo& entry : RegisteredThreads()) {
        if (entry.threadId == threadId)
            return !fromLibrary || (entry.foreignCopy && entry.starterThreadId == gMainThread);
    }
    return false;
}

bool CountReport(const TDispatchParams&, const TNotifyParams& notify)
{
    ++gReports;
    if (notify.threadId != gMainThread && Registered(notify.threadId, true))
        gThreadRegistered = true;
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    gMainThread = GetCurrentThreadId();
    StartCrashReporter(GetModuleHandleW(nullptr), nullptr);
    SetReportStep(&CountReport);
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path);
    folder.erase(folder.find_last_of(L"\\/") + 1);
    const LibraryHandle library(LoadLibraryW((folder + L"DelegationLibrary.dll").c_str()));
    if (!library)
        return 2;
    auto find = [&library](const char* name) {
        return reinterpret_cast<void*>(GetProcAddress(library.Get(), name));
    };
    auto reports = reinterpret_cast<int (*)()>(find("DelegationLibraryReports"));
    auto lastAddress = reinterpret_cast<const void* (*)()>(find("DelegationLibraryLastAddress"));
    auto throwInThread = reinterpret_cast<DWORD (*)()>(find("DelegationThrowInThread"));
    auto throwHere = reinterpret_cast<void (*)()>(find("DelegationThrowHere"));
    auto faultHere = reinterpret_cast<void (*)()>(find("DelegationFaultHere"));
    auto notifyHere = reinterpret_cast<void (*)()>(find("DelegationNotifyHere"));
    auto switchLibrary = reinterpret_cast<void (*)(int)>(find("DelegationSwitch"));
    auto watchdogStarts = reinterpret_cast<int (*)(int)>(find("DelegationWatchdogStarts"));
    if (!reports || !lastAddress || !throwInThread || !throwHere || !faultHere || !notifyHere ||
        !switchLibrary || !watchdogStarts)
        return 2;

    std::ofstream out(argv[1], std::ios::binary);
    // One fault of the library: the reports each reporter made of it, and whether this
    // program's last exception is the library's.
    auto run = [&](const char* name, auto fault) {
        const int hostBefore = gReports.load();
        const int libraryBefore = reports();
        const std::string extra = fault();
        out << name << ": host=" << gReports.load() - hostBefore << " library=" << reports() - libraryBefore
            << " last=" << (GetLastExceptionAddress() == lastAddress() ? 1 : 0) << extra << "\n";
    };
    run("thread", [&] {
        const DWORD thread = throwInThread();
        return " registered=" + std::to_string(gThreadRegistered ? 1 : 0) +
               " gone=" + std::to_string(thread && !Registered(thread, false) ? 1 : 0);
    });
    run("call", [&] {
        throwHere();
        return std::string();
    });
    run("fault", [&] {
        faultHere();
        return std::string();
    });
    // The reports each reporter made while the calls ran.
    auto counted = [&](const char* name, auto calls) {
        const int hostBefore = gReports.load();
        const int libraryBefore = reports();
        const std::string extra = calls();
        out << name << ": host=" << gReports.load() - hostBefore << " library=" << reports() - libraryBefore
            << extra << "\n";
    };
    counted("notify", [&] {
        notifyHere();
        return std::string();
    });
    switchLibrary(0);
    counted("switched off", [&] {
        int noted = 0, handed = 0;
        for (void (*raise)() : {throwHere, faultHere}) {
            const void* libraryBefore = lastAddress();
            const void* hostBefore = GetLastExceptionAddress();
            raise();
            noted += lastAddress() != libraryBefore ? 1 : 0;
            handed +=
                GetLastExceptionAddress() != hostBefore && GetLastExceptionAddress() == lastAddress() ? 1 : 0;
        }
        notifyHere();
        return " noted=" + std::to_string(noted) + " handed=" + std::to_string(handed);
    });
    switchLibrary(1);
    // This thread switched off in the host: the library's throw and fault reach the host's
    // manager, which keeps nothing of their raise in the thread.
    SetQuenzelLogInThread(gMainThread, false);
    int left = 0;
    for (void (*raise)() : {throwHere, faultHere}) {
        raise();
        const TThreadExceptionState& thread = CurrentExceptionState();
        left +=
            thread.raiseStackPointer || thread.context.ContextFlags || thread.record.ExceptionCode ? 1 : 0;
    }
    SetQuenzelLogInThread(gMainThread, true);
    out << "host's thread switched off: left=" << left << "\n";
    out << "watchdog: own options=" << watchdogStarts(0) << " main module's=" << watchdogStarts(1) << "\n";
    return out ? 0 : 2;
}
