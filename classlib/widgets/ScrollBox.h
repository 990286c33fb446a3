#pragma once

// TScrollBox: a windowed container that scrolls its children with a
// horizontal and a vertical scroll bar of its own window. A bar shows while
// the children reach beyond the client area; scrolling moves the children.

#include "windowing/WinControl.h"

class TScrollBox;

enum class TScrollBarKind { sbHorizontal, sbVertical };

class TControlScrollBar {
public:
    TControlScrollBar(TScrollBox& box, TScrollBarKind kind) : box_(box), kind_(kind) {}
    TControlScrollBar(const TControlScrollBar&) = delete;
    TControlScrollBar& operator=(const TControlScrollBar&) = delete;

    TScrollBarKind Kind() const { return kind_; }
    // How far the content is scrolled, 0 .. Range - the client extent.
    int Position() const { return position_; }
    // Scrolls the children there (clamped).
    void SetPosition(int value);
    // The extent of the content: the children's far edge, unscrolled.
    int Range() const { return range_; }
    // Pixels per line step.
    int Increment() const { return increment_; }
    void SetIncrement(int value) { increment_ = value > 0 ? value : 1; }
    // The bar is shown in the window.
    bool IsScrollBarVisible() const;

private:
    friend class TScrollBox;

    int ClientExtent() const;
    int MaxPosition() const;
    // A scroll message's code: the new position; false for none.
    bool PositionFor(WORD code, int& position) const;

    TScrollBox& box_;
    TScrollBarKind kind_;
    int position_ = 0;
    int range_ = 0;
    int increment_ = 8;
};

class TScrollBox : public TWinControl {
public:
    // A window with a client edge, `width` x `height` at (left, top) of `parent`.
    TScrollBox(TComponent* owner, TWinControl* parent, std::string name, int left = 0, int top = 0,
               int width = 185, int height = 41);

    TControlScrollBar& HorzScrollBar() { return horz_; }
    TControlScrollBar& VertScrollBar() { return vert_; }
    // Measures the children again and shows or hides the bars.
    void UpdateScrollBars();
    // Moves every child by (dx, dy).
    void ScrollBy(int dx, int dy);

protected:
    struct DeferWindow {};
    // Leaves the window to the derived constructor (CreateHandle with
    // DefaultParams, adapted).
    TScrollBox(TComponent* owner, TWinControl* parent, std::string name, DeferWindow);
    static CreateParams DefaultParams(int left, int top, int width, int height);

    // A scroll message of one bar: scrolls by its code.
    virtual void ScrollMessage(TControlScrollBar& bar, WORD code);
    void Resized() override;
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    TControlScrollBar horz_{*this, TScrollBarKind::sbHorizontal};
    TControlScrollBar vert_{*this, TScrollBarKind::sbVertical};
    bool updating_ = false;
};
