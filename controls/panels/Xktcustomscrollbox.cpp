/*
 * A scrolling container that shows its parent's background through its client area and draws its
 * own frame in the non-client area. WindowStyles chooses the system border, WM_NCCALCSIZE reserves
 * room for the frame and PaintBevel draws it; all three read the bevel, so a bevel change goes
 * through RecreateWnd to have the frame measured and drawn again. Background painting runs from
 * PaintWindow through Paint to BackDrawArea, which copies from the bitmap the parent lends. While
 * CheckOptimized holds, scrolling, moving and background changes repaint the box and are broadcast
 * to its children.
 */
#include "panels/Xktcustomscrollbox.h"

#include "windowing/ControlMessages.h"
#include "windowing/Form.h"
#include "graphics/WinGeometry.h"
#include "support/WinHandles.h"
#include "app/ThemeData.h"
#include "app/Xktclass.h"
#include "common/ControlSetMessages.h"
#include "roots/ControlRules.h"
#include "forms/Xktformshape.h"
#include "roots/PublishedProperties.h"

namespace {

// The parent as a source of the set's background, by its class.
TXKTCustomControl* CustomParent(const TControl& control)
{
    // The cast also gives null for a box without a parent, so callers need one test for both
    // cases.
    return dynamic_cast<TXKTCustomControl*>(control.Parent());
}

TXKTCustomScrollBox* BoxParent(const TControl& control)
{
    return dynamic_cast<TXKTCustomScrollBox*>(control.Parent());
}

} // namespace

TXKTScrollBoxBevel::TXKTScrollBoxBevel()
{
    SetWindowBorderSupport(true);
    BeginUpdate();
    SetMode(TXKTBevelMode::bmWindows);
    EndUpdate(false);
}

void TXKTCustomScrollBox::PublishProperties(TPropertyTable& table)
{
    using S = TXKTCustomScrollBox;
    for (const char* name : {"Left", "Top", "Width", "Height"})
        XKTPublishControl(table, name);
    XKTPublishText(table, "About", &S::About);
    XKTPublishControl(table, "Align");
    XKTPublishSubObject(table, "Bevel", &S::Bevel);
    XKTPublishControl(table, "Color");
    // Stored where it neither follows the parent nor is what construction gives.
    table.Property("Ctl3D", &S::Ctl3D, &S::SetCtl3D).StoredTest = [](const TObject& object) {
        const auto& box = static_cast<const S&>(object);
        return !box.ParentCtl3D() && !box.Ctl3D();
    };
    table.Property("ParentCtl3D", &S::ParentCtl3D, &S::SetParentCtl3D).Default = 0;
    table.Property("CtlXP", &S::CtlXP, &S::SetCtlXP).Default = 1;
    table.Property("Delta", &S::Delta, &S::SetDelta).Default = 1;
    table.Property("DeltaRepaint", &S::DeltaRepaint, &S::SetDeltaRepaint).Default = 1;
    XKTPublishControl(table, "Enabled");
    XKTPublishControl(table, "Font");
    table.Property("FullRepaint", &S::FullRepaint, &S::SetFullRepaint).Default = 0;
    for (const char* name : {"ParentColor", "ParentFont", "PopupMenu"})
        XKTPublishControl(table, name);
    table.Property("SaveResources", &S::SaveResources, &S::SetSaveResources).Default = 0;
    XKTPublishControl(table, "ShowHint");
    table.Property("Transparent", &S::Transparent, &S::SetTransparent).Default = 0;
    XKTPublishControl(table, "Visible");
}

TXKTCustomScrollBox::TXKTCustomScrollBox(TComponent* owner, TWinControl* parent, std::string name, int left,
                                         int top)
    : TScrollBox(owner, parent, std::move(name), DeferWindow{}),
      bevel_(std::make_unique<TXKTScrollBoxBevel>()), canvas_(std::make_unique<TControlCanvas>(*this))
{
    SetControlStyle(csAcceptsControls | csCaptureMouse | csClickEvents | csDoubleClicks | csReplicatable);
    // The base constructor was told to defer the window, which is made in CreateHandle below. By
    // then bevel_ exists, which WindowStyles reads here and the frame messages read in WndProc.
    CreateParams params = DefaultParams(left, top, 185, 41);
    params.className = L"TXKTCustomScrollBox";
    // Without these class styles a resize does not invalidate the whole client area; WM_SIZE does
    // that itself when fullRepaint_ is set.
    params.classStyle &= ~static_cast<UINT>(CS_HREDRAW | CS_VREDRAW);
    params.exStyle = 0;
    WindowStyles(params.style, params.exStyle);
    CreateHandle(params);
    // Connected last, so bevel changes during construction do not reach RecreateWnd.
    bevel_->OnChange = [this](TObject& sender) { GetChange(&sender); };
}

TXKTCustomScrollBox::~TXKTCustomScrollBox()
{
    // Cut first, so that a bevel change during teardown cannot call back into a box being
    // destroyed.
    bevel_->OnChange = nullptr;
    canvas_->FreeHandle();
}

void TXKTCustomScrollBox::WindowStyles(DWORD& style, DWORD& exStyle) const
{
    style |= WS_CLIPCHILDREN;
    // In the other modes the window gets no system border; its frame is just the room reserved in
    // WM_NCCALCSIZE and the drawing in PaintBevel.
    if (bevel_->Mode() != TXKTBevelMode::bmWindows)
        return;
    // The system has new-style controls.
    if (ctl3D_.Value())
        exStyle |= WS_EX_CLIENTEDGE;
    else
        style |= WS_BORDER;
}

void TXKTCustomScrollBox::RecreateWnd()
{
    if (!HandleAllocated())
        return;
    // Both border bits are cleared first because WindowStyles only adds bits. Otherwise turning
    // Ctl3D off would leave WS_EX_CLIENTEDGE standing beside WS_BORDER. The window and its handle
    // stay the same throughout.
    DWORD style = static_cast<DWORD>(GetWindowLongPtrW(Handle(), GWL_STYLE)) & ~static_cast<DWORD>(WS_BORDER);
    DWORD exStyle =
        static_cast<DWORD>(GetWindowLongPtrW(Handle(), GWL_EXSTYLE)) & ~static_cast<DWORD>(WS_EX_CLIENTEDGE);
    WindowStyles(style, exStyle);
    SetWindowLongPtrW(Handle(), GWL_STYLE, static_cast<LONG_PTR>(style));
    SetWindowLongPtrW(Handle(), GWL_EXSTYLE, static_cast<LONG_PTR>(exStyle));
    // SWP_FRAMECHANGED makes Windows send WM_NCCALCSIZE although the size is unchanged; without it
    // the new styles and bevel widths would not reach the client area.
    SetWindowPos(Handle(), nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    RedrawWindow(Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

void TXKTCustomScrollBox::SetBevel(const TXKTBevel& bevel)
{
    bevel_->Assign(&bevel);
    Perform(CM_XKTBEVELCHANGED, 0, 0);
}

void TXKTCustomScrollBox::SetCtlXP(bool value)
{
    if (value == ctlXP_)
        return;
    ctlXP_ = value;
    DoThemeChanged();
}

void TXKTCustomScrollBox::SetCtl3D(bool value)
{
    ctl3D_.Set(value);
}

void TXKTCustomScrollBox::SetParentCtl3D(bool value)
{
    ctl3D_.SetFollowsParent(value);
}

void TXKTCustomScrollBox::SetTransparent(bool value)
{
    if (value == transparent_)
        return;
    transparent_ = value;
    SetControlStyle(value ? ControlStyle() & ~csOpaque : ControlStyle() | csOpaque);
    RecreateWnd();
    Invalidate();
}

void TXKTCustomScrollBox::SetSaveResources(bool value)
{
    saveResources_ = value;
    if (value)
        DestroyHandleForInvisibleControls();
}

bool TXKTCustomScrollBox::UseXP() const
{
    const TXKTApplication* application = XKTApplicationOrNull();
    return bevel_->Mode() == TXKTBevelMode::bmWindows && ControlSupportsXP() && application != nullptr &&
           application->UseXPThemes() && ctlXP_;
}

bool TXKTCustomScrollBox::XPSupportsTransparency()
{
    const TXKTApplication* application = XKTApplicationOrNull();
    // A background bitmap from the parent takes precedence: when one is available this is false,
    // whatever the theme settings.
    return application != nullptr && application->UseXPThemes() && transparent_ && ctlXP_ &&
           !BackBitmapCheck();
}

void TXKTCustomScrollBox::DoThemeChanged()
{
    RecreateWnd();
    // A nested box answers this message by calling DoThemeChanged itself, so the change travels
    // down through boxes within boxes.
    Broadcast(CM_XKTTHEMECHANGED);
}

void TXKTCustomScrollBox::GetChange(TObject* sender)
{
    // The bevel branch can return early because RecreateWnd already redraws the frame, the client
    // area and the children. Any other sender, null included, gets the plain repaint.
    if (sender == bevel_.get()) {
        RecreateWnd();
        bevel_->SetWindowBorderSupport(true);
        return;
    }
    NonClientRepaint();
    Invalidate();
}

void TXKTCustomScrollBox::NonClientRepaint()
{
    if (HandleAllocated())
        SendMessageW(Handle(), WM_NCPAINT, 1, 0);
}

TXKTThemeBevelParams TXKTCustomScrollBox::GetXPBevelParams() const
{
    int state = 1;
    if (HandleAllocated() && GetFocus() == Handle())
        state = 5;
    // Tested last so that it overrides focus: a disabled box that holds the focus gives 4, not 5.
    if (!Enabled())
        state = 4;
    return {L"EDIT", 1, state};
}

void TXKTCustomScrollBox::DestroyHandleForInvisibleControls()
{
    if (!HandleAllocated())
        return;
    // Both positions are noted so that they can be put back at the end if freeing or making child
    // windows has moved the bars.
    const int horz = HorzScrollBar().Position();
    const int vert = VertScrollBar().Position();
    const RECT client = ClientRect();
    const std::vector<TControl*> children = Controls();
    for (TControl* child : children) {
        auto* windowed = dynamic_cast<TWinControl*>(child);
        if (windowed == nullptr)
            continue;
        const RECT bounds = windowed->BoundsRect();
        RECT common{};
        // IntersectRect fails for rectangles that merely touch and for empty ones. With a client
        // width of 185, a child starting at 184 counts as inside, one at 185 as outside, and a
        // child of zero size is outside wherever it stands.
        const bool inside = IntersectRect(&common, &bounds, &client) != FALSE;
        if (inside && !windowed->HandleAllocated())
            windowed->HandleNeeded();
        else if (!inside && windowed->HandleAllocated())
            windowed->DestroyHandle();
    }
    if (HorzScrollBar().Position() != horz)
        HorzScrollBar().SetPosition(horz);
    if (VertScrollBar().Position() != vert)
        VertScrollBar().SetPosition(vert);
}

bool TXKTCustomScrollBox::BackBitmapCheck()
{
    // Stays false unless the parent is one of the three kinds tested below, has its window and
    // itself reports a background. Each branch also requires transparent_, so an opaque box never
    // claims one.
    bool check = false;
    if (TXKTCustomControl* custom = CustomParent(*this))
        check = transparent_ && custom->HandleAllocated() && custom->BackBitmapCheck();
    if (TXKTCustomScrollBox* box = BoxParent(*this))
        check = transparent_ && box->HandleAllocated() && box->BackBitmapCheck();
    if (auto* form = dynamic_cast<TForm*>(Parent()); form != nullptr && form->HandleAllocated()) {
        const int index = XKTCheckForFormComponent(Owner(), &TXKTFormShape::Class);
        // An index out of range leaves the answer false, and the cast below turns a component of
        // another class into null.
        if (index >= 0 && index < form->ComponentCount()) {
            auto* shape =
                dynamic_cast<TXKTFormShape*>(form->Components()[static_cast<std::size_t>(index)].get());
            check = transparent_ && shape != nullptr && shape->BackBitmapCheck();
        }
    }
    return check;
}

TBitmap* TXKTCustomScrollBox::BackBitmap()
{
    if (!BackBitmapCheck())
        return nullptr;
    IXKTBackSource* source = XKTParentBackSource(*this);
    return source != nullptr ? source->BackBitmap() : nullptr;
}

TPoint TXKTCustomScrollBox::FrameAllowance()
{
    const int v = VertScrollBarVisible() ? GetSystemMetrics(SM_CXVSCROLL) : 0;
    // As the box has always measured it: the width of a vertical bar.
    const int h = HorzScrollBarVisible() ? GetSystemMetrics(SM_CXHSCROLL) : 0;
    // Takes the bar off before halving: a box 185 wide with a client width of 164 and a bar of 17
    // has (185 - 164 - 17) / 2 = 2 on each side.
    return TPoint{XKTFrameHalf(Width(), ClientWidth(), v), XKTFrameHalf(Height(), ClientHeight(), h)};
}

TPoint TXKTCustomScrollBox::BackMapPoint(TPoint point)
{
    if (!BackBitmapCheck())
        return point;
    TPoint mapped{Left() + point.X, Top() + point.Y};
    // A parent of the set may itself be offset within a larger background, so the box's corner is
    // mapped through it and the point added afterwards. If the parent maps corner (10,20) to
    // (110,20), point (5,5) starts out as (115,25), before the frame is added.
    if (CustomParent(*this) != nullptr || BoxParent(*this) != nullptr) {
        const TPoint origin = XKTParentBackSource(*this)->BackMapPoint(TPoint{Left(), Top()});
        mapped = TPoint{origin.X + point.X, origin.Y + point.Y};
    }
    mapped.X += bevel_->BevelExtend();
    mapped.Y += bevel_->BevelExtend();
    const TPoint half = FrameAllowance();
    if (ClientWidth() != Width())
        mapped.X += half.X;
    if (ClientHeight() != Height())
        mapped.Y += half.Y;
    return mapped;
}

bool TXKTCustomScrollBox::BackDrawArea(TCanvas& canvas, const RECT& rect, TPoint offset, unsigned /*flags*/)
{
    if (Loading() || Destroying())
        return false;
    TBitmap* bitmap = BackBitmap();
    if (bitmap == nullptr)
        return false;
    TPoint origin{Left(), Top()};
    if (CustomParent(*this) != nullptr || BoxParent(*this) != nullptr)
        origin = XKTParentBackSource(*this)->BackMapPoint(origin);
    const TPoint half = FrameAllowance();
    // The target is moved into bitmap coordinates. With the origin at (10,20), a frame half of
    // (2,2) and no offset, (0,0)-(50,30) is read from (12,22)-(62,52).
    RECT source = rect;
    OffsetRect(&source, origin.X + half.X + offset.X, origin.Y + half.Y + offset.Y);
    canvas.CopyRect(rect, bitmap->Canvas(), source);
    return true;
}

void TXKTCustomScrollBox::Paint()
{
    // The result is ignored on purpose of order: OnPaint runs with or without a background, and
    // draws over it.
    BackDrawArea(*canvas_, ClientRect(), TPoint{}, 0);
    if (OnPaint)
        OnPaint(*this);
}

void TXKTCustomScrollBox::PaintWindow(HDC dc)
{
    if (Loading() || dc == nullptr)
        return;
    canvas_->Lock();
    canvas_->BeginPaint(dc);
    // The destructor releases the canvas even when an OnPaint handler throws, ending the paint
    // before unlocking, in the reverse order of the calls above.
    struct End {
        TControlCanvas& canvas;
        ~End()
        {
            canvas.EndPaint();
            canvas.Unlock();
        }
    } end{*canvas_};
    Paint();
}

RECT TXKTCustomScrollBox::BevelXP(TCanvas& canvas, const RECT& rect)
{
    RECT content = rect;
    const TXKTApplication* application = XKTApplicationOrNull();
    const TXKTXPStyles* styles = application != nullptr ? application->StyleTable() : nullptr;
    // Without theme functions nothing is drawn and the rectangle comes back unchanged.
    if (styles == nullptr || styles->DrawThemeBackground == nullptr)
        return content;
    // Only the one-pixel outer ring.
    {
        // At 185 x 41 the inner region spans 1 to 184 and 1 to 40, which leaves a ring one pixel
        // wide. The clip keeps the themed background off the scroll bars and client area.
        // SelectClipRgn works on a copy, so both regions may be freed at the end of the block.
        const RegionHandle outer(CreateRectRgn(0, 0, Width(), Height()));
        const RegionHandle inner(CreateRectRgn(1, 1, Width() - 1, Height() - 1));
        CombineRgn(outer.Get(), outer.Get(), inner.Get(), RGN_DIFF);
        SelectClipRgn(canvas.Handle(), outer.Get());
    }
    const TXKTThemeBevelParams params = GetXPBevelParams();
    TXKTThemeData theme(*styles, Handle(), params.className);
    if (theme.Get() != nullptr) {
        styles->DrawThemeBackground(theme.Get(), canvas.Handle(), params.part, params.state, &rect, nullptr);
        if (styles->GetThemeBackgroundContentRect != nullptr)
            styles->GetThemeBackgroundContentRect(theme.Get(), canvas.Handle(), params.part, params.state,
                                                  &rect, &content);
    }
    // Lifts the clip again, since the caller goes on owning this device context.
    SelectClipRgn(canvas.Handle(), nullptr);
    return content;
}

void TXKTCustomScrollBox::PaintBevel()
{
    if (Loading() || !HandleAllocated())
        return;
    // A client DC would cut off the frame. This one covers the whole window, with (0,0) at the
    // window's corner, which is why the rectangle below starts there.
    const WindowDc dc = WindowDc::WholeWindow(Handle());
    if (!dc)
        return;
    canvas_->Lock();
    canvas_->BeginPaint(dc.Get());
    const RECT whole{0, 0, Width(), Height()};
    if (UseXP())
        BevelXP(*canvas_, whole);
    else
        bevel_->PaintBevel(*canvas_, ToTRect(whole), false);
    canvas_->EndPaint();
    canvas_->Unlock();
}

void TXKTCustomScrollBox::ScrollMessage(TControlScrollBar& bar, WORD code)
{
    const int before = bar.Position();
    TScrollBox::ScrollMessage(bar, code);
    // The background has to stay still while the contents move, so moving pixels along is not
    // enough and the client area is painted anew. The counter thins out these repaints.
    if (CheckOptimized()) {
        if (!counter_.Step(code == SB_ENDSCROLL))
            return;
        if (HandleAllocated())
            InvalidateRect(Handle(), nullptr, FALSE);
        Broadcast(CM_XKTSCROLLBOXSCROLLEVENT);
    }
    if (saveResources_)
        DestroyHandleForInvisibleControls();
    if (OnScroll && bar.Position() != before)
        OnScroll(*this);
}

LRESULT TXKTCustomScrollBox::WndProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case cmColorChanged:
    case cmParentColorChanged: {
        // The base class handles the message first, so that the repaint below uses the settled
        // colour.
        const LRESULT result = TScrollBox::WndProc(message, wParam, lParam);
        if (!transparent_ && !Loading()) {
            Invalidate();
            // With both bars shown, the corner between them belongs to the non-client area, which
            // Invalidate does not reach.
            if (ScrollBarsVisible())
                NonClientRepaint();
        }
        return result;
    }
    case CM_XKTBACKCHANGED:
        Invalidate();
        if (CheckOptimized())
            Broadcast(CM_XKTBACKCHANGED);
        return 0;
    case WM_MOVE: {
        // The base goes first so that Left and Top are current: BackDrawArea computes from them
        // which part of the parent's background lies under the box.
        const LRESULT result = TScrollBox::WndProc(message, wParam, lParam);
        if (CheckOptimized()) {
            Repaint();
            Broadcast(CM_XKTBACKCHANGED);
        }
        return result;
    }
    case WM_SIZE: {
        const LRESULT result = TScrollBox::WndProc(message, wParam, lParam);
        if (fullRepaint_)
            GetChange(nullptr);
        else
            NonClientRepaint();
        return result;
    }
    case WM_ERASEBKGND:
        if (CheckOptimized()) {
            // With fewer than two children the background is painted at once into the DC that
            // wParam carries; otherwise it is left to the paint that follows. Returning 1 tells
            // Windows that the erasing is done, so no colour is filled in beneath.
            if (Controls().size() < 2)
                PaintWindow(reinterpret_cast<HDC>(wParam));
            return 1;
        }
        return TScrollBox::WndProc(message, wParam, lParam);
    case WM_PAINT: {
        const LRESULT result = TScrollBox::WndProc(message, wParam, lParam);
        // The first pass over the children waits for the first paint; after that, scrolling and
        // SetSaveResources start it.
        if (!firstPaint_) {
            firstPaint_ = true;
            if (saveResources_)
                DestroyHandleForInvisibleControls();
        }
        return result;
    }
    case WM_NCPAINT: {
        if (Loading() && !Visible())
            return 0;
        // The base draws the system's parts, scroll bars included, before the bevel goes on top.
        const LRESULT result = TScrollBox::WndProc(message, wParam, lParam);
        PaintBevel();
        return result;
    }
    case WM_NCCALCSIZE: {
        const LRESULT result = TScrollBox::WndProc(message, wParam, lParam);
        // The cast holds for both forms of the message: lParam points to a RECT, or to a structure
        // that begins with one. The base has already turned it into the client rectangle.
        auto* proposed = reinterpret_cast<RECT*>(lParam);
        if (UseXP() && ctl3D_.Value())
            InflateRect(proposed, 1, 1);
        else {
            proposed->left += bevel_->BevelExtend();
            proposed->top += bevel_->BevelExtend();
            proposed->right -= bevel_->RightBottomExtend();
            proposed->bottom -= bevel_->RightBottomExtend();
        }
        return result;
    }
    case WM_THEMECHANGED: {
        const LRESULT result = TScrollBox::WndProc(message, wParam, lParam);
        DoThemeChanged();
        return result;
    }
    case CM_XKTTHEMECHANGED:
        DoThemeChanged();
        return 0;
    case cmCtl3DChanged:
        // Ctl3D affects the window styles in this mode alone, so the others need no new frame.
        if (bevel_->Mode() == TXKTBevelMode::bmWindows)
            RecreateWnd();
        return TScrollBox::WndProc(message, wParam, lParam);
    case cmParentCtl3DChanged:
        ctl3D_.ParentChanged();
        return 0;
    case WM_NCHITTEST: {
        LRESULT result = TScrollBox::WndProc(message, wParam, lParam);
        // While designing, these spots count as client area, so that clicks there arrive as
        // ordinary client mouse messages.
        if (Designing() && (result == HTNOWHERE || result == HTGROWBOX))
            result = HTCLIENT;
        return result;
    }
    default:
        return TScrollBox::WndProc(message, wParam, lParam);
    }
}
