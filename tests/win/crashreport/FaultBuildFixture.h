// The control library's test build (bin/faults) loaded by a test: its test
// exports, the control created from it, the log of what reached the crash
// reporter's dispatcher, and a fresh profile folder that takes the reports.
#pragma once

#include "win/support/AudioTestSupport.h"
#include "win/support/ControlTestSupport.h"
#include "win/support/TestFiles.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

// Hang guard of every wait that spans a report: in the emulated 32-bit machine on two cores
// one takes tens of seconds.
inline constexpr DWORD kReportBound = 120000;

struct TDispatchLine {
    DWORD thread = 0;
    std::uintptr_t address = 0;
    std::uintptr_t stackPointer = 0;
    std::uintptr_t low = 0;
    std::uintptr_t high = 0;
    int context = -1;         // a CPU context went with it
    unsigned long record = 0; // the code of the exception record that went with it, else 0
    int kind = -1;
    int given = -1;        // the caller gave the call stack
    int handled = -1;      // reported as handled
    std::size_t stack = 0; // length of its text
    std::string className;
    std::string message;
};

inline std::uintptr_t Hex(const std::string& text)
{
    return static_cast<std::uintptr_t>(std::stoull(text, nullptr, 16));
}

// The library and its control without a watcher of dialogs: for tests that deal with the
// reporter's dialogs themselves.
class FaultBuildLibrary : public ::testing::Test {
protected:
    using TextExport = int (*)(char* buffer, int size);

    void SetUp() override
    {
        library_ = LoadLibraryW((ModuleFolder() + L"faults\\SonveloXControl1.dll").c_str());
        ASSERT_TRUE(library_) << "the test build of the control library";
        arm_ = Export<void (*)(const char*)>("SonveloArmFault");
        dispatchLog_ = Export<TextExport>("SonveloDispatchLog");
        registry_ = Export<TextExport>("SonveloThreadRegistry");
        dispatchCount_ = Export<int (*)()>("SonveloDispatchCount");
        ASSERT_TRUE(arm_ && dispatchLog_ && registry_ && dispatchCount_);
        // Reports go to a fresh profile of this test.
        profile_ =
            std::filesystem::temp_directory_path() /
            ("qzprofile-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(GetTickCount()));
        std::filesystem::create_directories(profile_);
        auto setProfile = Export<void (*)(const char*)>("SonveloSetReportProfile");
        ASSERT_TRUE(setProfile);
        setProfile(profile_.string().c_str());
        // This console program shows the dialogs and goes on after its reports.
        auto windowedHost = Export<void (*)(int)>("SonveloTakeAsWindowedHost");
        ASSERT_TRUE(windowedHost);
        windowedHost(1);
        // No dialog and no auto-crash end unless a test asks for them.
        setReportOptions_ = Export<void (*)(int, int)>("SonveloSetReportOptions");
        ASSERT_TRUE(setReportOptions_);
        setReportOptions_(kNoDialog, kNoEnd);
        // The library may stay loaded from an earlier test of this program:
        // only what comes after this point counts.
        logStart_ = Text(dispatchLog_).size();
        countStart_ = dispatchCount_();
    }
    void TearDown() override
    {
        control = ComPtr<ISonvelo>();
        if (sink)
            sink->Release();
        if (auto setProfile = Export<void (*)(const char*)>("SonveloSetReportProfile"))
            setProfile(nullptr);
        if (setReportOptions_)
            setReportOptions_(kClassicDialog, kRestart);
        FreeLibrary(library_);
        std::error_code ignored;
        std::filesystem::remove_all(profile_, ignored);
    }

    template <class Function>
    Function Export(const char* name)
    {
        return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(library_, name)));
    }

    void CreateControl()
    {
        auto getClassObject = Export<HRESULT(WINAPI*)(REFCLSID, REFIID, void**)>("DllGetClassObject");
        ASSERT_TRUE(getClassObject);
        ComPtr<IClassFactory> factory;
        ASSERT_EQ(getClassObject(CLSID_Sonvelo, IID_IClassFactory, reinterpret_cast<void**>(factory.Put())),
                  S_OK);
        ASSERT_EQ(factory->CreateInstance(nullptr, IID_ISonvelo, reinterpret_cast<void**>(control.Put())),
                  S_OK);
        sink = new EventSink;
        ASSERT_EQ(sink->Connect(control.Get()), S_OK);
    }

    static std::string Text(TextExport function)
    {
        std::string text(static_cast<std::size_t>(function(nullptr, 0)), '\0');
        function(text.data(), static_cast<int>(text.size()));
        text.pop_back();
        return text;
    }

    // Waits until `count` reports were dispatched since SetUp; false on time-out. A report of a
    // freeze suspends this thread wherever it is: it waits here holding no lock the report needs
    // (no heap, no window, not the log's mutex).
    bool SleepUntilDispatched(int count, DWORD timeoutMs) const
    {
        const ULONGLONG deadline = GetTickCount64() + timeoutMs;
        while (dispatchCount_() - countStart_ < count) {
            if (GetTickCount64() >= deadline)
                return false;
            Sleep(20);
        }
        return true;
    }

    std::vector<TDispatchLine> Dispatches() const
    {
        std::vector<TDispatchLine> lines;
        std::istringstream input(Text(dispatchLog_).substr(logStart_));
        for (std::string line; std::getline(input, line);) {
            TDispatchLine parsed;
            std::istringstream fields(line.substr(0, line.find(" message=")));
            for (std::string field; fields >> field;) {
                const auto equals = field.find('=');
                const std::string name = field.substr(0, equals);
                const std::string value = field.substr(equals + 1);
                if (name == "thread")
                    parsed.thread = static_cast<DWORD>(std::stoul(value));
                else if (name == "address")
                    parsed.address = Hex(value);
                else if (name == "sp")
                    parsed.stackPointer = Hex(value);
                else if (name == "low")
                    parsed.low = Hex(value);
                else if (name == "high")
                    parsed.high = Hex(value);
                else if (name == "context")
                    parsed.context = std::stoi(value);
                else if (name == "record")
                    parsed.record = std::stoul(value, nullptr, 16);
                else if (name == "kind")
                    parsed.kind = std::stoi(value);
                else if (name == "given")
                    parsed.given = std::stoi(value);
                else if (name == "handled")
                    parsed.handled = std::stoi(value);
                else if (name == "stack")
                    parsed.stack = std::stoul(value);
                else if (name == "class")
                    parsed.className = value;
            }
            const auto message = line.find(" message=");
            if (message != std::string::npos)
                parsed.message = line.substr(message + 9);
            lines.push_back(parsed);
        }
        return lines;
    }

    bool InLibrary(std::uintptr_t address) const
    {
        const auto base = reinterpret_cast<std::uintptr_t>(library_);
        const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(library_);
        const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
        return address >= base && address < base + nt->OptionalHeader.SizeOfImage;
    }

    static void ExpectRaiseTimeStack(const TDispatchLine& line)
    {
        EXPECT_NE(line.stackPointer, 0u);
        EXPECT_GE(line.stackPointer, line.low)
            << "the raise-time stack position lies in the raising thread's stack";
        EXPECT_LT(line.stackPointer, line.high);
    }

    void OpenOwnFormat()
    {
        ASSERT_EQ(control->put_PlayType(svTalvoricMultipleBuffer), S_OK);
        ASSERT_EQ(control->put_BufferSize(14976), S_OK);
        ASSERT_EQ(control->Open(-1), S_OK);
    }
    void QueueChunks(std::size_t count)
    {
        for (std::size_t i = 0; i < count; ++i) {
            VARIANT_BOOL queued = VARIANT_FALSE;
            ASSERT_EQ(control->QueueBuffer(ByteString(std::string(1008, static_cast<char>(0x11 + i))).get(),
                                           &queued),
                      S_OK);
        }
    }

    // Dialog types and end operations of the module's options.
    static constexpr int kNoDialog = 0, kMessageBox = 1, kClassicDialog = 2;
    static constexpr int kNoEnd = 0, kTerminate = 1, kRestart = 2;

    HMODULE library_ = nullptr;
    void (*setReportOptions_)(int dialogType, int autoCrashOperation) = nullptr;
    std::filesystem::path profile_; // the profile the reports go to
    std::size_t logStart_ = 0;
    int countStart_ = 0;
    int (*dispatchCount_)() = nullptr;
    void (*arm_)(const char*) = nullptr;
    TextExport dispatchLog_ = nullptr;
    TextExport registry_ = nullptr;
    ComApartment apartment;
    ComPtr<ISonvelo> control;
    EventSink* sink = nullptr;
};

// The same, with every dialog of this process recorded and its default button pressed.
class FaultBuild : public FaultBuildLibrary {
protected:
    DialogWatcher watcher;
};
