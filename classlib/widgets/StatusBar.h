#pragma once

// The status bar along the bottom of a form, with panels of set widths.

#include "windowing/WinControl.h"

#include <string>
#include <vector>

class TStatusBar : public TWinControl {
public:
    TStatusBar(TComponent* owner, TWinControl* parent, std::string name, int panelCount);

    int PanelCount() const { return static_cast<int>(widths_.size()); }
    int PanelWidth(int panel) const { return widths_.at(panel); }
    void SetPanelWidth(int panel, int width);
    std::string PanelText(int panel) const;
    void SetPanelText(int panel, const std::string& text, bool centred = false);

private:
    void ApplyWidths();

    std::vector<int> widths_;
};
