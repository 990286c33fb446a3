// The report log: reading, appending within the limit, saving, finding and changing items of a
// stored report; the names of the files that go with a report.
#include "report/Qzlogfile.h"
#include "report/Qzlogitem.h"
#include "report/ReportFiles.h"

#include "text/DateTime.h"

#include <gtest/gtest.h>

using namespace crashreport;

namespace {

struct ReportSpec {
    std::string id = "4F1A";
    std::string version = "1.2.0.0";
    bool showCount = true;
    std::string header = "QuenzelLog 6.0.10";
};

// A report as the reporter writes it: header, sections, a call-stack table, a last section.
std::string Report(const ReportSpec& spec = {})
{
    TLogItem log(0);
    log.AddHeader("Application");
    log.AddItem("Start Date", "Tue, 8 Dec 2026 09:05:03 +0100", true);
    log.AddItem("Name/Description", "Monitor.exe", true);
    log.AddItem("Version Number", spec.version, true);
    log.AddHeader("Exception");
    log.AddItem("Date", "Tue, 8 Dec 2026 09:05:04 +0100", true);
    log.AddItem("Address", "00401A2B", true);
    log.AddItem("Module Name", "SonveloXControl1.dll", true);
    log.AddItem("Module Version", "1.2.0.0", true);
    log.AddItem("Type", "EAccessViolation", true);
    log.AddItem("Message",
                "Access violation at address 00401A2B in module 'SonveloXControl1.dll'. "
                "Read of address 00000010.",
                true);
    log.AddItem("ID", spec.id, true);
    log.AddItem("Count", "1", spec.showCount);
    log.AddItem("Status", "New", true);
    log.AddItem("Note", "", true);
    log.AddHeader("User");
    log.AddItem("Privileges", "SeShutdownPrivilege - OFF\r\n\r\nKey: value\r\n", true);
    return spec.header + "\r\n\r\n" + log.GetString() + "\r\n" +
           "Call Stack Information:\r\n"
           "----------\r\n"
           "|Address |\r\n"
           "----------\r\n"
           "|00401A2B|\r\n"
           "----------\r\n"
           "\r\n"
           "Registers:\r\n"
           "----------\r\n"
           "EAX: 00000000\r\n";
}

std::string Lf(std::string text)
{
    std::string out;
    for (char ch : text)
        if (ch != '\r')
            out += ch;
    return out;
}

} // namespace

TEST(ReportLog, SavedReportsReadBack)
{
    TLogFile log;
    for (const char* id : {"0001", "0002", "0003"})
        log.Append(Report({id}), 32);
    const std::string file = log.SaveToStream();
    // Each report followed by three empty lines; the last without a fourth.
    EXPECT_EQ(file, Report({"0001"}) + "\r\n\r\n\r\n\r\n" + Report({"0002"}) + "\r\n\r\n\r\n\r\n" +
                        Report({"0003"}) + "\r\n\r\n\r\n");

    TLogFile read;
    read.LoadFromStream(file);
    ASSERT_EQ(read.GetCount(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(read.GetItem(i), Report({"000" + std::to_string(i + 1)}) + "\r\n\r\n");
        EXPECT_EQ(read.GetItemValue("2.7", i), "000" + std::to_string(i + 1));
        EXPECT_EQ(read.GetLogVersion(i), "6.0.10");
        EXPECT_FALSE(read.GetCorruptedLog(i));
    }
    // Read back, saved and read again, the reports are the same.
    TLogFile again;
    again.LoadFromStream(read.SaveToStream());
    EXPECT_EQ(again.Reports, read.Reports);
}

TEST(ReportLog, ReportsSeparatedByEmptyLinesAndDamagedPieces)
{
    const std::string one = Report({"0001"}), two = Report({"0002", "1.3.0.0", true, "QuenzelLog 5.0.2"});
    const struct {
        const char* what;
        std::string file;
        std::vector<std::string> ids;
    } cases[] = {
        {"four empty lines", one + "\r\n\r\n\r\n\r\n" + two, {"0001", "0002"}},
        {"seven empty lines", one + "\r\n\r\n\r\n\r\n\r\n\r\n\r\n" + two + "\r\n\r\n", {"0001", "0002"}},
        {"bare line feeds", Lf(one + "\r\n\r\n\r\n\r\n" + two), {"0001", "0002"}},
        {"a piece without a table",
         one + "\r\n\r\n\r\nnot a report\r\n-\r\n\r\n\r\n\r\n" + two,
         {"0001", "0002"}},
        {"no line break after the last",
         one + "\r\n\r\n\r\n\r\n" + two.substr(0, two.size() - 2),
         {"0001", "0002"}},
        {"two empty lines after the last", one + "\r\n\r\n\r\n\r\n" + two + "\r\n\r\n", {"0001", "0002"}},
        {"damaged first report", "junk\r\n\r\n\r\n\r\n" + two, {"0002"}},
        {"five bytes", "Quenz", {}},
        {"empty", "", {}},
        {"no reports at all", "[Section]\r\nKey=Value\r\n\r\n\r\n\r\n", {}},
    };
    for (const auto& c : cases) {
        TLogFile log;
        log.LoadFromStream(c.file);
        ASSERT_EQ(log.GetCount(), c.ids.size()) << c.what;
        for (std::size_t i = 0; i < c.ids.size(); ++i) {
            EXPECT_EQ(log.GetItemValue("2.7", static_cast<int>(i)), c.ids[i]) << c.what;
            EXPECT_EQ(log.GetItem(i).rfind("QuenzelLog ", 0), 0u) << c.what;
            const std::string entry = log.GetItem(i), end = "EAX: 00000000\r\n\r\n\r\n";
            ASSERT_GE(entry.size(), end.size());
            EXPECT_EQ(entry.substr(entry.size() - end.size()), end) << c.what;
        }
    }
    TLogFile log;
    log.LoadFromStream(one + "\r\n\r\n\r\n\r\n" + two);
    EXPECT_EQ(log.GetLogVersion(1), "5.0.2");
    EXPECT_EQ(log.GetItemValue("1.3", 1), "1.3.0.0");
}

TEST(ReportLog, AppendKeepsTheLimit)
{
    const struct {
        int stored;
        int limit;
        std::size_t count;
        const char* first;
    } cases[] = {
        {32, 32, 32, "0001"}, {40, 32, 32, "0009"}, {5, 32, 6, "0000"},
        {3, 1, 1, "new"},     {33, -1, 34, "0000"}, {2, 0, 1, "new"},
    };
    for (const auto& c : cases) {
        TLogFile log;
        for (int i = 0; i < c.stored; ++i) {
            char id[16];
            std::snprintf(id, sizeof id, "%04d", i);
            log.Append(Report({id}), -1);
        }
        log.Append(Report({"new"}), c.limit);
        ASSERT_EQ(log.GetCount(), c.count) << c.stored << "/" << c.limit;
        EXPECT_EQ(log.GetItemValue("2.7", 0), c.first) << c.stored << "/" << c.limit;
        EXPECT_EQ(log.GetItemValue("2.7", static_cast<int>(c.count) - 1), "new");
    }
}

TEST(ReportLog, DuplicatesStayApartAndTheirCountRises)
{
    TLogFile log;
    log.Append(Report({"AAAA"}), 32);
    log.Append(Report({"BBBB"}), 32);
    log.Append(Report({"AAAA"}), 32);
    EXPECT_EQ(log.GetCount(), 3u);
    EXPECT_EQ(log.FindItem({"2.7"}, {"AAAA"}), 2);
    EXPECT_EQ(log.FindItem({"2.7"}, {"BBBB"}), 1);
    EXPECT_EQ(log.FindItem({"2.7"}, {"CCCC"}), -1);
    EXPECT_EQ(log.FindItem({"2.7"}, {"AAA"}), -1);
    EXPECT_EQ(log.FindItem({"2.7", "2.5"}, {"CCCC", "EAccessViolation"}), 2);

    const int index = log.FindItem({"2.7"}, {"BBBB"});
    log.SetItemValue("2.8", std::to_string(std::stoi(log.GetItemValue("2.8", index)) + 1), "Count", index);
    EXPECT_EQ(log.GetItemValue("2.8", index), "2");
    EXPECT_EQ(log.GetItemValue("2.9", index), "New");
    EXPECT_EQ(log.GetItemValue("2.10", index), "");
    EXPECT_EQ(log.GetItemValue("2.8", 0), "1");
    const std::string report = log.GetItem(index);
    EXPECT_NE(report.find("\r\n  2.8 Count         : 2\r\n  2.9 Status        : New\r\n"), std::string::npos);

    // Saved and read again, the count stays.
    TLogFile read;
    read.LoadFromStream(log.SaveToStream());
    ASSERT_EQ(read.GetCount(), 3u);
    EXPECT_EQ(read.GetItemValue("2.8", 1), "2");
}

TEST(ReportLog, HiddenItemIsAddedAsTheSectionsLastLine)
{
    TLogFile log;
    log.Append(Report({"AAAA", "1.2.0.0", false}), 32);
    EXPECT_EQ(log.GetItemValue("2.8", 0), "");
    log.SetItemValue("2.8", "2", "Count", 0);
    EXPECT_NE(log.GetItem(0).find("  2.10 Note         : \r\n"
                                  "  2.8 Count         : 2\r\n"
                                  "\r\n"
                                  "User:"),
              std::string::npos);
    EXPECT_EQ(log.GetItemValue("2.8", 0), "2");
    EXPECT_EQ(log.GetItemValue("2.10", 0), "");

    // No item of the section, an item without a section number, an index out of range: nothing.
    const std::string before = log.GetItem(0);
    log.SetItemValue("9.1", "x", "Nine", 0);
    log.SetItemValue("28", "x", "Bare", 0);
    log.SetItemValue("2.8", "x", "Count", 5);
    log.SetItemValue("2.8", "x", "Count", -1);
    EXPECT_EQ(log.GetItem(0), before);
}

TEST(ReportLog, MultiLineValuesDecoded)
{
    TLogFile log;
    log.Append(Report(), 32);
    EXPECT_EQ(log.GetItemValue("3.1", 0), "SeShutdownPrivilege - OFF\r\n \r\nKey: value");
    EXPECT_EQ(log.GetItemValue("2.6", 0),
              "Access violation at address 00401A2B in module 'SonveloXControl1.dll'. "
              "Read of address 00000010.");
    EXPECT_EQ(log.FindItem({"3.1"}, {"SeShutdownPrivilege - OFF\r\n\r\nKey: value"}), 0);
    EXPECT_EQ(log.FindItem({"3.1"}, {"SeShutdownPrivilege - OFF\r\n\r\nKey: other"}), -1);
    EXPECT_EQ(log.GetItemValue("1.1", 3), "");
    EXPECT_EQ(log.GetItemValue("4.1", 0), "");
}

TEST(ReportLog, HeaderWordAndVersion)
{
    TLogFile log;
    log.Append(Report({"0001", "1.0", true, "QuenzelLog 6.0.10"}), -1);
    log.Append(Report({"0002", "1.0", true, "Crashlog 1.0"}), -1);
    EXPECT_FALSE(log.GetCorruptedLog(0));
    EXPECT_TRUE(log.GetCorruptedLog(1));
    EXPECT_TRUE(log.GetCorruptedLog(2));
    EXPECT_EQ(log.GetLogVersion(0), "6.0.10");
    log.DeleteItem(0);
    EXPECT_EQ(log.GetCount(), 1u);
    EXPECT_EQ(log.GetItemValue("2.7", 0), "0002");
    log.Clear();
    EXPECT_EQ(log.SaveToStream(), "");
}

TEST(ReportFiles, NamesOfTheFilesThatGoWithAReport)
{
    TQuenzelModuleOptions options;
    options.CommonSendOptions = TCommonSendOptions();
    TQzReportFileContext context;
    context.tempFolder = "C:\\Temp\\";
    context.logFileName = "C:\\Users\\op\\QuenzelLog\\SonveloXControl1.qzf";
    context.computerName = "PC1";
    context.exceptionTime = EncodeDate(2026, 12, 8) + EncodeTime(19, 52, 42, 0);

    EXPECT_EQ(AttachmentFileName("BugReport.zip", options, context), "BugReport.zip");
    options.CommonSendOptions.Include(sndAddDateInFileName);
    EXPECT_EQ(AttachmentFileName("C:\\Temp\\BugReport.zip", options, context),
              "BugReport__20261208195242.zip");
    options.CommonSendOptions.Include(sndAddComputerNameInFileName);
    EXPECT_EQ(AttachmentFileName("BugReport.zip", options, context), "BugReport__PC1__20261208195242.zip");
    context.computerName = "PC:2";
    options.CommonSendOptions.Exclude(sndAddDateInFileName);
    EXPECT_EQ(AttachmentFileName("Screenshot.png", options, context), "Screenshot__PC:2.png");

    EXPECT_EQ(LogCopyFileName(context), "C:\\Temp\\SonveloXControl1.qzf");
    EXPECT_EQ(ZipFileName(context), "C:\\Temp\\BugReport.zip");
    EXPECT_EQ(XMLCopyFileName(options, context), "");
    EXPECT_EQ(ScreenshotFileName(options, context), "");
    EXPECT_EQ(LastHTMLPageFileName(options, context), "");
    options.CommonSendOptions.Include(sndSendXMLLogCopy);
    options.CommonSendOptions.Include(sndSendScreenshot);
    options.CommonSendOptions.Include(sndSendLastHTMLPage);
    EXPECT_EQ(XMLCopyFileName(options, context), "C:\\Temp\\SonveloXControl1.xml");
    EXPECT_EQ(ScreenshotFileName(options, context), "C:\\Temp\\Screenshot.png");
    EXPECT_EQ(LastHTMLPageFileName(options, context), "C:\\Temp\\LastHTMLPage.html");

    // The files as a delivery made them, some under names of their own.
    TQzReportFileSet made;
    made.logCopy = "C:\\Temp\\SonveloXControl1.qzf";
    made.xmlCopy = "C:\\Temp\\SonveloXControl1-7-0.xml";
    std::vector<std::string> list = {"stale"};
    options.AttachedFiles = " a.txt ;; b.log; ";
    ListReportFiles(false, options, made, list);
    EXPECT_EQ(list, (std::vector<std::string>{"a.txt", "b.log", "C:\\Temp\\SonveloXControl1.qzf",
                                              "C:\\Temp\\SonveloXControl1-7-0.xml"}));
    options.AppendLogs = true;
    made.screenshot = "C:\\Temp\\Screenshot-7-1.png";
    made.lastPage = "C:\\Temp\\LastHTMLPage.html";
    ListReportFiles(true, options, made, list);
    EXPECT_EQ(list, (std::vector<std::string>{"a.txt", "b.log", "C:\\Temp\\Screenshot-7-1.png",
                                              "C:\\Temp\\LastHTMLPage.html",
                                              "C:\\Temp\\SonveloXControl1-7-0.xml"}));
    made.logCopy.clear();
    ListReportFiles(false, options, made, list);
    EXPECT_EQ(list,
              (std::vector<std::string>{"a.txt", "b.log", "C:\\Temp\\Screenshot-7-1.png",
                                        "C:\\Temp\\LastHTMLPage.html", "C:\\Temp\\SonveloXControl1-7-0.xml"}))
        << "a log copy not made is not listed";
}

TEST(ReportFiles, SplitToList)
{
    const struct {
        const char* text;
        const char* delimiters;
        std::vector<std::string> pieces;
    } cases[] = {
        {"", ";", {}},
        {" ; ; ", ";", {}},
        {"a;b", ";", {"a", "b"}},
        {" a , b;c ", ",;", {"a", "b", "c"}},
        {"single", ";", {"single"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> list;
        SplitToList(c.text, c.delimiters, list);
        EXPECT_EQ(list, c.pieces) << c.text;
    }
}
