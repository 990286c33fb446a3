#include "windows/MonitorPane.h"

#include "streams/FileStream.h"
#include "widgets/Memo.h"

namespace {

const char kLogFile[] = "VirAre.log";

} // namespace

MonitorPane::MonitorPane(TMemo& memo, const std::string& folder) : memo_(memo), folder_(folder)
{
    memo_.SetKeptChars(kPaneKeptChars);
}

std::string MonitorPane::LogPath() const
{
    return folder_ + kLogFile;
}

void MonitorPane::Add(const std::string& text, bool show)
{
    // A log file that cannot be opened is skipped.
    if (logging_) {
        AppendToFile(LogPath(), markers_ + text + "\r\n");
        markers_.clear();
    }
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
    if (logging_) {
        AppendToFile(LogPath(), markers_ + marker);
        markers_.clear();
    }
}

void MonitorPane::LogMarkerLater(const char* marker)
{
    // Opening the log for every block of a download would cost more than the
    // rest of its handling.
    if (logging_)
        markers_ += marker;
}

void MonitorPane::FlushMarkers()
{
    if (!markers_.empty())
        LogMarker("");
}

void MonitorPane::ClearLog()
{
    markers_.clear();
    TruncateFile(LogPath());
}

void MonitorPane::SetLogging(bool on)
{
    if (!on)
        FlushMarkers();
    logging_ = on;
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
