#include "windowing/GraphicControl.h"

#include "windowing/ControlMessages.h"
#include "graphics/ScreenColors.h"
#include "support/WinHandles.h"

TControlCanvas::~TControlCanvas()
{
    FreeHandle();
}

void TControlCanvas::FreeHandle()
{
    if (HandleAllocated())
        SetHandle(nullptr);
    windowDc_.Reset();
}

void TControlCanvas::BeginPaint(HDC dc)
{
    FreeHandle();
    SetHandle(dc);
}

void TControlCanvas::EndPaint()
{
    SetHandle(nullptr);
}

namespace {

// Paints on `canvas` over `dc` in the control's font; the canvas lets go of
// the context afterwards, also when painting throws.
template <class PaintBody>
void PaintOnCanvas(TControlCanvas& canvas, HDC dc, const TFont& font, PaintBody paint)
{
    canvas.BeginPaint(dc);
    struct End {
        TControlCanvas& canvas;
        ~End() { canvas.EndPaint(); }
    } end{canvas};
    canvas.Font().Assign(font);
    paint();
}

} // namespace

void TControlCanvas::CreateHandle()
{
    auto* windowed = dynamic_cast<TWinControl*>(&control_);
    HWND window = windowed ? windowed->Handle() : (control_.Parent() ? control_.Parent()->Handle() : nullptr);
    if (!window || !control_.Showing()) {
        // Drawing goes nowhere: an empty clip area on a memory context.
        if (!nowhereDc_)
            nowhereDc_ = CreateMemoryDc();
        ::IntersectClipRect(nowhereDc_.Get(), 0, 0, 0, 0);
        SetHandle(nowhereDc_.Get());
        return;
    }
    WindowDc windowDc(window);
    if (!windowDc)
        return;
    windowDc_ = std::move(windowDc);
    HDC dc = windowDc_.Get();
    if (!windowed) {
        const RECT bounds = control_.BoundsRect();
        SetViewportOrgEx(dc, bounds.left, bounds.top, nullptr);
        ::IntersectClipRect(dc, 0, 0, bounds.right - bounds.left, bounds.bottom - bounds.top);
    }
    SetHandle(dc);
}

TGraphicControl::TGraphicControl(TComponent* owner, TWinControl* parent, std::string name)
    : TControl(owner, parent, std::move(name)), canvas_(std::make_unique<TControlCanvas>(*this))
{
}

TGraphicControl::~TGraphicControl() = default;

LRESULT TGraphicControl::WndProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_PAINT && wParam) {
        // The parent's context, with the origin moved here and clipped to this control.
        PaintOnCanvas(*canvas_, reinterpret_cast<HDC>(wParam), Font(), [this] { Paint(); });
        return 0;
    }
    if (message == cmVisibleChanged)
        canvas_->FreeHandle();
    return TControl::WndProc(message, wParam, lParam);
}

void TGraphicControl::BoundsChanged()
{
    canvas_->FreeHandle();
}

TCustomControl::TCustomControl(TComponent* owner, TWinControl* parent, std::string name, int left, int top,
                               int width, int height, const wchar_t* systemClass)
    : TWinControl(owner, parent, std::move(name)), canvas_(std::make_unique<TControlCanvas>(*this))
{
    SetControlStyle(ControlStyle() | csCaptureMouse | csClickEvents | csDoubleClicks);
    CreateParams params;
    params.className = systemClass != nullptr ? systemClass : L"TCustomControl";
    params.ownClass = systemClass == nullptr;
    params.style = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
    params.x = left;
    params.y = top;
    params.width = width;
    params.height = height;
    CreateHandle(params);
}

TCustomControl::~TCustomControl()
{
    canvas_->FreeHandle();
}

void TCustomControl::PaintWindow(HDC dc)
{
    PaintOnCanvas(*canvas_, dc, Font(), [this] { Paint(); });
}

LRESULT TCustomControl::WndProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_ERASEBKGND) {
        if (!(ControlStyle() & csOpaque)) {
            RECT client{};
            GetClientRect(Handle(), &client);
            const BrushHandle brush(CreateSolidBrush(ColorToRGB(Color())));
            ::FillRect(reinterpret_cast<HDC>(wParam), &client, brush.Get());
        }
        return 1;
    }
    if (message == WM_PAINT && !wParam)
        canvas_->FreeHandle();
    return TWinControl::WndProc(message, wParam, lParam);
}
