#include "base/ReporterTexts.h"

#include "support/Exceptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace crashreport;

namespace {

TEST(ReporterTexts, VersionsWithinAHundredAboveTheBaseAreCompatible)
{
    EXPECT_TRUE(IsCompatibleVersion(6000));
    EXPECT_TRUE(IsCompatibleVersion(6010));
    EXPECT_TRUE(IsCompatibleVersion(6100));
    EXPECT_FALSE(IsCompatibleVersion(5999));
    EXPECT_FALSE(IsCompatibleVersion(6101));
}

TEST(ReporterTexts, ModuleNamesKeepThePartFromTheirDriveLetter)
{
    EXPECT_EQ(WithoutNtPrefix("\\??\\C:\\Program Files\\x.dll"), "C:\\Program Files\\x.dll");
    EXPECT_EQ(WithoutNtPrefix("\\\\?\\D:\\a\\b.dll"), "D:\\a\\b.dll");
    EXPECT_EQ(WithoutNtPrefix("C:\\plain.dll"), "C:\\plain.dll");
    EXPECT_EQ(WithoutNtPrefix("odd?name"), "odd?name");
}

TEST(ReporterTexts, DebuggerLinesOfLastErrorsAndInternalErrors)
{
    EXPECT_EQ(WarningLine(TQuenzelLogErrorCode::eeLogError, 0x401234, "disk full"),
              "[WARNING] - Code: eeLogError - Address: 00401234 - Message: \"disk full\"");
    EXPECT_EQ(InternalErrorLine("702", 0xABC, "boom"),
              "[ERROR] - Section: 702 - Address: 00000ABC - Message: \"boom\"");
    const std::string message = "no window";
    EXPECT_EQ(StepErrorNote("GUI", &message), "[GUI] no window");
    EXPECT_EQ(StepErrorNote("Console", nullptr), "General 'Console' error.");
}

TEST(ReporterTexts, SafeExecHandsAFailureToTheCriticalErrorHandlerOnceThenAbortsSilently)
{
    std::vector<std::string> calls;
    const TCriticalError handler = [&](const std::string& text) { calls.push_back(text); };
    EXPECT_NO_THROW(SafeExec([] {}, "QzReport.Init", 0x1000, handler));
    EXPECT_THROW(SafeExec([] { throw EConvertError("bad"); }, "QzReport.Init", 0x401000, handler), EAbort);
    EXPECT_EQ(calls, (std::vector<std::string>{"QzReport.Init (Address: 00401000)"}));
    EXPECT_THROW(SafeExec([] { throw EIgnoreException("pass"); }, "QzReport.Init", 0, handler),
                 EIgnoreException);
    EXPECT_EQ(calls.size(), 1u);

    try {
        SafeExec([] { throw EConvertError("bad"); }, "ZOdiz.Done", 0, nullptr);
        ADD_FAILURE() << "no exception";
    } catch (const Exception& error) {
        EXPECT_STREQ(error.what(), "Critical error at: \"ZOdiz.Done\"\r\nError: \"bad\".");
    }
    try {
        SafeExec([] { throw 42; }, "ZOdiz.Done", 0, nullptr);
        ADD_FAILURE() << "no exception";
    } catch (const Exception& error) {
        EXPECT_STREQ(error.what(),
                     "Critical error at: \"ZOdiz.Done\"\r\nError: \"General internal error.\".");
    }
}

} // namespace
