#pragma once

// Rules of the main window's views: which Allert commands a selection
// offers, the status bar's texts and the widths of its panels.

#include <array>
#include <cstddef>
#include <optional>
#include <string>

class MessageTexts;
struct Recorder;

// Enabled state of the Allert and Remove Allert items; empty leaves them as they are.
struct AllertEnabling {
    std::optional<bool> allert;
    std::optional<bool> removeAllert;
};

// The Allert enabling rule for the selected entry (null for no selection).
AllertEnabling AllertEnablingRule(const Recorder* selected);

// Status panel 0: the number of entries, with MMF60 for one and MMF56 otherwise.
std::string DeviceCountText(std::size_t count, const MessageTexts& texts);
// Status panel 2: blank without calls, else the number with MMF59 for one and MMF55 otherwise.
std::string ActiveCountText(std::size_t count, const MessageTexts& texts);

// Widths of the four status panels after a resize of the window or of `Panel1`.
std::array<int, 4> StatusPanelWidths(bool panel1Visible, int panel1Width, int panel2Width);
