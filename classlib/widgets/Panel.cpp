#include "widgets/Panel.h"

#include <windowsx.h>

#include <algorithm>

TPanel::TPanel(TComponent* owner, TWinControl* parent, std::string name, TAlign align, int width, int height)
    : TWinControl(owner, parent, std::move(name))
{
    CreateParams params;
    params.className = L"TPanel";
    params.ownClass = true;
    params.style = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
    params.exStyle = WS_EX_CONTROLPARENT;
    params.width = width;
    params.height = height;
    CreateHandle(params);
    SetAlign(align);
}

TSplitter::TSplitter(TComponent* owner, TWinControl* parent, std::string name, TAlign align, int size)
    : TWinControl(owner, parent, std::move(name))
{
    const bool vertical = align == TAlign::alLeft || align == TAlign::alRight;
    CreateParams params;
    params.className = vertical ? L"TSplitterV" : L"TSplitterH";
    params.ownClass = true;
    params.style = WS_CHILD | WS_VISIBLE;
    params.width = size;
    params.height = size;
    CreateHandle(params);
    SetClassLongPtrW(Handle(), GCLP_HCURSOR,
                     reinterpret_cast<LONG_PTR>(LoadCursorW(nullptr, vertical ? IDC_SIZEWE : IDC_SIZENS)));
    SetAlign(align);
}

TControl* TSplitter::Neighbour() const
{
    TControl* before = nullptr;
    for (TControl* sibling : Parent()->Controls()) {
        if (sibling == this)
            return before;
        if (sibling->Align() == Align() && sibling->Visible())
            before = sibling;
    }
    return nullptr;
}

LRESULT TSplitter::WndProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    const bool vertical = Align() == TAlign::alLeft || Align() == TAlign::alRight;
    switch (message) {
    case WM_LBUTTONDOWN:
        if (TControl* neighbour = Neighbour()) {
            dragging_ = true;
            start_ = POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            ::ClientToScreen(Handle(), &start_);
            startSize_ = vertical ? neighbour->Width() : neighbour->Height();
            SetCapture(Handle());
        }
        return 0;
    case WM_MOUSEMOVE:
        if (dragging_) {
            if (TControl* neighbour = Neighbour()) {
                POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
                ::ClientToScreen(Handle(), &at);
                int delta = vertical ? at.x - start_.x : at.y - start_.y;
                if (Align() == TAlign::alRight || Align() == TAlign::alBottom)
                    delta = -delta;
                const int size = std::max(startSize_ + delta, 10);
                if (vertical)
                    neighbour->SetWidth(size);
                else
                    neighbour->SetHeight(size);
            }
        }
        return 0;
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED:
        if (dragging_) {
            dragging_ = false;
            if (message == WM_LBUTTONUP)
                ReleaseCapture();
        }
        return 0;
    default:
        return TWinControl::WndProc(message, wParam, lParam);
    }
}
