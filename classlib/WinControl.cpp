#include "WinControl.h"

#include "AnsiText.h"
#include "Menus.h"

#include <commctrl.h>

#include <algorithm>
#include <stdexcept>

TWinControl::TWinControl(TComponent* owner, TWinControl* parent, std::string name)
    : TComponent(owner, std::move(name)), parent_(parent)
{
    if (parent_)
        parent_->children_.push_back(this);
}

TWinControl::~TWinControl()
{
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    for (TWinControl* child : children_)
        child->parent_ = nullptr;
    // Owned components go first, while this window still exists; then the
    // window, unbound so that its last messages do not reach a half-destroyed object.
    DestroyComponents();
    DestroyBoundWindow();
}

TWinControl* TWinControl::FromWindow(HWND window)
{
    return dynamic_cast<TWinControl*>(TWindowBinding::FromWindow(window));
}

UINT_PTR TWinControl::NextControlId()
{
    static UINT_PTR next = 1000;
    return next++;
}

void TWinControl::CreateHandle(const CreateParams& params)
{
    WindowCreation creation;
    creation.className = params.className;
    creation.ownClass = params.ownClass;
    creation.classStyle = CS_DBLCLKS;
    creation.cursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));
    creation.background = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    creation.style = params.style;
    creation.exStyle = params.exStyle;
    creation.caption = params.caption;
    creation.x = params.x;
    creation.y = params.y;
    creation.width = params.width;
    creation.height = params.height;
    creation.parent = params.parent ? params.parent : (parent_ ? parent_->Handle() : nullptr);
    creation.id = params.id;
    HWND window = CreateBoundWindow(creation);
    if (params.style & WS_CHILD)
        SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
}

LRESULT TWinControl::WindowMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return Dispatch(message, wParam, lParam);
}

LRESULT TWinControl::Dispatch(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
        if (lParam) {
            if (TWinControl* child = FromWindow(reinterpret_cast<HWND>(lParam)))
                if (child->CommandNotify(HIWORD(wParam), LOWORD(wParam)))
                    return 0;
        } else if (HIWORD(wParam) == 0 || HIWORD(wParam) == 1) {
            if (MenuCommand(LOWORD(wParam)))
                return 0;
        }
        break;
    case WM_NOTIFY: {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        if (TWinControl* child = FromWindow(header->hwndFrom)) {
            LRESULT result = 0;
            if (child->Notify(*header, result))
                return result;
        }
        break;
    }
    case WM_CONTEXTMENU:
        if (popupMenu_) {
            POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
            if (at.x == -1 && at.y == -1) {
                at = POINT{0, 0};
                ClientToScreen(handle_, &at);
            }
            popupMenu_->Popup(at.x, at.y, handle_);
            return 0;
        }
        break;
    case WM_SIZE: {
        const LRESULT result = WndProc(message, wParam, lParam);
        Realign();
        Resized();
        return result;
    }
    default:
        break;
    }
    return WndProc(message, wParam, lParam);
}

LRESULT TWinControl::WndProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefaultHandler(message, wParam, lParam);
}

LRESULT TWinControl::DefaultHandler(UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefaultWindowMessage(message, wParam, lParam);
}

namespace {

RECT WindowRectInParent(HWND window)
{
    RECT rect{};
    GetWindowRect(window, &rect);
    if (HWND parent = GetParent(window); parent && (GetWindowLongPtrW(window, GWL_STYLE) & WS_CHILD))
        MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

} // namespace

int TWinControl::Left() const { return WindowRectInParent(handle_).left; }
int TWinControl::Top() const { return WindowRectInParent(handle_).top; }
int TWinControl::Width() const
{
    const RECT r = WindowRectInParent(handle_);
    return r.right - r.left;
}
int TWinControl::Height() const
{
    const RECT r = WindowRectInParent(handle_);
    return r.bottom - r.top;
}
int TWinControl::ClientWidth() const
{
    RECT r{};
    GetClientRect(handle_, &r);
    return r.right;
}
int TWinControl::ClientHeight() const
{
    RECT r{};
    GetClientRect(handle_, &r);
    return r.bottom;
}

void TWinControl::SetBounds(int left, int top, int width, int height)
{
    SetWindowPos(handle_, nullptr, left, top, std::max(width, 0), std::max(height, 0),
                 SWP_NOZORDER | SWP_NOACTIVATE);
    if (parent_ && align_ != TAlign::alNone)
        parent_->Realign();
}

bool TWinControl::Visible() const
{
    return (GetWindowLongPtrW(handle_, GWL_STYLE) & WS_VISIBLE) != 0;
}

void TWinControl::SetVisible(bool visible)
{
    if (visible == Visible())
        return;
    ShowWindow(handle_, visible ? SW_SHOW : SW_HIDE);
    if (parent_)
        parent_->Realign();
}

bool TWinControl::Enabled() const
{
    return IsWindowEnabled(handle_) != FALSE;
}

void TWinControl::SetEnabled(bool enabled)
{
    EnableWindow(handle_, enabled ? TRUE : FALSE);
}

std::string TWinControl::Caption() const
{
    const int length = GetWindowTextLengthW(handle_);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(handle_, text.data(), length + 1)));
    return ToAnsi(text);
}

void TWinControl::SetCaption(const std::string& caption)
{
    SetWindowTextW(handle_, ToWide(caption).c_str());
}

void TWinControl::SetAlign(TAlign align)
{
    align_ = align;
    if (parent_)
        parent_->Realign();
}

void TWinControl::Realign()
{
    if (!handle_)
        return;
    RECT space{};
    GetClientRect(handle_, &space);
    // Sides first, in the order top, bottom, left, right; the client last.
    for (TAlign side : {TAlign::alTop, TAlign::alBottom, TAlign::alLeft, TAlign::alRight, TAlign::alClient}) {
        for (TWinControl* child : children_) {
            if (child->align_ != side || !child->handle_ || !child->Visible())
                continue;
            const int w = child->Width();
            const int h = child->Height();
            RECT r = space;
            switch (side) {
            case TAlign::alTop:
                r.bottom = std::min(space.bottom, space.top + h);
                space.top = r.bottom;
                break;
            case TAlign::alBottom:
                r.top = std::max(space.top, space.bottom - h);
                space.bottom = r.top;
                break;
            case TAlign::alLeft:
                r.right = std::min(space.right, space.left + w);
                space.left = r.right;
                break;
            case TAlign::alRight:
                r.left = std::max(space.left, space.right - w);
                space.right = r.left;
                break;
            default:
                break;
            }
            SetWindowPos(child->handle_, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                         SWP_NOZORDER | SWP_NOACTIVATE);
            // A child on top may take another height for its new width (a tool bar's rows).
            if (side == TAlign::alTop)
                space.top = std::min(space.bottom, r.top + child->Height());
        }
    }
}
