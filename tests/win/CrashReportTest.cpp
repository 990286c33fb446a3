// The crash reporter: its import patches and splices on the test program,
// and the control library's test build (bin/faults) with its fault switches:
// each exception reaches the reporter's dispatcher once, in its thread, with
// its raise-time state.
#include "AudioTestSupport.h"
#include "CodeSplice.h"
#include "ControlTestSupport.h"
#include "FaultBuildFixture.h"
#include "ImportPatch.h"
#include "ProcessMemory.h"
#include "ProcessServices.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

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
        EXPECT_EQ(real, reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "GetTickCount")));
        EXPECT_EQ(TickCountThroughTheSlot(), 42u);
        // A library the program does not import: nothing, and no error.
        EXPECT_EQ(patches.Patch(program, "nosuch.dll", real, reinterpret_cast<const void*>(&FixedTickCount)), 0);
    }
    EXPECT_NE(TickCountThroughTheSlot(), 42u) << "the slot is put back";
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
    ASSERT_TRUE(VirtualProtect(static_cast<char*>(page) + 4096, 4096, PAGE_READWRITE | PAGE_GUARD, &previous));
    EXPECT_TRUE(IsValidBlockAddr(page, 4096));
    EXPECT_FALSE(IsValidBlockAddr(static_cast<char*>(page) + 4000, 200)) << "ends inside a guard page";
    VirtualFree(page, 0, MEM_RELEASE);
}

TEST(CrashReportServices, ShortNamesGetTheirLongFormsUpToTheFirstMissingComponent)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "Crash report long folder name";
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
    ASSERT_TRUE(PumpMessagesUntil([&] { return !Dispatches().empty(); }, 10000));
    const auto lines = Dispatches();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].thread, GetCurrentThreadId()) << "reported in the wave output's thread";
    EXPECT_TRUE(InLibrary(lines[0].address));
    EXPECT_EQ(lines[0].className, "EAccessViolation");
    EXPECT_NE(lines[0].message.find("Access violation"), std::string::npos) << lines[0].message;
    ExpectRaiseTimeStack(lines[0]);
    // The faulting thread ends, and leaves the registry, once its report is made.
    EXPECT_TRUE(PumpMessagesUntil(
        [&] { return Text(registry_).find("thread=" + std::to_string(lines[0].thread) + " ") == std::string::npos; },
        20000));

    // The output it served ends its playback at once: the host hears of it.
    QueueChunks(3);
    ASSERT_EQ(control->Play(), S_OK);
    EXPECT_TRUE(PumpMessagesUntil([&] { return sink->Count(SV_DISPID_ONSTOP) >= 1; }, 20000));
    EXPECT_EQ(sink->Count(SV_DISPID_ONBUFFERHANDLED), 0);

    // The output closes, and a new one plays.
    ASSERT_EQ(control->CloseIt(-1), S_OK);
    OpenOwnFormat();
    QueueChunks(3);
    ASSERT_EQ(control->Play(), S_OK);
    EXPECT_TRUE(PumpMessagesUntil([&] { return sink->Count(SV_DISPID_ONBUFFERHANDLED) >= 1; }, 20000));
    ASSERT_EQ(control->Stop(), S_OK);
    EXPECT_TRUE(PumpMessagesUntil([&] { return sink->Count(SV_DISPID_ONSTOP) >= 2; }, 20000));
    EXPECT_EQ(Dispatches().size(), 1u);
}

TEST_F(FaultBuild, AFaultInTheWaveOutputsBufferHandlingEndsThePlaybackAndFreesTheRing)
{
    CreateControl();
    OpenOwnFormat();
    QueueChunks(3);
    arm_("WaveBufferNullRead");
    ASSERT_EQ(control->Play(), S_OK);
    ASSERT_TRUE(PumpMessagesUntil([&] { return sink->Count(SV_DISPID_ONSTOP) >= 1; }, 20000))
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
    ASSERT_TRUE(PumpMessagesUntil([&] { return !Dispatches().empty(); }, 20000));
    const auto lines = Dispatches();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].thread, GetCurrentThreadId()) << "the timer runs on the host's thread";
    EXPECT_EQ(lines[0].kind, 0);
    EXPECT_EQ(lines[0].message, "Fault switch: event timer");
    ExpectRaiseTimeStack(lines[0]);
    ASSERT_EQ(control->Stop(), S_OK);
    PumpMessagesUntil([&] { return sink->Count(SV_DISPID_ONSTOP) >= 1; }, 20000);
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
    EXPECT_NE(added.find("starter=" + std::to_string(GetCurrentThreadId()) + " "), std::string::npos) << added;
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
    ASSERT_EQ(WaitForSingleObject(thread, 20000), WAIT_OBJECT_0);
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
    return code == 0x406D1388 || code == 0xE0000001 ? EXCEPTION_CONTINUE_EXECUTION : EXCEPTION_CONTINUE_SEARCH;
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
        EXPECT_GE(line.stackPointer, reinterpret_cast<std::uintptr_t>(tib->StackLimit)) << "this thread's stack";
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
    PumpMessagesUntil([&] { return !Frozen().empty(); }, 10000);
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
    HWND window = CreateWindowExA(0, "STATIC", "Main window", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 300, 200,
        nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(window);
    setFreeze_(1, 1);
    Pump(1500);
    EXPECT_TRUE(Frozen().empty()) << "an answering window";
    Sleep(2500); // no answer
    PumpMessagesUntil([&] { return !Frozen().empty(); }, 5000);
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
    const bool reported = PumpMessagesUntil([&] { return !Frozen().empty(); }, 20000);
    endSection_();
    ASSERT_TRUE(reported);
    ASSERT_TRUE(watcher.WaitFor(1, 10000));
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

} // namespace
