// A program that links the crash reporter but carries no reporter data of its own: the
// reporter starts uninstalled, diverts none of the program's imports and reports nothing.
#include "crashreport/CrashReporter.h"
#include "dispatch/Dispatcher.h"
#include "capture/ImportPatch.h"
#include "crashreport/ReporterTestHook.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <stdexcept>
#include <vector>

using namespace crashreport;

namespace {

std::atomic<int> gDispatches{0};

void CountDispatch(const TDispatchParams&, const TNotifyParams&)
{
    ++gDispatches;
}

std::vector<void*> KernelSlots(HMODULE module)
{
    std::vector<void*> values;
    for (void** slot : ImportSlots(module, "kernel32.dll"))
        values.push_back(*slot);
    return values;
}

} // namespace

TEST(ModuleWithoutData, StaysUninstalledAndReportsNothing)
{
    const HMODULE program = GetModuleHandleW(nullptr);
    const std::vector<void*> before = KernelSlots(program);
    ASSERT_FALSE(before.empty());
    StartCrashReporter(program, nullptr);
    SetDispatchObserver(&CountDispatch);

    EXPECT_FALSE(IsQuenzelLogInstalled());
    EXPECT_EQ(KernelSlots(program), before) << "no import diverted";
    const std::runtime_error error("nobody hears this");
    EXPECT_FALSE(StandardQuenzelNotify(&error, nullptr));
    EXPECT_FALSE(StandardQuenzelError("nobody hears this"));
    EXPECT_FALSE(ShowLastExceptionData());
    bool ownHandling = false;
    try {
        throw std::runtime_error("caught here");
    } catch (...) {
        ownHandling = ExceptionManager(TRaiserType::Local);
    }
    EXPECT_TRUE(ownHandling) << "the caller handles it itself";
    EXPECT_EQ(gDispatches.load(), 0);

    StopCrashReporter();
    EXPECT_EQ(KernelSlots(program), before);
}
