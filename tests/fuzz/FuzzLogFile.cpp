// The .qzf report log: any bytes loaded, every report's items read, one changed and appended,
// and the saved log loaded again.
#include "fuzz/FuzzDriver.h"
#include "report/Qzlogfile.h"
#include "report/Qzlogitem.h"

using namespace crashreport;

namespace {

// Report puts together the text of one report, for the seeds and for the one appended to every
// loaded log. Fuzz then takes a log through its life: load, read, change the last report, append,
// save, load again and delete. Most results are dropped, since those calls only have to return;
// the one value checked is the number of reports kept.
std::string Report(const std::string& id, const std::string& count)
{
    TLogItem log(0);
    log.AddHeader("Application");
    log.AddItem("Name/Description", "Monitor.exe", true);
    log.AddItem("Version Number", "1.2.0.0", true);
    log.AddHeader("Exception");
    log.AddItem("Address", "00401A2B", true);
    log.AddItem("ID", id, true);
    log.AddItem("Count", count, true);
    log.AddItem("Note", "", true);
    return "QuenzelLog 6.0.10\r\n\r\n" + log.GetString() + "\r\n" +
           "Call Stack Information:\r\n"
           "----------\r\n"
           "|Address |\r\n"
           "----------\r\n"
           "|00401A2B|\r\n"
           "----------\r\n"
           "\r\n"
           "Registers:\r\n"
           "EAX: 00000000\r\n";
}

} // namespace

std::vector<std::string> FuzzSeeds()
{
    TLogFile two;
    two.Append(Report("4F1A", "1"), -1);
    two.Append(Report("77B0", "3"), -1);
    return {
        Report("4F1A", "1"),
        two.SaveToStream(),
        "QuenzelLog 6.0.10\n\n1. Application\n1.1 Name : x\n",
    };
}

void Fuzz(const std::uint8_t* data, std::size_t size)
{
    TLogFile log;
    log.LoadFromStream(std::string_view(reinterpret_cast<const char*>(data), size));
    const std::size_t count = log.GetCount();
    for (std::size_t i = 0; i < count; ++i) {
        log.GetItem(i);
        log.GetLogVersion(static_cast<int>(i));
        log.GetCorruptedLog(static_cast<int>(i));
        log.GetItemValue("2.3", static_cast<int>(i));
        log.GetItemValue("1.1", static_cast<int>(i));
    }
    log.GetText();
    log.FindItem({"2.3"}, {"4F1A"});
    // An empty log has no last report, and count - 1 would wrap.
    if (count) {
        const int last = static_cast<int>(count - 1);
        log.SetItemValue("2.4", "2", "Count", last);
        log.SetItemValue("9.9", "new", "Extra", last);
        log.GetItemValue("2.4", last);
    }
    // The limit covers reports already loaded: a log of five must come down to three or fewer, the
    // new one counted.
    log.Append(Report("1234", "1"), 3);
    if (log.GetCount() > 3)
        FuzzFail("more reports kept than the limit");
    TLogFile again;
    again.LoadFromStream(log.SaveToStream());
    // Asks for the count afresh, as the append has changed it since the first reading.
    if (log.GetCount())
        log.DeleteItem(0);
}
