// The crash report's time from fault to log: the control library's test
// build (bin/faults) in this host, an access violation armed in a COM member
// (QueueBuffer) on the host's thread, and the time from the call to the
// report in the log file of a fresh profile. No dialog and no end of the
// host, so the figure is the reporter's own work (with its dialog, the log is
// written once the operator closed it). Beside it, measured in the same run:
// the control's start in this host (library loaded, reporter started,
// control created), a throw caught inside the same member (the exception
// machinery without a report) and the member without a fault. Not a test;
// run by hand (tools/bench.sh runs it):
//   wine crash_report_bench.exe PATH-OF-THE-TEST-BUILD-DLL [FAULTS]   (default 10)

#include "SonveloXControl1_h.h"

#include <windows.h>
#include <objbase.h>
#include <oleauto.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

struct BstrFree {
    void operator()(BSTR text) const { SysFreeString(text); }
};
using Bstr = std::unique_ptr<OLECHAR, BstrFree>;

template <class Interface>
struct Release {
    void operator()(Interface* object) const { object->Release(); }
};

// Every report of the profile's log files (each holds its own reports).
std::string ReportsIn(const std::filesystem::path& profile)
{
    std::string text;
    std::error_code error;
    const std::filesystem::path folder = profile / "QuenzelLog";
    if (!std::filesystem::exists(folder, error))
        return text;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        if (it->path().extension() != ".qzf")
            continue;
        std::ifstream file(it->path(), std::ios::binary);
        text.append(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    return text;
}

struct Spread {
    double median, low, high;
};

Spread Of(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return {values[values.size() / 2], values.front(), values.back()};
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::printf("usage: crash_report_bench.exe PATH-OF-THE-TEST-BUILD-DLL [FAULTS]\n");
        return 2;
    }
    const int faults = argc > 2 ? std::max(1, std::atoi(argv[2])) : 10;
    const std::wstring dll = std::filesystem::u8path(argv[1]).wstring();
    if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)))
        return 1;

    // The control's start: library and reporter, then the control.
    const Clock::time_point loading = Clock::now();
    const HMODULE library = LoadLibraryW(dll.c_str());
    if (!library) {
        std::printf("the test build of the control library does not load (%lu)\n", GetLastError());
        return 1;
    }
    const auto find = [&](const char* name) {
        return reinterpret_cast<void*>(GetProcAddress(library, name));
    };
    const auto getClassObject =
        reinterpret_cast<HRESULT(WINAPI*)(REFCLSID, REFIID, void**)>(find("DllGetClassObject"));
    const auto arm = reinterpret_cast<void (*)(const char*)>(find("SonveloArmFault"));
    const auto setProfile = reinterpret_cast<void (*)(const char*)>(find("SonveloSetReportProfile"));
    const auto windowedHost = reinterpret_cast<void (*)(int)>(find("SonveloTakeAsWindowedHost"));
    const auto setReportOptions = reinterpret_cast<void (*)(int, int)>(find("SonveloSetReportOptions"));
    if (!getClassObject || !arm || !setProfile || !windowedHost || !setReportOptions) {
        std::printf("the library is not the test build: its exports are missing\n");
        return 1;
    }
    ISonvelo* created = nullptr;
    {
        IClassFactory* factory = nullptr;
        if (FAILED(getClassObject(CLSID_Sonvelo, IID_IClassFactory, reinterpret_cast<void**>(&factory))))
            return 1;
        const HRESULT result =
            factory->CreateInstance(nullptr, IID_ISonvelo, reinterpret_cast<void**>(&created));
        factory->Release();
        if (FAILED(result))
            return 1;
    }
    const std::unique_ptr<ISonvelo, Release<ISonvelo>> control(created);
    const double start = Milliseconds(loading, Clock::now());

    // This console program goes on after its reports; no dialog, no end.
    windowedHost(1);
    setReportOptions(0, 0);
    const Bstr chunk(SysAllocStringByteLen(std::string(1008, '\x11').data(), 1008));
    const auto call = [&](const char* fault) {
        if (fault)
            arm(fault);
        VARIANT_BOOL queued = VARIANT_FALSE;
        return control->QueueBuffer(chunk.get(), &queued);
    };

    // The member alone (no output is open: it takes nothing), many calls a sample.
    constexpr int kCallsPerSample = 100;
    std::vector<double> plain, caught, returned, logged;
    for (int i = 0; i < faults; ++i) {
        const Clock::time_point from = Clock::now();
        for (int j = 0; j < kCallsPerSample; ++j)
            call(nullptr);
        plain.push_back(Milliseconds(from, Clock::now()) * 1000 / kCallsPerSample);
    }
    // A throw the member catches itself: not reported (the default options).
    for (int i = 0; i < faults; ++i) {
        const Clock::time_point from = Clock::now();
        call("QueueBufferHandled");
        caught.push_back(Milliseconds(from, Clock::now()) * 1000);
    }

    const std::filesystem::path base = std::filesystem::temp_directory_path() /
                                       ("crash-report-bench-" + std::to_string(GetCurrentProcessId()));
    int missing = 0;
    for (int i = 0; i < faults; ++i) {
        // A fresh profile each time: every report is its log's first.
        const std::filesystem::path profile = base / std::to_string(i);
        std::filesystem::create_directories(profile);
        setProfile(profile.string().c_str());
        const Clock::time_point from = Clock::now();
        const HRESULT result = call("QueueBufferNullRead");
        const Clock::time_point back = Clock::now();
        Clock::time_point seen = back;
        while (ReportsIn(profile).find("Access violation at address ") == std::string::npos) {
            seen = Clock::now();
            if (Milliseconds(from, seen) > 30000)
                break;
            Sleep(1);
        }
        if (result != DISP_E_EXCEPTION || Milliseconds(from, seen) > 30000) {
            ++missing;
            continue;
        }
        returned.push_back(Milliseconds(from, back));
        logged.push_back(Milliseconds(from, seen));
    }
    setProfile(nullptr);
    std::error_code ignored;
    std::filesystem::remove_all(base, ignored);

    if (logged.empty()) {
        std::printf("no fault reached the log (%d of %d missing)\n", missing, faults);
        return 1;
    }
    const Spread log = Of(logged), back = Of(returned), none = Of(plain), thrown = Of(caught);
    std::printf("fault to log %8.1f ms (%.1f-%.1f; the faulting call returned after %.1f ms), %zu faults%s\n",
                log.median, log.low, log.high, back.median, logged.size(),
                missing ? (", " + std::to_string(missing) + " not logged").c_str() : "");
    std::printf("control's start %6.1f ms (library loaded, reporter started, control created)\n", start);
    std::printf("caught throw    %8.1f us (%.1f-%.1f)\n", thrown.median, thrown.low, thrown.high);
    std::printf("member alone    %8.2f us (%.2f-%.2f)\n", none.median, none.low, none.high);
    return missing ? 1 : 0;
}
