// The dispatcher of this program's own reporter (reporter data of its own: a version alone,
// stand-ins/DelegationHostData.rc), with a report step of the test's: every way a dispatch ends
// leaves no raise-time state behind for the thread's next report, and a fault of a guarded
// boundary met while a report runs leaves the state that report points at as it was.
#include "crashreport/CrashReporter.h"
#include "crashreport/ReporterTestHook.h"
#include "capture/ThreadExceptionState.h"
#include "win/crashreport/DeeperStack.h"
#include "dispatch/Dispatcher.h"

#include "runtime/ExceptionSink.h"
#include "support/Exceptions.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <vector>

using namespace crashreport;

namespace {

// What a report step received.
struct TSeen {
    std::uintptr_t stackPointer = 0;
    bool context = false;
    DWORD code = 0;
};

// The report step of the running test; none: the report is only noted.
std::function<bool(const TDispatchParams&)> gStep;
std::vector<TSeen> gSeen;

bool TestStep(const TDispatchParams& params, const TNotifyParams&)
{
    gSeen.push_back(
        {params.stackPointer, params.context != nullptr, params.record ? params.record->ExceptionCode : 0});
    return gStep ? gStep(params) : false;
}

volatile int* NullAddress()
{
    static volatile int* volatile null = nullptr;
    return null;
}

volatile int* OtherAddress()
{
    static volatile int* volatile other = reinterpret_cast<volatile int*>(0x18);
    return other;
}

// A fault ended by the guard of a boundary, reported there.
void FaultAt(TBoundary boundary, volatile int* (*address)())
{
    CatchAtBoundary(boundary, 0, [address] { return *address(); });
}

bool InException(DWORD threadId)
{
    for (const TThreadInfo& entry : RegisteredThreads())
        if (entry.threadId == threadId)
            return entry.inException;
    return false;
}

class Dispatch : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        StartCrashReporter(GetModuleHandleW(nullptr), nullptr);
        SetReportStep(&TestStep);
    }
    static void TearDownTestSuite() { StopCrashReporter(); }
    void SetUp() override
    {
        ASSERT_TRUE(IsQuenzelLogInstalled()) << "this program carries reporter data";
        gSeen.clear();
        gStep = nullptr;
    }
    void TearDown() override
    {
        gStep = nullptr;
        SetQuenzelLogState(true);
        SetQuenzelLogInThread(GetCurrentThreadId(), true);
    }
};

// However the dispatch of an exception ends (an abort the manager or the dispatcher meets, the
// reporter or the thread switched off, a report that throws, a report), the thread's next
// notify is reported from its own stack position, without the earlier context and record, and
// the thread is no longer marked in its exception.
TEST_F(Dispatch, EveryWayOutLeavesNoRaiseStateForTheNextNotify)
{
    const DWORD self = GetCurrentThreadId();
    ASSERT_FALSE(RegisteredThreads().empty());
    auto managed = [](auto raise) {
        try {
            raise();
        } catch (...) {
            ExceptionManager(TRaiserType::Local);
        }
    };
    const auto throwing = [](const TDispatchParams&) -> bool { throw std::runtime_error("in the report"); };
    struct Case {
        const char* name;
        std::function<void()> exit;
    } cases[] = {
        {"an abort the manager meets", [&] { managed([] { throw EAbort("Operation aborted"); }); }},
        {"an abort notified",
         [] {
             const EAbort abort("Operation aborted");
             StandardQuenzelNotify(&abort, reinterpret_cast<const void*>(&NullAddress));
         }},
        {"the reporter switched off",
         [&] {
             SetQuenzelLogState(false);
             managed([] { throw std::runtime_error("switched off"); });
             SetQuenzelLogState(true);
         }},
        {"the thread switched off",
         [&] {
             SetQuenzelLogInThread(self, false);
             managed([] { throw std::runtime_error("switched off"); });
             SetQuenzelLogInThread(self, true);
         }},
        {"a fault, the thread switched off",
         [&] {
             SetQuenzelLogInThread(self, false);
             FaultAt(TBoundary::Timer, &NullAddress);
             SetQuenzelLogInThread(self, true);
         }},
        {"a throw whose report throws",
         [&] {
             gStep = throwing;
             managed([] { throw std::runtime_error("reported"); });
             gStep = nullptr;
         }},
        {"a fault whose report throws",
         [&] {
             gStep = throwing;
             FaultAt(TBoundary::Timer, &NullAddress);
             gStep = nullptr;
         }},
        {"a fault reported", [] { FaultAt(TBoundary::Timer, &NullAddress); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ForgetRaise(CurrentExceptionState());
        const std::uintptr_t deeper = RunDeeper(c.exit);
        EXPECT_FALSE(InException(self)) << "the thread is out of its exception";
        gSeen.clear();
        const std::runtime_error next("next");
        ASSERT_TRUE(StandardQuenzelNotify(&next, reinterpret_cast<const void*>(&NullAddress)));
        ASSERT_EQ(gSeen.size(), 1u);
        EXPECT_GT(gSeen[0].stackPointer, deeper) << "the notify's own stack position";
        EXPECT_FALSE(gSeen[0].context);
        EXPECT_EQ(gSeen[0].code, 0ul);
    }
}

// A fault of a guarded paint, timer or COM member while the thread reports a fault (a dialog
// pumps its messages) is not reported again and leaves the context and record the report points
// at as they were; so does a throw caught at a boundary. The report ends with the thread's state
// forgotten.
TEST_F(Dispatch, AFaultAtABoundaryInsideAReportLeavesTheReportsState)
{
    struct Case {
        const char* name;
        std::function<void()> inside;
    } cases[] = {
        {"paint", [] { FaultAt(TBoundary::WindowProcedure, &OtherAddress); }},
        {"timer", [] { FaultAt(TBoundary::Timer, &OtherAddress); }},
        {"COM member", [] { FaultAt(TBoundary::ComMember, &OtherAddress); }},
        {"throw at a timer",
         [] { CatchAtBoundary(TBoundary::Timer, 0, []() -> int { throw std::runtime_error("inside"); }); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int reports = 0;
        bool same = false;
        std::uintptr_t readAt = 1;
        gStep = [&](const TDispatchParams& params) {
            if (reports++ > 0 || !params.context || !params.record)
                return false;
            const CONTEXT context = *params.context;
            const EXCEPTION_RECORD record = *params.record;
            const std::uintptr_t stackPointer = CurrentExceptionState().raiseStackPointer;
            c.inside();
            same = std::memcmp(&context, params.context, sizeof context) == 0 &&
                   std::memcmp(&record, params.record, sizeof record) == 0 &&
                   CurrentExceptionState().raiseStackPointer == stackPointer;
            readAt = params.record->ExceptionInformation[1];
            return false;
        };
        FaultAt(TBoundary::Timer, &NullAddress);
        gStep = nullptr;
        EXPECT_EQ(reports, 1) << "the inner exception is not reported";
        EXPECT_TRUE(same) << "the report's context, record and stack position stayed";
        EXPECT_EQ(readAt, 0u) << "the report's record is its own fault's";
        const TThreadExceptionState& thread = CurrentExceptionState();
        EXPECT_EQ(thread.raiseStackPointer, 0u);
        EXPECT_EQ(thread.context.ContextFlags, 0u);
        EXPECT_EQ(thread.record.ExceptionCode, 0u);
    }
}

} // namespace
