#include "windowing/WinControl.h"

#include "text/AnsiText.h"
#include "windowing/ControlMessages.h"
#include "graphics/GraphicsObjects.h"
#include "windowing/Menus.h"
#include "support/FlagScope.h"

#include <commctrl.h>

#include <algorithm>
#include <stdexcept>

TWinControl::TWinControl(TComponent* owner, TWinControl* parent, std::string name)
    : TControl(owner, parent, std::move(name))
{
    // Windows of system classes click, double-click and capture by themselves.
    SetControlStyle(ControlStyle() & ~(csClickEvents | csCaptureMouse | csDoubleClicks));
    // TControl placed it among the parent's children before it was a windowed one.
    if (Parent())
        Parent()->tabList_.push_back(this);
}

TWinControl::~TWinControl()
{
    if (Parent())
        Parent()->RemoveControl(*this);
    // Children that outlive this control (owned elsewhere) lose their parent.
    for (TControl* child : children_)
        child->parent_ = nullptr;
    children_.clear();
    tabList_.clear();
    // Owned components go first, while this window still exists; then the
    // window, unbound so that its last messages do not reach a half-destroyed object.
    DestroyComponents();
    DestroyBoundWindow();
}

void TWinControl::InsertControl(TControl& control)
{
    control.parent_ = this;
    children_.push_back(&control);
}

void TWinControl::RemoveControl(TControl& control)
{
    if (captureControl_ == &control) {
        captureControl_ = nullptr;
        if (handle_ && GetCapture() == handle_)
            ReleaseCapture();
    }
    if (mouseControl_ == &control)
        mouseControl_ = nullptr;
    children_.erase(std::remove(children_.begin(), children_.end(), &control), children_.end());
    tabList_.erase(std::remove_if(tabList_.begin(), tabList_.end(),
                                  [&](const TWinControl* child) { return child == &control; }),
                   tabList_.end());
    control.parent_ = nullptr;
}

int TWinControl::TabOrder() const
{
    if (loadedTabOrder_)
        return *loadedTabOrder_;
    if (!Parent())
        return -1;
    const auto& list = Parent()->tabList_;
    const auto found = std::find(list.begin(), list.end(), this);
    return found == list.end() ? -1 : static_cast<int>(found - list.begin());
}

void TWinControl::SetTabOrder(int order)
{
    if (Loading()) {
        loadedTabOrder_ = order;
        return;
    }
    loadedTabOrder_.reset();
    if (Parent())
        Parent()->MoveInTabList(*this, order);
}

void TWinControl::MoveInTabList(TWinControl& child, int order)
{
    const auto found = std::find(tabList_.begin(), tabList_.end(), &child);
    if (found == tabList_.end())
        return;
    tabList_.erase(found);
    const int place = std::clamp(order, 0, static_cast<int>(tabList_.size()));
    tabList_.insert(tabList_.begin() + place, &child);
}

void TWinControl::ApplyLoadedTabOrders()
{
    std::vector<TWinControl*> placed;
    for (TWinControl* child : tabList_)
        if (child->loadedTabOrder_)
            placed.push_back(child);
    // Ascending: a child moved to its place is not moved again by a later one.
    std::stable_sort(placed.begin(), placed.end(), [](const TWinControl* a, const TWinControl* b) {
        return *a->loadedTabOrder_ < *b->loadedTabOrder_;
    });
    for (TWinControl* child : placed) {
        const int order = *child->loadedTabOrder_;
        child->loadedTabOrder_.reset();
        // A control stored without a parent had no place.
        if (order >= 0)
            MoveInTabList(*child, order);
    }
}

void TWinControl::Loaded()
{
    TControl::Loaded();
    ApplyLoadedTabOrders();
    if (Parent())
        Parent()->ApplyLoadedTabOrders();
}

bool TWinControl::TabStop() const
{
    if (handle_)
        return (GetWindowLongPtrW(handle_, GWL_STYLE) & WS_TABSTOP) != 0;
    return createParams_ && (createParams_->style & WS_TABSTOP) != 0;
}

void TWinControl::SetTabStop(bool value)
{
    // Kept for a window made again as well.
    if (createParams_)
        createParams_->style = value ? createParams_->style | WS_TABSTOP : createParams_->style & ~WS_TABSTOP;
    if (!handle_)
        return;
    const LONG_PTR style = GetWindowLongPtrW(handle_, GWL_STYLE);
    SetWindowLongPtrW(handle_, GWL_STYLE,
                      value ? style | WS_TABSTOP : style & ~static_cast<LONG_PTR>(WS_TABSTOP));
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
    WindowCreation creation = params;
    if (!creation.parent && Parent())
        creation.parent = Parent()->Handle();
    HWND window = CreateBoundWindow(creation);
    createParams_ = std::make_unique<CreateParams>(params);
    if (params.style & WS_CHILD)
        SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    ReadBoundsFromWindow();
}

void TWinControl::DestroyHandle()
{
    if (!handle_)
        return;
    const RECT bounds = BoundsRect();
    const bool visible = Visible();
    const bool enabled = Enabled();
    const std::string caption = Caption();
    // The windowed children keep what their windows held as well.
    std::vector<TWinControl*> windowed;
    for (TControl* child : children_)
        if (auto* control = dynamic_cast<TWinControl*>(child); control && control->handle_)
            windowed.push_back(control);
    for (TWinControl* control : windowed)
        control->DestroyHandle();
    if (captureControl_ && GetCapture() == handle_)
        ReleaseCapture();
    captureControl_ = nullptr;
    mouseControl_ = nullptr;
    trackingLeave_ = false;
    DestroyBoundWindow();
    handle_ = nullptr;
    TControl::SetVisible(visible);
    TControl::SetEnabled(enabled);
    TControl::SetCaption(caption);
    StoreBounds(bounds);
}

void TWinControl::HandleNeeded()
{
    if (!createParams_)
        return;
    // The parent's window comes first; making it makes this one too.
    if (!handle_ && Parent() && !Parent()->handle_)
        Parent()->HandleNeeded();
    if (!handle_) {
        CreateParams params = *createParams_;
        params.x = Left();
        params.y = Top();
        params.width = Width();
        params.height = Height();
        params.caption = ToWide(TControl::Caption());
        params.style =
            TControl::Visible() ? params.style | WS_VISIBLE : params.style & ~static_cast<DWORD>(WS_VISIBLE);
        if (!TControl::Enabled())
            params.style |= WS_DISABLED;
        CreateHandle(params);
    }
    for (TControl* child : children_)
        if (auto* control = dynamic_cast<TWinControl*>(child))
            control->HandleNeeded();
}

void TWinControl::RecreateWithStyle(DWORD style, DWORD mask)
{
    if (!createParams_)
        return;
    constexpr DWORD kShownState = WS_VISIBLE | WS_DISABLED;
    DWORD current = createParams_->style;
    HFONT font = nullptr;
    if (handle_) {
        current = static_cast<DWORD>(GetWindowLongPtrW(handle_, GWL_STYLE));
        font = reinterpret_cast<HFONT>(SendMessageW(handle_, WM_GETFONT, 0, 0));
    }
    createParams_->style = (current & ~mask & ~kShownState) | (style & mask);
    DestroyHandle();
    HandleNeeded();
    if (handle_ && font)
        SendMessageW(handle_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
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
    case WM_DRAWITEM: {
        auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
        if (wParam != 0 && item != nullptr)
            if (TWinControl* child = FromWindow(item->hwndItem))
                if (child->DrawItem(*item))
                    return TRUE;
        break;
    }
    case WM_CONTEXTMENU:
        if (ContextPopup(lParam))
            return 0;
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

void TWinControl::Broadcast(UINT message)
{
    const std::vector<TControl*> children = children_;
    for (TControl* child : children)
        child->Perform(message, 0, 0);
}

LRESULT TWinControl::WndProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (RouteMouse(message, wParam, lParam))
        return 0;
    if (message >= cmBase && message < cmBase + 0x100) {
        // The library's own messages never reach the window class.
        const LRESULT result = TControl::WndProc(message, wParam, lParam);
        if (message == cmColorChanged)
            Broadcast(cmParentColorChanged);
        if (message == cmShowHintChanged)
            Broadcast(cmParentShowHintChanged);
        if (message == cmFontChanged) {
            if (handle_)
                SendMessageW(handle_, WM_SETFONT, reinterpret_cast<WPARAM>(Font().Handle()), TRUE);
            Broadcast(cmParentFontChanged);
        }
        return result;
    }
    switch (message) {
    case WM_PAINT:
        if (PaintHandler(reinterpret_cast<HDC>(wParam)))
            return 0;
        break;
    case WM_WINDOWPOSCHANGED:
        ReadBoundsFromWindow();
        break;
    case WM_SETCURSOR:
        if (reinterpret_cast<HWND>(wParam) == handle_ && SetCursorOver(lParam))
            return TRUE;
        break;
    case WM_MOUSEWHEEL:
        if (Perform(cmMouseWheel, wParam, lParam))
            return 0;
        break;
    default:
        break;
    }
    // The window's own mouse events, before the window class sees the message.
    if (message >= WM_MOUSEFIRST && message <= WM_MBUTTONDBLCLK) {
        HandleMouse(message, wParam, lParam);
        if ((ControlStyle() & csCaptureMouse) && handle_) {
            if (message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN)
                SetCapture(handle_);
            else if ((message == WM_LBUTTONUP || message == WM_RBUTTONUP || message == WM_MBUTTONUP) &&
                     !(wParam & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) && GetCapture() == handle_)
                ReleaseCapture();
        }
    }
    return DefaultHandler(message, wParam, lParam);
}

LRESULT TWinControl::DefaultHandler(UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefaultWindowMessage(message, wParam, lParam);
}

LRESULT TWinControl::Perform(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (handle_)
        return SendMessageW(handle_, message, wParam, lParam);
    return WndProc(message, wParam, lParam);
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

void TWinControl::SetParent(TWinControl* parent)
{
    if (parent == Parent())
        return;
    TControl::SetParent(parent);
    if (parent)
        parent->tabList_.push_back(this);
    if (handle_ && (GetWindowLongPtrW(handle_, GWL_STYLE) & WS_CHILD) && parent && parent->Handle()) {
        ::SetParent(handle_, parent->Handle());
        ReadBoundsFromWindow();
    }
}

void TWinControl::ReadBoundsFromWindow()
{
    if (handle_)
        StoreBounds(WindowRectInParent(handle_));
}

int TWinControl::ClientWidth() const
{
    if (!handle_)
        return Width();
    RECT r{};
    GetClientRect(handle_, &r);
    return r.right;
}

int TWinControl::ClientHeight() const
{
    if (!handle_)
        return Height();
    RECT r{};
    GetClientRect(handle_, &r);
    return r.bottom;
}

POINT TWinControl::ClientOrigin() const
{
    POINT origin{0, 0};
    if (handle_)
        ::ClientToScreen(handle_, &origin);
    return origin;
}

void TWinControl::SetBounds(int left, int top, int width, int height)
{
    if (!handle_) {
        TControl::SetBounds(left, top, width, height);
        return;
    }
    // The window reports its new bounds back (WM_WINDOWPOSCHANGED).
    SetWindowPos(handle_, nullptr, left, top, std::max(width, 0), std::max(height, 0),
                 SWP_NOZORDER | SWP_NOACTIVATE);
    if (Parent() && Align() != TAlign::alNone)
        Parent()->Realign();
}

bool TWinControl::Visible() const
{
    if (!handle_)
        return TControl::Visible();
    return (GetWindowLongPtrW(handle_, GWL_STYLE) & WS_VISIBLE) != 0;
}

void TWinControl::SetVisible(bool visible)
{
    if (!handle_) {
        TControl::SetVisible(visible);
        return;
    }
    if (visible == Visible())
        return;
    ShowWindow(handle_, visible ? SW_SHOW : SW_HIDE);
    Perform(cmVisibleChanged, visible ? 1 : 0, 0);
    if (Parent())
        Parent()->Realign();
}

bool TWinControl::Enabled() const
{
    if (!handle_)
        return TControl::Enabled();
    return IsWindowEnabled(handle_) != FALSE;
}

void TWinControl::SetEnabled(bool enabled)
{
    if (!handle_) {
        TControl::SetEnabled(enabled);
        return;
    }
    if (enabled == Enabled())
        return;
    EnableWindow(handle_, enabled ? TRUE : FALSE);
    Perform(cmEnabledChanged, 0, 0);
}

std::string TWinControl::Caption() const
{
    if (!handle_)
        return TControl::Caption();
    const int length = GetWindowTextLengthW(handle_);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(handle_, text.data(), length + 1)));
    return ToAnsi(text);
}

void TWinControl::SetCaption(const std::string& caption)
{
    if (!handle_) {
        TControl::SetCaption(caption);
        return;
    }
    SetWindowTextW(handle_, ToWide(caption).c_str());
    Perform(cmTextChanged, 0, 0);
}

void TWinControl::Invalidate()
{
    if (handle_)
        InvalidateRect(handle_, nullptr, (ControlStyle() & csOpaque) ? FALSE : TRUE);
}

void TWinControl::Update()
{
    if (handle_)
        UpdateWindow(handle_);
}

void TWinControl::Repaint()
{
    Invalidate();
    Update();
}

void TWinControl::Realign()
{
    if (!handle_ || aligning_)
        return;
    const TFlagScope aligning(aligning_);
    RECT space{};
    GetClientRect(handle_, &space);
    AlignControls(space);
}

void TWinControl::AlignControls(RECT space)
{
    // Sides first, in the order top, bottom, left, right; the client last.
    for (TAlign side : {TAlign::alTop, TAlign::alBottom, TAlign::alLeft, TAlign::alRight, TAlign::alClient}) {
        for (TControl* child : children_) {
            if (child->Align() != side || !child->Visible())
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
            child->SetBounds(r.left, r.top, r.right - r.left, r.bottom - r.top);
            // A child on top may take another height for its new width (a tool bar's rows).
            if (side == TAlign::alTop)
                space.top = std::min(space.bottom, r.top + child->Height());
        }
    }
}
