#include "MonitorPane.h"

#include "FileStream.h"
#include "Memo.h"

namespace {

const char kLogFile[] = "VirAre.log";

} // namespace

MonitorPane::MonitorPane(TMemo& memo, const std::string& folder) : memo_(memo), folder_(folder) {}

std::string MonitorPane::LogPath() const
{
    return folder_ + kLogFile;
}

void MonitorPane::Add(const std::string& text, bool show)
{
    // A log file that cannot be opened is skipped.
    if (logging_)
        AppendToFile(LogPath(), text + "\r\n");
    if (show)
        memo_.LinesAdd(text);
}

void MonitorPane::Line(const std::string& text, PaneLevel level)
{
    Add(text, ShowAt(level));
}

void MonitorPane::Show(const std::string& text)
{
    memo_.LinesAdd(text);
}

void MonitorPane::LogMarker(const char* marker)
{
    if (logging_)
        AppendToFile(LogPath(), marker);
}

void MonitorPane::ClearLog()
{
    TruncateFile(LogPath());
}

bool MonitorPane::ShowAt(PaneLevel level) const
{
    switch (level) {
    case PaneLevel::Always:
        return true;
    case PaneLevel::Basic:
        return level_ != TFtpMessageLevel::None;
    case PaneLevel::All:
        return level_ == TFtpMessageLevel::All;
    }
    return false;
}
