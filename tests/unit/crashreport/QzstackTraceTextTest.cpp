// The memory manager's stack text: the lines of chosen entries, the passes that relax the
// choice, the line cut and the buffer's end.
#include "report/StackTraceText.h"

#include <gtest/gtest.h>

#include <map>

using namespace crashreport;

namespace {

TQuenzelDebugInfo Info(TQuenzelDebugDetail detail, const char* procedure = "", std::int32_t line = 0)
{
    TQuenzelDebugInfo info;
    info.detail = detail;
    info.moduleName = "C:\\Program Files\\Monitor\\Monitor.exe";
    if (detail >= ddUnitAndProcedure)
        info.unitName = "MainForm";
    if (detail >= ddProcedure) {
        info.className = "TMainForm";
        info.procedureName = procedure;
    }
    info.line = line;
    info.procedureLine = 3;
    return info;
}

struct Trace {
    std::map<std::uint64_t, TQuenzelDebugInfo> records; // by value
    std::string text;
    std::size_t length = 0;
    void Write(const std::vector<std::uint64_t>& entries, bool a, bool b, bool procedureLine = false)
    {
        std::string buffer(entries.size() * 257 + 1, '#');
        TQzStackTraceSource source;
        source.readable = [this](std::uint64_t value) { return records.count(value) != 0; };
        source.lookup = [this](std::uint64_t value) { return records.at(value); };
        length = WriteStackTrace(entries, buffer.data(), a, b, procedureLine, source);
        text = buffer.substr(0, buffer.find('#'));
    }
};

} // namespace

TEST(QzstackTraceText, LineText)
{
    EXPECT_EQ(StackTraceLine(0x401234, Info(ddSourceCode, "Play", 12), false),
              " 00401234 [Monitor.exe] MainForm - TMainForm.Play (Line: 12)");
    EXPECT_EQ(StackTraceLine(0x401234, Info(ddSourceCode, "Play", 12), true),
              " 00401234 [Monitor.exe] MainForm - TMainForm.Play (Line: 12[3])");
    EXPECT_EQ(StackTraceLine(0x10, Info(ddModule), false), " 00000010 [Monitor.exe] ");
    TQuenzelDebugInfo none;
    EXPECT_EQ(StackTraceLine(0x7FF612345678, none, false), " 7FF612345678 ");

    TQuenzelDebugInfo longName = Info(ddProcedure, "");
    longName.className = std::string(100, 'C');
    longName.procedureName = std::string(300, 'p');
    const std::string line = StackTraceLine(0x401000, longName, false);
    EXPECT_EQ(line.size(), 255u);
    EXPECT_EQ(line.find(std::string(66, 'C')), std::string::npos); // the class part stops at 65
}

TEST(QzstackTraceText, PassesAndBuffer)
{
    Trace t;
    t.records[0x1000] = Info(ddModule);
    t.records[0x2000] = Info(ddSourceCode, "Play", 12);
    t.records[0x3000] = Info(ddProcedure, "Stop");
    t.records[0x4000] = Info(ddUnitAndProcedure, "Open");

    // A first entry that is no address writes nothing.
    t.Write({0, 0x2000}, false, false);
    EXPECT_EQ(t.length, 0u);
    EXPECT_EQ(t.text, "");

    t.Write({0x2000}, false, false, true);
    EXPECT_EQ(t.text,
              std::string("\r\n 00002000 [Monitor.exe] MainForm - TMainForm.Play (Line: 12[3])") + '\0');
    EXPECT_EQ(t.length, t.text.size() - 1);

    // Module level first, source line second: the first pass writes the second entry, the later
    // passes start after it.
    t.Write({0x1000, 0x2000}, false, false);
    EXPECT_EQ(t.text, std::string("\r\n 00002000 [Monitor.exe] MainForm - TMainForm.Play (Line: 12)") + '\0');

    // The choice relaxes pass by pass: source lines, then unit and procedure, then everything.
    t.Write({0x2000, 0x4000, 0x1000, 0x3000}, false, false);
    EXPECT_EQ(t.text,
              std::string("\r\n 00002000 [Monitor.exe] MainForm - TMainForm.Play (Line: 12)"
                          "\r\n 00004000 [Monitor.exe] MainForm - TMainForm.Open "
                          "\r\n 00001000 [Monitor.exe] \r\n 00003000 [Monitor.exe] - TMainForm.Stop ") +
                  '\0');

    // Both choices set: every entry in order, in one pass; an unreadable value ends the entries.
    t.Write({0x3000, 0x1000, 0x5000, 0x2000}, true, true);
    EXPECT_EQ(t.text,
              std::string("\r\n 00003000 [Monitor.exe] - TMainForm.Stop \r\n 00001000 [Monitor.exe] ") +
                  '\0');
}
