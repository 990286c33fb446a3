#include "main/MainViewRules.h"

#include "lang/LanguageTables.h"
#include "recorders/Recorder.h"

AllertEnabling AllertEnablingRule(const Recorder* selected)
{
    if (!selected || selected->State == Unregistered)
        return {false, false};
    switch (selected->State) {
    case Registered:
    case Active:
        return {true, false};
    case Allert:
    case ActiveAllert:
        return {false, true};
    case Monitoring:
        // Listened to: the state it would go back to decides.
        if (selected->PrevState == ActiveAllert)
            return {false, true};
        if (selected->PrevState == Active)
            return {true, false};
        return {};
    default:
        return {};
    }
}

std::string DeviceCountText(std::size_t count, const MessageTexts& texts)
{
    return std::to_string(count) + " " + texts.Text(count == 1 ? 60 : 56);
}

std::string ActiveCountText(std::size_t count, const MessageTexts& texts)
{
    if (count == 0)
        return "  ";
    return std::to_string(count) + " " + texts.Text(count == 1 ? 59 : 55);
}

std::array<int, 4> StatusPanelWidths(bool panel1Visible, int panel1Width, int panel2Width)
{
    if (panel1Visible)
        return {90, panel1Width - 90, 110, panel2Width - 110};
    return {90, (2 * panel2Width - 330) / 5, 110, (3 * panel2Width - 495) / 5};
}
