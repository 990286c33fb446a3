#pragma once

// Page controls: tabs along the top, each showing one page of controls.
// Pages are named components of the control's owner.

#include "windowing/WinControl.h"

#include <functional>
#include <string>
#include <vector>

class TPageControl;

class TTabSheet : public TWinControl {
public:
    TTabSheet(TComponent* owner, TPageControl& pageControl, std::string name);

protected:
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

class TPageControl : public TWinControl {
public:
    TPageControl(TComponent* owner, TWinControl* parent, std::string name, int left, int top, int width,
                 int height);

    // A new page at the end, with its tab.
    TTabSheet& AddPage(std::string name, const std::string& caption);
    int PageCount() const { return static_cast<int>(pages_.size()); }
    TTabSheet& Page(int index) const { return *pages_.at(static_cast<std::size_t>(index)); }
    std::string PageCaption(int index) const;
    void SetPageCaption(int index, const std::string& caption);
    int ActivePageIndex() const;
    // Shows that page; an index with no page is ignored.
    void SetActivePageIndex(int index);

    // After the operator chose another tab.
    std::function<void()> OnChange;

protected:
    bool Notify(NMHDR& header, LRESULT& result) override;
    void Resized() override;

private:
    void PlacePages();
    void ShowActivePage();

    std::vector<TTabSheet*> pages_; // not owned: components of the control's owner
};
