// The control's report events reached from another module through its plain exports only
// (report_handlers.dll): the handler object registered last is asked first, the global handler
// last; custom data becomes the report's "Custom Information"; a handler that clears Handled
// ends the report before its dialog, one that clears Execute at the display's announcement
// skips the dialog.
#include "win/crashreport/FaultBuildFixture.h"
#include "report/Qzlogfile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

using namespace crashreport;

namespace {

class ReportEvents : public FaultBuild {
protected:
    void SetUp() override
    {
        FaultBuild::SetUp();
        handlers_ = LoadLibraryW((ModuleFolder() + L"report_handlers.dll").c_str());
        ASSERT_TRUE(handlers_) << "the handlers' module";
        install_ = HandlerExport<int (*)(HMODULE, int)>("ReportHandlersInstall");
        remove_ = HandlerExport<void (*)()>("ReportHandlersRemove");
        log_ = HandlerExport<TextExport>("ReportHandlersLog");
        ASSERT_TRUE(install_ && remove_ && log_);
        setReportOptions_(kClassicDialog, kNoEnd); // the watcher answers the dialog
        std::filesystem::create_directories(profile_ / "QuenzelLog");
    }
    void TearDown() override
    {
        if (remove_)
            remove_();
        FreeLibrary(handlers_);
        FaultBuild::TearDown();
    }
    template <class Function>
    Function HandlerExport(const char* name)
    {
        return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(handlers_, name)));
    }
    TLogFile ReadLog() const
    {
        TLogFile log;
        std::ifstream file(profile_ / "QuenzelLog" / "SonveloXControl1.qzf", std::ios::binary);
        std::ostringstream bytes;
        bytes << file.rdbuf();
        log.LoadFromStream(bytes.str());
        return log;
    }
    // Error dialogs seen so far.
    std::size_t ErrorDialogs() const
    {
        std::size_t count = 0;
        for (const SeenDialog& seen : watcher.Seen())
            count += seen.caption == L"Error occurred" ? 1 : 0;
        return count;
    }

    HMODULE handlers_ = nullptr;
    int (*install_)(HMODULE, int) = nullptr;
    void (*remove_)() = nullptr;
    TextExport log_ = nullptr;
};

TEST_F(ReportEvents, HandlersOfAnotherModuleDecideTheReportInTheirOrder)
{
    auto callQuenzelLog =
        Export<void(WINAPI*)(const wchar_t*, const wchar_t*, const wchar_t*)>("CallQuenzelLog");
    ASSERT_TRUE(callQuenzelLog);
    struct Case {
        int scenario;
        const char* noted;
        std::size_t dialogs; // error dialogs shown by the report
        bool logged;
    } cases[] = {
        {1,
         "notify:second:EOleSysError notify:first:EOleSysError notify:global:EOleSysError data:Operator=Ann, "
         "Channel = 2  "
         "action:0 action:1 action:2 action:3 ",
         1, true},
        {2, "notify:stop ", 0, false},
        {3, "action:0 action:2 action:3 ", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scenario);
        remove_();
        ASSERT_EQ(install_(library_, c.scenario), 1);
        const std::size_t logged = ReadLog().GetCount();
        const std::size_t dialogs = ErrorDialogs();
        callQuenzelLog(L"EOleSysError", L"Catastrophic failure", L"Form1.Button1Click\r\n");
        EXPECT_EQ(Text(log_), c.noted);
        EXPECT_EQ(ErrorDialogs() - dialogs, c.dialogs);
        EXPECT_EQ(ReadLog().GetCount() - logged, c.logged ? 1u : 0u);
    }
    TLogFile log = ReadLog();
    ASSERT_GE(log.GetCount(), 1u);
    const std::string report = log.GetItem(0);
    EXPECT_EQ(log.GetItemValue("8.1", 0), "Ann");
    EXPECT_EQ(log.GetItemValue("8.2", 0), "2");
    const std::size_t section = report.find("Custom Information:");
    EXPECT_NE(section, std::string::npos) << report;
    EXPECT_LT(section, report.find("Call Stack Information:")) << report;
    EXPECT_NE(report.find("Channel", section), std::string::npos) << "labelled by the trimmed name";
}

} // namespace
