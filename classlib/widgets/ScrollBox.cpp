#include "widgets/ScrollBox.h"

#include <algorithm>

namespace {

int BarOf(TScrollBarKind kind)
{
    return kind == TScrollBarKind::sbHorizontal ? SB_HORZ : SB_VERT;
}

} // namespace

bool TControlScrollBar::IsScrollBarVisible() const
{
    if (!box_.HandleAllocated())
        return false;
    const LONG_PTR style = GetWindowLongPtrW(box_.Handle(), GWL_STYLE);
    return (style & (kind_ == TScrollBarKind::sbHorizontal ? WS_HSCROLL : WS_VSCROLL)) != 0;
}

int TControlScrollBar::ClientExtent() const
{
    return kind_ == TScrollBarKind::sbHorizontal ? box_.ClientWidth() : box_.ClientHeight();
}

int TControlScrollBar::MaxPosition() const
{
    return std::max(range_ - ClientExtent(), 0);
}

void TControlScrollBar::SetPosition(int value)
{
    value = std::clamp(value, 0, MaxPosition());
    const int delta = position_ - value;
    if (delta == 0)
        return;
    position_ = value;
    if (kind_ == TScrollBarKind::sbHorizontal)
        box_.ScrollBy(delta, 0);
    else
        box_.ScrollBy(0, delta);
    if (box_.HandleAllocated())
        SetScrollPos(box_.Handle(), BarOf(kind_), position_, TRUE);
}

bool TControlScrollBar::PositionFor(WORD code, int& position) const
{
    const int page = std::max(ClientExtent(), 1);
    switch (code) {
    case SB_LINEUP:
        position = position_ - increment_;
        return true;
    case SB_LINEDOWN:
        position = position_ + increment_;
        return true;
    case SB_PAGEUP:
        position = position_ - page;
        return true;
    case SB_PAGEDOWN:
        position = position_ + page;
        return true;
    case SB_TOP:
        position = 0;
        return true;
    case SB_BOTTOM:
        position = MaxPosition();
        return true;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        info.fMask = SIF_TRACKPOS;
        if (!box_.HandleAllocated() || !GetScrollInfo(box_.Handle(), BarOf(kind_), &info))
            return false;
        position = info.nTrackPos;
        return true;
    }
    default:
        return false;
    }
}

CreateParams TScrollBox::DefaultParams(int left, int top, int width, int height)
{
    CreateParams params;
    params.className = L"TScrollBox";
    params.ownClass = true;
    params.style = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
    params.exStyle = WS_EX_CLIENTEDGE;
    params.x = left;
    params.y = top;
    params.width = width;
    params.height = height;
    return params;
}

TScrollBox::TScrollBox(TComponent* owner, TWinControl* parent, std::string name, int left, int top, int width,
                       int height)
    : TWinControl(owner, parent, std::move(name))
{
    SetControlStyle(ControlStyle() | csAcceptsControls | csCaptureMouse | csClickEvents | csDoubleClicks);
    CreateHandle(DefaultParams(left, top, width, height));
}

TScrollBox::TScrollBox(TComponent* owner, TWinControl* parent, std::string name, DeferWindow)
    : TWinControl(owner, parent, std::move(name))
{
}

void TScrollBox::ScrollBy(int dx, int dy)
{
    if (dx == 0 && dy == 0)
        return;
    const std::vector<TControl*> children = Controls();
    for (TControl* child : children)
        child->SetBounds(child->Left() + dx, child->Top() + dy, child->Width(), child->Height());
    Invalidate();
}

void TScrollBox::UpdateScrollBars()
{
    if (updating_ || !HandleAllocated())
        return;
    updating_ = true;
    // Two rounds: showing one bar narrows the room of the other.
    for (int round = 0; round < 2; ++round) {
        int right = 0;
        int bottom = 0;
        for (TControl* child : Controls()) {
            if (!child->Visible())
                continue;
            right = std::max(right, child->Left() + child->Width() + horz_.position_);
            bottom = std::max(bottom, child->Top() + child->Height() + vert_.position_);
        }
        horz_.range_ = right;
        vert_.range_ = bottom;
        for (TControlScrollBar* bar : {&horz_, &vert_}) {
            const bool show = bar->range_ > bar->ClientExtent();
            ShowScrollBar(Handle(), BarOf(bar->kind_), show ? TRUE : FALSE);
            if (!show)
                bar->range_ = 0;
            SCROLLINFO info{};
            info.cbSize = sizeof info;
            info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
            info.nMin = 0;
            info.nMax = show ? bar->range_ - 1 : 0;
            info.nPage = show ? static_cast<UINT>(bar->ClientExtent()) : 0;
            info.nPos = show ? std::min(bar->position_, bar->MaxPosition()) : 0;
            SetScrollInfo(Handle(), BarOf(bar->kind_), &info, TRUE);
        }
    }
    updating_ = false;
    // Content that no longer reaches as far scrolls back.
    horz_.SetPosition(horz_.position_);
    vert_.SetPosition(vert_.position_);
}

void TScrollBox::ScrollMessage(TControlScrollBar& bar, WORD code)
{
    int position = 0;
    if (bar.PositionFor(code, position))
        bar.SetPosition(position);
}

void TScrollBox::Resized()
{
    TWinControl::Resized();
    UpdateScrollBars();
}

LRESULT TScrollBox::WndProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if ((message == WM_HSCROLL || message == WM_VSCROLL) && lParam == 0) {
        ScrollMessage(message == WM_HSCROLL ? horz_ : vert_, LOWORD(wParam));
        return 0;
    }
    return TWinControl::WndProc(message, wParam, lParam);
}
