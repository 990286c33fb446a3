#pragma once

// MonitorPane: the monitor pane of the main window and its copy in
// "VirAre.log". Protocol lines are shown by the level the view settings
// chose; every line is logged while the log is switched on.

#include <cstddef>
#include <string>

class TMemo;

// Which protocol lines the monitor pane shows.
enum class TFtpMessageLevel { None, Basic, All };
// The level a protocol line is added at.
enum class PaneLevel { Always, Basic, All };

// The characters the pane keeps (about a thousand lines): a station runs
// for weeks, and the oldest lines go once the pane passes them.
inline constexpr std::size_t kPaneKeptChars = 64 * 1024;

class MonitorPane {
public:
    // `folder` is the program folder (with a trailing "\"), read at every line.
    MonitorPane(TMemo& memo, const std::string& folder);

    // A line for the pane when `show` and, while the log is on, for the log.
    void Add(const std::string& text, bool show);
    // A line shown at `level`.
    void Line(const std::string& text, PaneLevel level);
    // A line for the pane only (byte counts and debug lines are not logged).
    void Show(const std::string& text);
    // Appends a marker to the log without a line break.
    void LogMarker(const char* marker);
    // The same for a marker of a frequent event: it is kept and written with
    // the next line or marker, or by FlushMarkers, in its place.
    void LogMarkerLater(const char* marker);
    // Writes the markers kept.
    void FlushMarkers();
    // Empties the log.
    void ClearLog();

    // Whether a line of this level is shown with the current level.
    bool ShowAt(PaneLevel level) const;
    TFtpMessageLevel Level() const { return level_; }
    void SetLevel(TFtpMessageLevel level) { level_ = level; }
    bool Logging() const { return logging_; }
    void SetLogging(bool on);

private:
    std::string LogPath() const;

    TMemo& memo_;
    const std::string& folder_;
    TFtpMessageLevel level_ = TFtpMessageLevel::Basic;
    bool logging_ = false;
    std::string markers_; // kept for the next write to the log
};
