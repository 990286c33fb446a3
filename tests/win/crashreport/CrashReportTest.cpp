// The crash reporter: its import patches and splices on the test program,
// and the control library's test build (bin/faults) with its fault switches:
// each exception reaches the reporter's dispatcher once, in its thread, with
// its raise-time state.
#include "win/support/AudioTestSupport.h"
#include "capture/CodeSplice.h"
#include "win/support/ControlTestSupport.h"
#include "win/crashreport/DeeperStack.h"
#include "win/crashreport/FaultBuildFixture.h"
#include "capture/ImportPatch.h"
#include "capture/MethodHooks.h"
#include "capture/ProcessMemory.h"
#include "system/ProcessServices.h"
#include "support/Exceptions.h"
#include "delivery/Qzsockets.h"
#include "base/ReporterApiEvents.h"
#include "win/support/TestFiles.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <tlhelp32.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>
#include <filesystem>
#include <fstream>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

using namespace crashreport;

namespace {

// ---- Mechanisms on the test program itself --------------------------------

DWORD WINAPI FixedTickCount()
{
    return 42;
}

// A call through the program's import slot as it is now: the optimiser may keep a slot it has
// read in a register across calls within one procedure.
__attribute__((noipa)) DWORD TickCountThroughTheSlot()
{
    return GetTickCount();
}

TEST(CrashReportImports, TheProgramsOwnSlotsArePatchedAndPutBack)
{
    HMODULE program = GetModuleHandleW(nullptr);
    ASSERT_FALSE(ImportSlots(program, "kernel32.dll").empty());
    {
        TImportPatches patches;
        void* real = nullptr;
        ASSERT_TRUE(patches.TryHook(program, "kernel32.dll", "GetTickCount",
                                    reinterpret_cast<const void*>(&FixedTickCount), &real));
        EXPECT_EQ(real,
                  reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "GetTickCount")));
        EXPECT_EQ(TickCountThroughTheSlot(), 42u);
        // A library the program does not import: nothing, and no error.
        EXPECT_EQ(patches.Patch(program, "nosuch.dll", real, reinterpret_cast<const void*>(&FixedTickCount)),
                  0);
    }
    EXPECT_NE(TickCountThroughTheSlot(), 42u) << "the slot is put back";
}

// The raising form: the real routine's address, else the error that names what is missing.
TEST(CrashReportImports, TheRaisingFormNamesTheMissingRoutineOrSlot)
{
    HMODULE program = GetModuleHandleW(nullptr);
    TImportPatches patches;
    void* real =
        patches.Hook(program, "kernel32.dll", "GetTickCount", reinterpret_cast<const void*>(&FixedTickCount));
    EXPECT_EQ(real,
              reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "GetTickCount")));
    EXPECT_EQ(TickCountThroughTheSlot(), 42u);
    patches.RestoreAll();
    EXPECT_NE(TickCountThroughTheSlot(), 42u);

    struct Case {
        HMODULE module;
        const char* library;
        const char* routine;
        const char* message;
    } cases[] = {
        {program, "kernel32.dll", "NoSuchRoutine",
         "Cannot hook a null procedure (\"kernel32.dll.NoSuchRoutine\")."},
        {program, "nosuch.dll", "Anything", "Cannot hook a null procedure (\"nosuch.dll.Anything\")."},
        // A routine of kernel32 that this program does not import: no slot.
        {program, "kernel32.dll", "GetProcessVersion",
         "Cannot hook the procedure \"kernel32.dll.GetProcessVersion\"."},
        // Memory without a PE header: no import directory.
        {reinterpret_cast<HMODULE>(VirtualAlloc(nullptr, 4096, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE)),
         "kernel32.dll", "GetTickCount", "Cannot hook the procedure \"kernel32.dll.GetTickCount\"."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.routine);
        try {
            patches.Hook(c.module, c.library, c.routine, reinterpret_cast<const void*>(&FixedTickCount));
            ADD_FAILURE() << "no error";
        } catch (const EHookError& error) {
            EXPECT_STREQ(error.what(), c.message);
        }
    }
    VirtualFree(cases[3].module, 0, MEM_RELEASE);
    EXPECT_EQ(patches.Count(), 0u);
}

} // namespace

// A class of this program whose methods a hook diverts. Outside the unnamed namespace: a class
// no other unit can derive from would have its methods called directly.
class TShape {
public:
    explicit TShape(int side) : side_(side) {}
    virtual int Area(int scale) const { return side_ * side_ * scale; }
    virtual int Sides() const { return 4; }
    virtual ~TShape() = default;

private:
    volatile int side_;
};

namespace {

#if defined(__i386__)
#define SONVELO_THISCALL __attribute__((thiscall))
#else
#define SONVELO_THISCALL
#endif

using TAreaMethod = int(SONVELO_THISCALL*)(const TShape*, int);
TAreaMethod gRealArea = nullptr;

int SONVELO_THISCALL AreaPlusOne(const TShape* shape, int scale)
{
    return gRealArea(shape, scale) + 1;
}

// Called through the table, as a caller that does not know the class's final type does (kept
// out of the optimiser's view of its callers, which would call the method directly).
__attribute__((noipa)) int AreaOf(const TShape& shape, int scale)
{
    return shape.Area(scale);
}

TEST(CrashReportMethods, AMethodOfAClassIsDivertedThroughItsTableAndPutBack)
{
    TShape square(3);
    TShape other(2);
    void** table = MethodTable(square);
    ASSERT_EQ(AreaOf(square, 2), 18);
    {
        THookedMethods methods;
        void* real = methods.Hook(table, 0, reinterpret_cast<void*>(&AreaPlusOne));
        ASSERT_NE(real, reinterpret_cast<void*>(&AreaPlusOne));
        gRealArea = reinterpret_cast<TAreaMethod>(real);
        EXPECT_EQ(AreaOf(square, 2), 19);
        EXPECT_EQ(AreaOf(other, 1), 5) << "every object of the class";
        EXPECT_EQ(square.Sides(), 4) << "the other slots stay";
        // Hooked twice: the recorded real method, nothing written.
        EXPECT_EQ(methods.Hook(table, 0, reinterpret_cast<void*>(&AreaPlusOne)), real);
        EXPECT_EQ(methods.Count(), 1u);
        EXPECT_TRUE(methods.Unhook(table, 0));
        EXPECT_FALSE(methods.Unhook(table, 0)) << "no record left";
        EXPECT_EQ(AreaOf(square, 2), 18);

        // A table outside every module is not changed.
        void* heapTable[2] = {real, real};
        EXPECT_EQ(methods.Hook(heapTable, 1, reinterpret_cast<void*>(&AreaPlusOne)), real);
        EXPECT_EQ(heapTable[1], real);

        // Left hooked: the list's end puts it back.
        methods.Hook(table, 0, reinterpret_cast<void*>(&AreaPlusOne));
        EXPECT_EQ(AreaOf(square, 2), 19);
    }
    EXPECT_EQ(AreaOf(square, 2), 18);
}

__attribute__((noinline)) int Doubled(int value)
{
    volatile int result = value * 2;
    return result;
}

std::uintptr_t gTrampoline = 0;

int PlusOneOfDoubled(int value)
{
    return reinterpret_cast<int (*)(int)>(gTrampoline)(value) + 1;
}

TEST(CrashReportSplice, ARoutineIsDivertedThroughItsTrampolineAndPutBack)
{
    TProcessCodeMemory memory;
    TSpliceTable table(memory);
    const auto routine = reinterpret_cast<std::uintptr_t>(&Doubled);
    try {
        gTrampoline = table.Hook(routine, reinterpret_cast<std::uintptr_t>(&PlusOneOfDoubled), "Doubled");
    } catch (const EHookingError&) {
        if constexpr (sizeof(void*) == 8)
            GTEST_SKIP() << "64-bit: the trampoline lies beyond a 32-bit jump";
        throw;
    }
    EXPECT_EQ(Doubled(20), 41);
    EXPECT_EQ(table.Hook(routine, 0x1234, "Doubled"), gTrampoline) << "spliced once";
    EXPECT_EQ(Doubled(20), 41);
    ASSERT_TRUE(table.Unhook(routine));
    EXPECT_EQ(Doubled(20), 40);
}

TEST(CrashReportMemory, ReadabilityFollowsTheRegions)
{
    int local = 0;
    EXPECT_TRUE(IsValidBlockAddr(&local, sizeof local));
    EXPECT_FALSE(IsValidBlockAddr(nullptr, 1));
    void* page = VirtualAlloc(nullptr, 8192, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    ASSERT_TRUE(page);
    DWORD previous = 0;
    ASSERT_TRUE(
        VirtualProtect(static_cast<char*>(page) + 4096, 4096, PAGE_READWRITE | PAGE_GUARD, &previous));
    EXPECT_TRUE(IsValidBlockAddr(page, 4096));
    EXPECT_FALSE(IsValidBlockAddr(static_cast<char*>(page) + 4000, 200)) << "ends inside a guard page";
    VirtualFree(page, 0, MEM_RELEASE);
}

TEST(CrashReportServices, ShortNamesGetTheirLongFormsUpToTheFirstMissingComponent)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / "Crash report long folder name";
    std::filesystem::create_directories(folder);
    char shortName[MAX_PATH];
    ASSERT_GT(GetShortPathNameA(folder.string().c_str(), shortName, MAX_PATH), 0u);
    ASSERT_NE(std::string(shortName).find('~'), std::string::npos) << shortName;
    char longName[MAX_PATH];
    ASSERT_GT(GetLongPathNameA(shortName, longName, MAX_PATH), 0u);
    EXPECT_EQ(GetLongNameFromShort(shortName), longName);
    EXPECT_EQ(GetLongNameFromShort(std::string(shortName) + "\\MISSIN~1\\x.txt"),
              std::string(longName) + "\\MISSIN~1\\x.txt");
    EXPECT_EQ(GetLongNameFromShort("C:\\no tilde here"), "C:\\no tilde here");
    std::filesystem::remove_all(folder);
}

TEST(CrashReportServices, AnInternalErrorWithoutADebuggerWritesNothing)
{
    ASSERT_FALSE(DebuggerPresent());
    std::string log = ModuleFileName(nullptr);
    log = log.substr(0, log.find_last_of('.')) + ".log";
    std::filesystem::remove(log);
    InternalErrorHandler("702", nullptr, "boom");
    EXPECT_FALSE(std::filesystem::exists(log));
    EXPECT_EQ(ModuleFileName(nullptr).substr(ModuleFileName(nullptr).find_last_of('\\') + 1),
              "win_crash_report_tests.exe");
}

// The handler's text inside the catch block of an exception: every line in its order, the dump
// of the bytes at the address, the address looked up, the class, and the call stack from here.
TEST(CrashReportServices, TheInternalErrorTextHasEveryLineAndGoesToAWorkingFile)
{
    const void* at = reinterpret_cast<const void*>(&FixedTickCount);
    std::string text;
    try {
        throw std::runtime_error("boom");
    } catch (...) {
        text = InternalErrorText("702", at, "boom");
    }
    std::vector<std::string> lines;
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find("\r\n", start), text.size());
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    const char* heads[] = {
        "Version   : ", "Date      : ", "OS        : ", "RAD       : ", "Dump      : ", "Section   : ",
        "LastExcept: ", "Address   : ", "Exception : ", "Message   : ", "Call Stack: "};
    ASSERT_GE(lines.size(), std::size(heads)) << text;
    for (std::size_t i = 0; i < std::size(heads); ++i)
        EXPECT_EQ(lines[i].rfind(heads[i], 0), 0u) << lines[i];
    EXPECT_EQ(lines[0], "Version   : 6.0.10");
    EXPECT_GT(lines[2].size(), 12u) << "the system's name";
    EXPECT_EQ(lines[3].rfind("RAD       : GNU C++ ", 0), 0u);
    std::string dump;
    for (int i = 0; i < 32; ++i) {
        char byte[8];
        std::snprintf(byte, sizeof byte, "$%02X ", static_cast<const unsigned char*>(at)[i]);
        dump += byte;
    }
    EXPECT_EQ(lines[4], "Dump      : " + dump);
    EXPECT_EQ(lines[5], "Section   : 702");
    char address[96];
    std::snprintf(
        address, sizeof address, "$%8.8llx - [%8.8llx] win_crash_report_tests.exe - ",
        static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(at)),
        static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(GetModuleHandleW(nullptr))));
    EXPECT_EQ(lines[7].rfind(std::string("Address   : ") + address, 0), 0u) << lines[7];
    EXPECT_EQ(lines[8], "Exception : std::runtime_error");
    EXPECT_EQ(lines[9], "Message   : boom");
    EXPECT_EQ(lines[10].rfind("Call Stack: 00 $", 0), 0u) << lines[10];
    ASSERT_GE(lines.size(), 13u) << "more than one entry";
    EXPECT_EQ(lines[11].rfind("            01 $", 0), 0u) << lines[11];
    EXPECT_NE(text.find("] win_crash_report_tests.exe "), std::string::npos) << text;

    // A place where the file cannot be written: the per-user folder takes it.
    const std::filesystem::path user =
        std::filesystem::temp_directory_path() / ("qzinternal-" + std::to_string(GetCurrentProcessId()));
    std::filesystem::create_directories(user);
    std::string file = "Z:\\no such folder\\win_crash_report_tests.log";
    ASSERT_TRUE(WriteInternalErrorLog(text, file, user.string()));
    EXPECT_EQ(std::filesystem::path(file).parent_path().parent_path(), user) << file;
    std::ifstream written(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << written.rdbuf();
    ASSERT_EQ(text.substr(text.size() - 2), "\r\n");
    EXPECT_EQ(bytes.str(), text) << "as lines";
    written.close();
    std::filesystem::remove_all(user);
}

// The kinds of exception the handler leaves alone, and those it writes about.
TEST(CrashReportServices, TheInternalErrorHandlerSkipsAbortsAndSocketErrors)
{
    auto skipped = [](auto raise) {
        try {
            raise();
        } catch (...) {
            return InternalErrorSkipped();
        }
        return false;
    };
    EXPECT_TRUE(skipped([] { throw EAbort("stopped"); }));
    EXPECT_TRUE(skipped([] { throw crashreport::EQuenzelSocketError("refused"); }));
    EXPECT_FALSE(skipped([] { throw std::runtime_error("boom"); }));
    EXPECT_FALSE(skipped([] { throw 7; }));
    EXPECT_FALSE(InternalErrorSkipped()) << "no exception in flight";
}

// ---- The control library's test build -------------------------------------

TEST_F(FaultBuild, AThrowInAComMemberReachesTheDispatcherOnceAndTheCallerAsASafeCallException)
{
    CreateControl();
    arm_("QueueBuffer");
    VARIANT_BOOL queued = VARIANT_TRUE;
    EXPECT_EQ(control->QueueBuffer(ByteString(std::string(1008, '\x11')).get(), &queued), DISP_E_EXCEPTION);
    EXPECT_EQ(ErrorDescription(), L"[SafeCall Exception]: Fault switch: QueueBuffer");

    const auto lines = Dispatches();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].thread, GetCurrentThreadId()) << "reported in the raising thread";
    EXPECT_TRUE(InLibrary(lines[0].address));
    EXPECT_EQ(lines[0].kind, 1);
    EXPECT_EQ(lines[0].className, "std::runtime_error");
    ExpectRaiseTimeStack(lines[0]);

    // The next call works as before.
    EXPECT_EQ(control->QueueBuffer(ByteString(std::string(1008, '\x11')).get(), &queued), S_OK);
    EXPECT_EQ(Dispatches().size(), 1u);
}

TEST_F(FaultBuild, AFaultOnTheWaveOutputThreadIsReportedThereAndTheHostPlaysOn)
{
    CreateControl();
    arm_("WaveThreadNullRead");
    OpenOwnFormat();
    ASSERT_TRUE(PumpMessagesUntil([&] { return !Dispatches().empty(); }, kReportBound));
    const auto lines = Dispatches();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].thread, GetCurrentThreadId()) << "reported in the wave output's thread";
    EXPECT_TRUE(InLibrary(lines[0].address));
    EXPECT_EQ(lines[0].className, "EAccessViolation");
    EXPECT_NE(lines[0].message.find("Access violation"), std::string::npos) << lines[0].message;
    ExpectRaiseTimeStack(lines[0]);
    // The faulting thread ends, and leaves the registry, once its report is made.
    EXPECT_TRUE(PumpMessagesUntil(
        [&] {
            return Text(registry_).find("thread=" + std::to_string(lines[0].thread) + " ") ==
                   std::string::npos;
        },
        kReportBound));

    // The output it served ends its playback at once: the host hears of it.
    QueueChunks(3);
    ASSERT_EQ(control->Play(), S_OK);
    EXPECT_TRUE(PumpMessagesUntil([&] { return sink->Count(SV_DISPID_ONSTOP) >= 1; }, kReportBound));
    EXPECT_EQ(sink->Count(SV_DISPID_ONBUFFERHANDLED), 0);

    // The output closes, and a new one plays.
    ASSERT_EQ(control->CloseIt(-1), S_OK);
    OpenOwnFormat();
    QueueChunks(3);
    ASSERT_EQ(control->Play(), S_OK);
    EXPECT_TRUE(PumpMessagesUntil([&] { return sink->Count(SV_DISPID_ONBUFFERHANDLED) >= 1; }, kReportBound));
    ASSERT_EQ(control->Stop(), S_OK);
    EXPECT_TRUE(PumpMessagesUntil([&] { return sink->Count(SV_DISPID_ONSTOP) >= 2; }, kReportBound));
    EXPECT_EQ(Dispatches().size(), 1u);
}

TEST_F(FaultBuild, TheHostClosesAndReopensTheOutputWhileItsFaultedThreadIsStillReporting)
{
    CreateControl();
    auto release = Export<void (*)()>("SonveloReleaseReport");
    ASSERT_TRUE(release);
    arm_("ReportHeld");
    arm_("WaveThreadNullRead");
    OpenOwnFormat();
    ASSERT_TRUE(PumpMessagesUntil([&] { return !Dispatches().empty(); }, kReportBound));
    const DWORD reporting = Dispatches()[0].thread;
    const auto registered = [&] {
        return Text(registry_).find("thread=" + std::to_string(reporting) + " ") != std::string::npos;
    };

    const ULONGLONG start = GetTickCount64();
    ASSERT_EQ(control->CloseIt(-1), S_OK);
    EXPECT_LT(GetTickCount64() - start, 10000u) << "the close waited for the report";
    EXPECT_TRUE(registered()) << "the report is still held";
    OpenOwnFormat();
    QueueChunks(3);
    ASSERT_EQ(control->Play(), S_OK);
    EXPECT_TRUE(PumpMessagesUntil([&] { return sink->Count(SV_DISPID_ONBUFFERHANDLED) >= 1; }, kReportBound));

    release();
    EXPECT_TRUE(PumpMessagesUntil([&] { return !registered(); }, kReportBound));
    ASSERT_EQ(control->CloseIt(-1), S_OK);
    EXPECT_EQ(Dispatches().size(), 1u);
}

TEST_F(FaultBuild, AFaultInTheWaveOutputsBufferHandlingEndsThePlaybackAndFreesTheRing)
{
    CreateControl();
    OpenOwnFormat();
    QueueChunks(3);
    arm_("WaveBufferNullRead");
    ASSERT_EQ(control->Play(), S_OK);
    ASSERT_TRUE(PumpMessagesUntil([&] { return sink->Count(SV_DISPID_ONSTOP) >= 1; }, kReportBound))
        << "the playback whose output thread died ends";
    ASSERT_EQ(Dispatches().size(), 1u);
    EXPECT_EQ(Dispatches()[0].className, "EAccessViolation");
    // The fault struck with the ring's lock held: it was given back.
    LONG free = -1;
    EXPECT_EQ(control->get_BufferFree(&free), S_OK);
    EXPECT_GE(free, 0);
    ASSERT_EQ(control->CloseIt(-1), S_OK);
}

// The reporter deals with it: the control's own message box stays away.
TEST_F(FaultBuild, AThrowInTheEventTimerIsReportedOnceByTheReporterAlone)
{
    CreateControl();
    OpenOwnFormat();
    QueueChunks(3);
    arm_("EventTimer");
    ASSERT_EQ(control->Play(), S_OK);
    ASSERT_TRUE(PumpMessagesUntil([&] { return !Dispatches().empty(); }, kReportBound));
    const auto lines = Dispatches();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].thread, GetCurrentThreadId()) << "the timer runs on the host's thread";
    EXPECT_EQ(lines[0].kind, 0);
    EXPECT_EQ(lines[0].message, "Fault switch: event timer");
    ExpectRaiseTimeStack(lines[0]);
    ASSERT_EQ(control->Stop(), S_OK);
    PumpMessagesUntil([&] { return sink->Count(SV_DISPID_ONSTOP) >= 1; }, kReportBound);
    EXPECT_TRUE(watcher.Seen().empty()) << "no message box of the control's own";
}

TEST_F(FaultBuild, TheWaveOutputThreadIsRegisteredWhileItRunsAndGoneAfter)
{
    CreateControl();
    const std::string before = Text(registry_);
    OpenOwnFormat();
    // The new entry: a class-library thread started by this thread, with a copy of its stack.
    std::string added;
    std::istringstream lines(Text(registry_));
    for (std::string line; std::getline(lines, line);) {
        if (before.find(line) == std::string::npos)
            added += line + "\n";
    }
    ASSERT_FALSE(added.empty()) << Text(registry_);
    EXPECT_NE(added.find("starter=" + std::to_string(GetCurrentThreadId()) + " "), std::string::npos)
        << added;
    EXPECT_NE(added.find("object=1"), std::string::npos) << added;
    EXPECT_EQ(added.find("stackcopy=0 "), std::string::npos) << added;

    ASSERT_EQ(control->CloseIt(-1), S_OK);
    EXPECT_EQ(Text(registry_), before);
}

TEST_F(FaultBuild, AThrowThatNothingCatchesIsDispatchedAtItsRaiseAndEndsItsThreadWithCodeOne)
{
    auto start = Export<HANDLE (*)()>("SonveloStartThrowingThread");
    ASSERT_TRUE(start);
    HANDLE thread = start();
    ASSERT_TRUE(thread);
    ASSERT_EQ(WaitForSingleObject(thread, kReportBound), WAIT_OBJECT_0);
    DWORD code = 0;
    GetExitCodeThread(thread, &code);
    EXPECT_EQ(code, 1u);
    const DWORD id = GetThreadId(thread);
    CloseHandle(thread);

    const auto lines = Dispatches();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].thread, id);
    EXPECT_EQ(lines[0].message, "Fault switch: plain thread");
    EXPECT_TRUE(InLibrary(lines[0].address));
    ExpectRaiseTimeStack(lines[0]);
}

LONG CALLBACK ContinueTestRaises(EXCEPTION_POINTERS* pointers)
{
    const DWORD code = pointers->ExceptionRecord->ExceptionCode;
    return code == 0x406D1388 || code == 0xE0000001 ? EXCEPTION_CONTINUE_EXECUTION
                                                    : EXCEPTION_CONTINUE_SEARCH;
}

TEST_F(FaultBuild, NamingAThreadRecordsNothing)
{
    auto raise = Export<int (*)(DWORD)>("SonveloRaise");
    ASSERT_TRUE(raise);
    void* handler = AddVectoredExceptionHandler(0, &ContinueTestRaises);
    const int named = raise(0x406D1388);
    const int other = raise(0xE0000001);
    RemoveVectoredExceptionHandler(handler);
    EXPECT_EQ(named, 0) << "the thread-naming raise passes unrecorded";
    EXPECT_EQ(other, 1) << "another raise through the same import is noted";
    EXPECT_TRUE(Dispatches().empty());
}

// An exception from outside arrives as texts: its type shows as the class, its stack text is
// kept for the report and no file is written at a fixed place.
TEST_F(FaultBuild, CallQuenzelLogReportsTheForeignExceptionWithItsStackText)
{
    CreateControl();
    auto call = Export<void(WINAPI*)(const wchar_t*, const wchar_t*, const wchar_t*)>("CallQuenzelLog");
    ASSERT_TRUE(call);
    const std::filesystem::path fixed = "C:\\StackTrace.txt";
    std::error_code ignored;
    std::filesystem::remove(fixed, ignored);
    call(L"EOleSysError", L"Catastrophic failure", L"Form1.Button1Click\r\nForm1.Init\r\n");

    const auto lines = Dispatches();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].thread, GetCurrentThreadId());
    EXPECT_EQ(lines[0].address, 0u);
    EXPECT_EQ(lines[0].className, "EOleSysError");
    EXPECT_EQ(lines[0].message, "Catastrophic failure");
    EXPECT_EQ(lines[0].given, 1);
    EXPECT_EQ(lines[0].stack, 32u);
    EXPECT_FALSE(std::filesystem::exists(fixed));
}

// ---- The anti-freeze watchdog -----------------------------------------------

// The watchdog through the module's options and the public API; the thread that loaded the
// library is the program's main thread, reported as frozen from the watchdog's thread.
class Watchdog : public FaultBuild {
protected:
    void SetUp() override
    {
        FaultBuild::SetUp();
        setFreeze_ = Export<void (*)(int, int)>("SonveloSetFreeze");
        startSection_ = Export<void (*)()>("StartAntiFreeze");
        endSection_ = Export<void (*)()>("EndAntiFreeze");
        ASSERT_TRUE(setFreeze_ && startSection_ && endSection_);
    }
    void TearDown() override
    {
        if (setFreeze_)
            setFreeze_(0, 60);
        FaultBuild::TearDown();
    }
    std::vector<TDispatchLine> Frozen() const
    {
        std::vector<TDispatchLine> frozen;
        for (const TDispatchLine& line : Dispatches())
            if (line.className == "EFrozenApplication")
                frozen.push_back(line);
        return frozen;
    }
    static void ExpectThisThreadFrozen(const TDispatchLine& line)
    {
        EXPECT_EQ(line.thread, GetCurrentThreadId());
        EXPECT_EQ(line.message, "The application seems to be frozen.");
        const auto* tib = reinterpret_cast<const NT_TIB*>(NtCurrentTeb());
        EXPECT_GE(line.stackPointer, reinterpret_cast<std::uintptr_t>(tib->StackLimit))
            << "this thread's stack";
        EXPECT_LT(line.stackPointer, reinterpret_cast<std::uintptr_t>(tib->StackBase));
    }
    static void Pump(DWORD ms)
    {
        PumpMessagesUntil([] { return false; }, ms);
    }

    void (*setFreeze_)(int activate, int timeoutSeconds) = nullptr;
    void (*startSection_)() = nullptr;
    void (*endSection_)() = nullptr;
};

TEST_F(Watchdog, ATimedSectionLeftOpenIsAFreezeAndOneClosedInTimeIsNot)
{
    setFreeze_(1, 1);
    startSection_();
    SleepUntilDispatched(1, kReportBound);
    endSection_();
    const std::vector<TDispatchLine> frozen = Frozen();
    ASSERT_EQ(frozen.size(), 1u) << "the section stayed open while this thread answered";
    ExpectThisThreadFrozen(frozen[0]);

    startSection_();
    Pump(400);
    endSection_();
    Pump(1500);
    EXPECT_EQ(Frozen().size(), 1u) << "closed within the timeout";
}

TEST_F(Watchdog, AMainWindowThatStopsAnsweringIsReportedWhileTheWatchdogIsOn)
{
    HWND window = CreateWindowExA(0, "STATIC", "Main window", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 300,
                                  200, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(window);
    setFreeze_(1, 1);
    Pump(1500);
    EXPECT_TRUE(Frozen().empty()) << "an answering window";
    Sleep(2500); // no answer
    SleepUntilDispatched(1, kReportBound);
    Pump(300); // answering again before the log is read: no report meanwhile
    const std::vector<TDispatchLine> frozen = Frozen();
    ASSERT_FALSE(frozen.empty());
    ExpectThisThreadFrozen(frozen[0]);

    setFreeze_(0, 60);
    Pump(200);
    const std::size_t seen = Frozen().size();
    Sleep(2500);
    Pump(200);
    EXPECT_EQ(Frozen().size(), seen) << "switched off";
    DestroyWindow(window);
}

// The shipped dialog of a frozen report comes from the watchdog's thread while this one is held.
TEST_F(Watchdog, AFrozenReportShowsTheErrorDialogFromTheWatchdogsThread)
{
    setReportOptions_(kClassicDialog, kNoEnd);
    setFreeze_(1, 1);
    startSection_();
    const bool reported = SleepUntilDispatched(1, kReportBound);
    endSection_();
    ASSERT_TRUE(reported);
    ASSERT_TRUE(watcher.WaitFor(1, kReportBound));
    const SeenDialog seen = watcher.Seen()[0];
    EXPECT_EQ(seen.caption, L"Error occurred");
    EXPECT_NE(seen.text.find(L"The application seems to be frozen."), std::wstring::npos) << seen.text;
}

TEST_F(FaultBuild, TearDownPutsEveryImportSlotBack)
{
    HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
    std::vector<void*> reals;
    for (const char* name : {"CreateThread", "ResumeThread", "ExitThread", "RaiseException"})
        reals.push_back(reinterpret_cast<void*>(GetProcAddress(kernel, name)));
    auto realsIn = [&] {
        int count = 0;
        for (void** slot : ImportSlots(library_, "kernel32.dll"))
            count += std::count(reals.begin(), reals.end(), *slot) > 0 ? 1 : 0;
        return count;
    };
    ASSERT_FALSE(ImportSlots(library_, "kernel32.dll").empty());
    EXPECT_EQ(realsIn(), 0) << "while the reporter runs, no slot leads to the real routines";
    Export<void (*)()>("SonveloStopCrashReporter")();
    EXPECT_GE(realsIn(), 2) << "CreateThread and RaiseException at least are imported";
    Export<void (*)()>("SonveloStartCrashReporter")();
}

// ---- Threads and the public calls --------------------------------------------

std::vector<DWORD> ProcessThreadIds()
{
    std::vector<DWORD> ids;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    THREADENTRY32 entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry))
        if (entry.th32OwnerProcessID == GetCurrentProcessId())
            ids.push_back(entry.th32ThreadID);
    CloseHandle(snapshot);
    return ids;
}

// The watchdog's own thread runs outside the registry: a report never lists, pauses or waits
// for it.
TEST_F(Watchdog, ItsOwnThreadIsNeverRegistered)
{
    const std::string before = Text(registry_);
    const std::vector<DWORD> threadsBefore = ProcessThreadIds();
    setFreeze_(1, 60);
    Pump(300);
    const std::vector<DWORD> threadsAfter = ProcessThreadIds();
    EXPECT_TRUE(std::any_of(threadsAfter.begin(), threadsAfter.end(), [&](DWORD id) {
        return std::find(threadsBefore.begin(), threadsBefore.end(), id) == threadsBefore.end();
    })) << "the watchdog runs";
    EXPECT_EQ(Text(registry_), before);
    setFreeze_(0, 60);
    EXPECT_EQ(Text(registry_), before);
}

// The library's public calls, and handler objects of this program registered with it.
class PublicCalls : public FaultBuild {
protected:
    void SetUp() override
    {
        FaultBuild::SetUp();
        call_ = Export<int (*)(const char*, const char*)>("SonveloPublicCall");
        createHandlers_ = Export<void* (*)(const QuenzelLogHandlerTable*)>("QuenzelLog_CreateHandlers");
        freeHandlers_ = Export<void (*)(void*)>("QuenzelLog_FreeHandlers");
        ASSERT_TRUE(call_ && createHandlers_ && freeHandlers_);
    }
    void TearDown() override
    {
        if (handlers_)
            freeHandlers_(handlers_);
        if (call_) {
            call_("InThread", "1");
            call_("State", "1");
        }
        FaultBuild::TearDown();
    }
    int Call(const char* name, const char* text = "") { return call_(name, text); }
    void OnNotify(void (*notify)(void*, const QuenzelLogEventRecord*, int*), void* context)
    {
        QuenzelLogHandlerTable table{};
        table.Context = context;
        table.ExceptionNotify = notify;
        handlers_ = createHandlers_(&table);
        ASSERT_TRUE(handlers_);
    }
    std::vector<std::string> Messages() const
    {
        std::vector<std::string> messages;
        for (const TDispatchLine& line : Dispatches())
            messages.push_back(line.message);
        return messages;
    }

    int (*call_)(const char*, const char*) = nullptr;
    void* (*createHandlers_)(const QuenzelLogHandlerTable*) = nullptr;
    void (*freeHandlers_)(void*) = nullptr;
    void* handlers_ = nullptr;
};

using Texts = std::vector<std::string>;

// Switched off twice in this thread it is off once: one switch back on reports again. Another
// thread reports all along.
TEST_F(PublicCalls, TheThreadSwitchHoldsThatThreadsReportsOnly)
{
    ASSERT_EQ(Call("InThread"), 1);
    EXPECT_EQ(Call("InThread", "0"), 0);
    EXPECT_EQ(Call("InThread", "0"), 0);
    EXPECT_EQ(Call("Throw", "switched off"), 1) << "the caller's own handling runs";
    DWORD other = 0;
    std::thread([&] {
        other = GetCurrentThreadId();
        Call("Throw", "other thread");
    }).join();
    EXPECT_EQ(Call("InThread", "1"), 1);
    Call("Throw", "back on");
    const auto lines = Dispatches();
    ASSERT_EQ(Messages(), (Texts{"other thread", "back on"}));
    EXPECT_EQ(lines[0].thread, other);
    EXPECT_EQ(lines[1].thread, GetCurrentThreadId());
}

TEST_F(PublicCalls, TheReporterSwitchedOffReportsNothing)
{
    ASSERT_EQ(Call("State"), 1);
    EXPECT_EQ(Call("State", "0"), 0);
    Call("Throw", "off");
    Call("Notify", "off");
    Call("Error", "off");
    EXPECT_TRUE(Dispatches().empty());
    EXPECT_EQ(Call("State", "1"), 1);
    Call("Throw", "on");
    EXPECT_EQ(Messages(), (Texts{"on"}));
}

// An exception the dispatcher does not report (the module's options switched off; a safecall text
// raised again without safecall handling) leaves nothing of its raise behind: the next notify in
// the thread is reported from its own stack position, without the earlier context and record.
TEST_F(PublicCalls, AnExceptionNotReportedLeavesNoRaiseStateForTheNextNotify)
{
    auto setBehaviour = Export<unsigned (*)(unsigned)>("SonveloSetBehaviourOptions");
    auto setActive = Export<void (*)(int)>("SonveloSetOptionsActive");
    ASSERT_TRUE(setBehaviour && setActive);
    CreateControl();
    constexpr unsigned kSafeCall = 1u << 6;
    const unsigned behaviour = setBehaviour(0);
    struct Case {
        const char* name;
        unsigned behaviour;
        bool active;
        bool fault; // an access violation in a COM member, else a throw of a safecall text
    } cases[] = {
        {"options switched off", behaviour | kSafeCall, false, true},
        {"safecall text without safecall handling", behaviour & ~kSafeCall, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setBehaviour(c.behaviour);
        setActive(c.active ? 1 : 0);
        const std::size_t seen = Dispatches().size();
        const std::uintptr_t deeper = RunDeeper([&] {
            if (c.fault) {
                arm_("QueueBufferNullRead");
                VARIANT_BOOL queued = VARIANT_FALSE;
                EXPECT_EQ(control->QueueBuffer(ByteString(std::string(1008, '\x11')).get(), &queued),
                          DISP_E_EXCEPTION);
            } else {
                Call("Throw", "[SafeCall Exception]: raised again");
            }
        });
        setActive(1);
        EXPECT_EQ(Dispatches().size(), seen) << "not reported";
        ASSERT_EQ(Call("Notify", "next"), 1);
        const auto lines = Dispatches();
        ASSERT_EQ(lines.size(), seen + 1);
        EXPECT_GT(lines.back().stackPointer, deeper) << "the notify's own stack position";
        EXPECT_EQ(lines.back().context, 0);
        EXPECT_EQ(lines.back().record, 0ul);
    }
    setBehaviour(behaviour);
}

// The notify call reports a given object at a given address, the error call a message of its
// own class without address, the last exception's data its object where it was raised.
TEST_F(PublicCalls, NotifyErrorAndTheLastExceptionAreReportedInThisThread)
{
    const auto publicCall = reinterpret_cast<std::uintptr_t>(call_);
    struct Case {
        const char* name;
        const char* text;
        const char* className;
        const char* message;    // null: not checked
        std::uintptr_t address; // 0: in the library
    } cases[] = {
        {"Notify", "noted", "std::runtime_error", "noted", publicCall},
        {"Error", "an error", "EQuenzelLogGeneralError", "an error", 0},
        {"ShowLast", "last one", "std::logic_error", nullptr, 0},
    };
    for (const auto& c : cases) {
        const std::size_t seen = Dispatches().size();
        EXPECT_EQ(Call(c.name, c.text), 1) << c.name;
        const auto lines = Dispatches();
        ASSERT_EQ(lines.size(), seen + 1) << c.name;
        const TDispatchLine& line = lines.back();
        EXPECT_EQ(line.thread, GetCurrentThreadId()) << c.name;
        EXPECT_EQ(line.className, c.className) << c.name;
        if (c.message) {
            EXPECT_EQ(line.message, c.message) << c.name;
        }
        if (c.address) {
            EXPECT_EQ(line.address, c.address) << c.name;
        } else if (std::string(c.name) == "Error") {
            EXPECT_EQ(line.address, 0u);
        } else {
            EXPECT_TRUE(InLibrary(line.address)) << c.name << " " << std::hex << line.address;
        }
    }
}

TEST_F(PublicCalls, AnAbortIsNeverReported)
{
    EXPECT_EQ(Call("Abort"), 1) << "the caller's own handling runs";
    EXPECT_TRUE(Dispatches().empty());
    Call("Throw", "after the abort");
    EXPECT_EQ(Messages(), (Texts{"after the abort"}));
}

struct NestedProbe {
    int (*call)(const char*, const char*);
    std::atomic<int> answers{0};
    std::atomic<int> nestedResult{-2};
};

void ThrowWhileReporting(void* context, const QuenzelLogEventRecord*, int*)
{
    auto* probe = static_cast<NestedProbe*>(context);
    if (probe->answers++ == 0)
        probe->nestedResult = probe->call("Throw", "nested");
}

struct Interval {
    DWORD thread;
    LONGLONG begin, end;
};

struct OverlapProbe {
    std::mutex mutex;
    std::vector<Interval> intervals;
};

LONGLONG Now()
{
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return now.QuadPart;
}

void SlowHandler(void* context, const QuenzelLogEventRecord*, int*)
{
    auto* probe = static_cast<OverlapProbe*>(context);
    const LONGLONG begin = Now();
    Sleep(300);
    std::lock_guard lock(probe->mutex);
    probe->intervals.push_back({GetCurrentThreadId(), begin, Now()});
}

// An exception raised while its thread reports one is not reported again: the manager answers
// that the reporter dealt with it, and the report goes on.
TEST_F(PublicCalls, AnExceptionInsideAReportIsNotReportedAgain)
{
    NestedProbe probe{call_};
    OnNotify(&ThrowWhileReporting, &probe);
    Call("Throw", "outer");
    EXPECT_EQ(probe.nestedResult.load(), 0);
    EXPECT_EQ(Messages(), (Texts{"outer"}));
    Call("Throw", "next");
    EXPECT_EQ(Messages(), (Texts{"outer", "next"})) << "the thread reports again afterwards";
}

// Two threads that raise at once are reported one after the other, each in its own thread.
TEST_F(PublicCalls, TwoThreadsReportOneAfterTheOther)
{
    OverlapProbe probe;
    OnNotify(&SlowHandler, &probe);
    std::thread first([&] { Call("Throw", "first"); });
    std::thread second([&] { Call("Throw", "second"); });
    first.join();
    second.join();
    ASSERT_EQ(probe.intervals.size(), 2u);
    const Interval& a = probe.intervals[0];
    const Interval& b = probe.intervals[1];
    EXPECT_NE(a.thread, b.thread);
    EXPECT_LE(a.end, b.begin) << "the second report began after the first ended";
    auto messages = Messages();
    std::sort(messages.begin(), messages.end());
    EXPECT_EQ(messages, (Texts{"first", "second"}));
}

void LongPassword(void*, const QuenzelLogEventRecord*, char* password, int size)
{
    const std::string answer(300, 'p');
    const std::size_t count = std::min<std::size_t>(answer.size(), static_cast<std::size_t>(size - 1));
    std::memcpy(password, answer.data(), count);
    password[count] = '\0';
}

// The library's password request answers with its handlers' password, cut to the asker's
// length and never longer than 255 characters.
TEST_F(PublicCalls, ThePasswordRequestIsCutToTheAskersLength)
{
    auto request = Export<void (*)(unsigned char*, int)>("QuenzelLog_PasswordRequestEvent");
    ASSERT_TRUE(request);
    QuenzelLogHandlerTable table{};
    table.PasswordRequest = &LongPassword;
    handlers_ = createHandlers_(&table);
    ASSERT_TRUE(handlers_);
    for (const int maxLength : {10, 255, 400}) {
        unsigned char buffer[256] = {3, 'o', 'l', 'd'};
        request(buffer, maxLength);
        EXPECT_EQ(buffer[0], std::min(maxLength, 255)) << maxLength;
        EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer + 1), buffer[0]), std::string(buffer[0], 'p'));
    }
}

} // namespace
