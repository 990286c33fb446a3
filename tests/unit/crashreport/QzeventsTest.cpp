// The reporter's handlers: the order they are asked in, and custom data as a report section.
#include "report/EventHandlers.h"

#include <gtest/gtest.h>

namespace {

using namespace crashreport;

// The callbacks append to one string, so a single comparison checks both the sequence and which
// objects were passed over. Handlers are asked in reverse order of Add, and Globals comes last
// although it was never added.
TEST(QzEvents, TheLastRegisteredObjectRunsFirstAndTheGlobalHandlerLast)
{
    TQzEventRegistry registry;
    std::string order;
    // No callback is ever assigned to the third object, although it is added last and so would be
    // asked first; Raise has to pass over it without calling anything.
    TQuenzelLogHandlers first, second, unassigned, removed;
    first.OnExceptionNotify = [&](const TQuenzelExceptionRecord&, bool& handled) {
        order += "first(" + std::to_string(handled) + ") ";
    };
    // Clearing the flag does not end the round. The change goes through the reference to the next
    // handler, which is why "first(0)" is expected although Raise was called with true.
    second.OnExceptionNotify = [&](const TQuenzelExceptionRecord&, bool& handled) {
        order += "second ";
        handled = false;
    };
    removed.OnExceptionNotify = [&](const TQuenzelExceptionRecord&, bool&) { order += "removed "; };
    registry.Globals.OnExceptionNotify = [&](const TQuenzelExceptionRecord&, bool&) { order += "global"; };
    registry.Add(&first);
    registry.Add(&removed);
    registry.Add(&second);
    registry.Add(&unassigned);
    registry.Remove(&removed);

    const TQuenzelExceptionRecord record;
    // Starting from true makes the 0 seen by the first handler, and the false left at the end,
    // traceable to the second handler alone.
    bool handled = true;
    registry.Raise(&TQuenzelLogHandlers::OnExceptionNotify, record, handled);
    EXPECT_EQ(order, "second first(0) global");
    EXPECT_FALSE(handled);

    // Another kind reaches only its own handlers.
    order.clear();
    TQuenzelActionType action = atShowingExceptionInfo;
    bool execute = true;
    // Only this object has a handler of the second kind, so the expected text holds its output
    // alone: "0", the numeric value of atShowingExceptionInfo. The cleared flag must come back to
    // the caller's variable.
    first.OnExceptionActionNotify = [&](const TQuenzelExceptionRecord&, TQuenzelActionType a, bool& e) {
        order += std::to_string(a);
        e = false;
    };
    registry.Raise(&TQuenzelLogHandlers::OnExceptionActionNotify, record, action, execute);
    EXPECT_EQ(order, "0");
    EXPECT_FALSE(execute);
}

TEST(QzEvents, CustomDataBecomesASectionAfterTheGeneralPart)
{
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        std::string section;
    };
    // Names are padded to the longest one, so "Channel" gets one space to match "Operator", and
    // blanks around names and values are trimmed. A line without "=" still takes a number but
    // leaves name and value empty. Values are looked up by name without regard to case, so "call"
    // shows the 1 of "Call".
    const Case cases[] = {
        {"none", {}, ""},
        {"two lines",
         {"Operator=Ann", " Channel = 2 "},
         "Custom Information:\r\n-------------------\r\n  8.1 Operator: Ann\r\n  8.2 Channel : 2\r\n"},
        {"no equals sign", {"loose text"}, "Custom Information:\r\n-------------------\r\n  8.1 : \r\n"},
        {"a name twice: the first line's value",
         {"Call=1", "call=2"},
         "Custom Information:\r\n-------------------\r\n  8.1 Call: 1\r\n  8.2 call: 1\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CustomDataSection(c.lines, "Custom Information", 8), c.section);
    }

    const std::string general = "QuenzelLog 6.0.10\r\n\r\nApplication:\r\n------------\r\n  1.1 Name: x\r\n";
    std::string report = general + "\r\nCall Stack Information:\r\n";
    // The general part ends with the line break of its last row. The insertion adds the blank line
    // before the new section, while the blank line that already preceded the call stack now
    // follows it.
    InsertAfterGeneralPart(report, general.size(), "Custom:\r\n-------\r\n  8.1 A: 1\r\n");
    EXPECT_EQ(report, general + "\r\nCustom:\r\n-------\r\n  8.1 A: 1\r\n\r\nCall Stack Information:\r\n");
    const std::string before = report;
    // An empty section must add nothing, not even the blank line that separates a real one.
    InsertAfterGeneralPart(report, general.size(), "");
    EXPECT_EQ(report, before);
}

} // namespace
