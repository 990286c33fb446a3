// The main window's views: the pictures of the two lists and their column
// headers, and what follows a change of size.
#include "main/Monitormain.h"

#include "widgets/ListView.h"
#include "main/MainViewRules.h"
#include "widgets/Memo.h"
#include "widgets/Panel.h"
#include "widgets/StatusBar.h"
#include "windows/StateImages.h"

#include <algorithm>

void TMonitorMainForm::CreateViews()
{
    ListView2.SetImages(CreateStateImages());
    ListView2.SetColumnImage(0, kStateColumnImage);
    ListView2.SetColumnImage(3, kStartUpColumnImage);
    ListView1.SetImages(CreateStateImages());
    ListView1.SetColumnImage(0, kStateColumnImage);
    ListView1.SetColumnImage(4, kDirectionColumnImage);

    // The right panel follows the left one once the window has laid them out again.
    Panel1.OnResize = [this] { Resized(); };
    Panel2.OnResize = [this] {
        // Without the monitor pane the active list fills the right panel.
        if (!Memo1.Visible())
            ListView1.SetHeight(Panel2.Height());
        Resized();
    };
}

void TMonitorMainForm::Resized()
{
    const auto widths = StatusPanelWidths(Panel1.Visible(), Panel1.Width(), Panel2.Width());
    for (int panel = 0; panel < static_cast<int>(widths.size()); ++panel)
        StatusBar1.SetPanelWidth(panel, std::max(widths[panel], 0));
    DrawList();
    DrawActiveList();
}
