#include "roots/Xktcustomcontrol.h"

#include "windowing/ControlMessages.h"
#include "persistence/Filer.h"
#include "persistence/FormReader.h"
#include "persistence/FormWriter.h"
#include "windowing/Form.h"
#include "graphics/ScreenColors.h"
#include "app/ThemeData.h"
#include "roots/Xktcontrol.h"
#include "app/Xktclass.h"
#include "common/ControlSetMessages.h"
#include "support/WinHandles.h"

int XKTCheckForFormComponent(const TComponent* component, const TClass* classType)
{
    if (dynamic_cast<const TForm*>(component) == nullptr || classType == nullptr)
        return -1;
    const auto& components = component->Components();
    for (std::size_t i = 0; i < components.size(); ++i)
        if (components[i]->InheritsFrom(*classType))
            return static_cast<int>(i);
    return -1;
}

namespace {

IXKTBackSource* FormBackSource(TComponent* component)
{
    auto* source = dynamic_cast<IXKTBackSource*>(component);
    return source != nullptr && source->BackServesForm() ? source : nullptr;
}

// The index of the first of a form's components that serves it as its
// background source; -1 when there is none or `component` is no form.
int FormBackSourceIndex(const TComponent* component)
{
    if (dynamic_cast<const TForm*>(component) == nullptr)
        return -1;
    const auto& components = component->Components();
    for (std::size_t i = 0; i < components.size(); ++i)
        if (FormBackSource(components[i].get()) != nullptr)
            return static_cast<int>(i);
    return -1;
}

} // namespace

IXKTBackSource* XKTParentBackSource(const TControl& control)
{
    TWinControl* parent = control.Parent();
    if (parent == nullptr || !parent->HandleAllocated())
        return nullptr;
    // A custom control or the scroll box serves as itself.
    if (auto* source = dynamic_cast<IXKTBackSource*>(parent))
        return source;
    if (dynamic_cast<TForm*>(parent) == nullptr)
        return nullptr;
    // The shape is looked up in the owner and taken from the parent form.
    const int index = FormBackSourceIndex(control.Owner());
    if (index < 0 || index >= parent->ComponentCount())
        return nullptr;
    return FormBackSource(parent->Components()[static_cast<std::size_t>(index)].get());
}

bool XKTParentIsForm(const TControl& control)
{
    return dynamic_cast<const TForm*>(control.Parent()) != nullptr;
}

namespace {

// A canvas on a window's whole area (its border included).
class WindowCanvas {
public:
    explicit WindowCanvas(HWND window) : dc_(WindowDc::WholeWindow(window))
    {
        if (dc_)
            canvas_.SetHandle(dc_.Get());
    }
    ~WindowCanvas() { canvas_.SetHandle(nullptr); }
    WindowCanvas(const WindowCanvas&) = delete;
    WindowCanvas& operator=(const WindowCanvas&) = delete;
    bool Valid() const { return static_cast<bool>(dc_); }
    TCanvas& Canvas() { return canvas_; }

private:
    WindowDc dc_;
    TCanvas canvas_;
};

void FrameIn(TCanvas& canvas, const RECT& rect, TColor color)
{
    canvas.Brush().SetColor(color);
    canvas.Brush().SetStyle(TBrushStyle::bsSolid);
    canvas.FrameRect(rect);
}

} // namespace

TXKTCustomControl::TXKTCustomControl(TComponent* owner, TWinControl* parent, std::string name, int left,
                                     int top, const wchar_t* systemClass)
    : TCustomControl(owner, parent, std::move(name), left, top, 100, 40, systemClass),
      images_(*this, [this](TObject* sender) { GetIMLChange(sender); }),
      backFX_(std::make_unique<TXKTBitmapEffectObject>())
{
    SetControlStyle(ControlStyle() | csOpaque);
    backFX_->OnChange = [this](TObject& sender) { GetChange(&sender); };
    // Before the descendants make their window's border from it.
    ctl3D_.TakeParentsQuietly();
}

TXKTCustomControl::~TXKTCustomControl()
{
    backFX_->OnChange = nullptr;
}

void TXKTCustomControl::DefineProperties(TFiler& filer)
{
    TCustomControl::DefineProperties(filer);
    // A global list is stored by its identifier.
    filer.DefineProperty(
        "Internal", [this](TReader& reader) { ReadInternalIdent(reader.ReadIdent()); },
        [this](TWriter& writer) { writer.WriteIdent(InternalIdent()); }, CheckCont());
}

void TXKTCustomControl::WindowStyles(DWORD& style, DWORD& /*exStyle*/) const
{
    style |= WS_CLIPCHILDREN;
}

void TXKTCustomControl::RecreateWnd()
{
    if (!HandleAllocated())
        return;
    // The styles this family decides are cleared, then set again as asked.
    DWORD style = static_cast<DWORD>(GetWindowLongPtrW(Handle(), GWL_STYLE)) & ~(WS_BORDER | WS_CLIPCHILDREN);
    DWORD exStyle = static_cast<DWORD>(GetWindowLongPtrW(Handle(), GWL_EXSTYLE)) & ~WS_EX_CLIENTEDGE;
    WindowStyles(style, exStyle);
    SetWindowLongPtrW(Handle(), GWL_STYLE, static_cast<LONG_PTR>(style));
    SetWindowLongPtrW(Handle(), GWL_EXSTYLE, static_cast<LONG_PTR>(exStyle));
    SetWindowPos(Handle(), nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    Realign();
    RedrawWindow(Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

void TXKTCustomControl::SetFlat(bool value)
{
    if (value == flat_)
        return;
    flat_ = value;
    DoFlatChanged();
    if (flat_)
        RestoreBorderBack();
    else
        RestoreBorderFront();
}

void TXKTCustomControl::SetTransparent(bool value)
{
    if (value == transparent_)
        return;
    transparent_ = value;
    SetControlStyle(value ? ControlStyle() & ~csOpaque : ControlStyle() | csOpaque);
    RecreateWnd();
}

void TXKTCustomControl::SetCtlXP(bool value)
{
    if (value == ctlXP_)
        return;
    ctlXP_ = value;
    DoThemeChanged();
}

void TXKTCustomControl::SetCtl3D(bool value)
{
    ctl3D_.Set(value);
}

void TXKTCustomControl::SetParentCtl3D(bool value)
{
    ctl3D_.SetFollowsParent(value);
}

void TXKTCustomControl::SetPassBackFX(bool value)
{
    if (value == passBackFX_)
        return;
    passBackFX_ = value;
    DoForwardBackFX();
}

void TXKTCustomControl::SetEntered(bool value)
{
    if (value == entered_)
        return;
    entered_ = value;
    if (!value && flat_)
        RestoreBorderBack();
}

bool TXKTCustomControl::Focused() const
{
    return HandleAllocated() && GetFocus() == Handle();
}

bool TXKTCustomControl::UseXP() const
{
    const TXKTApplication* application = XKTApplicationOrNull();
    return ControlSupportsXP() && application != nullptr && application->UseXPThemes() && ctlXP_;
}

bool TXKTCustomControl::XPSupportsTransparency()
{
    const TXKTApplication* application = XKTApplicationOrNull();
    return transparent_ && application != nullptr && application->UseXPThemes() && ctlXP_ &&
           !BackBitmapCheck();
}

void TXKTCustomControl::GetChange(TObject* /*sender*/)
{
    Invalidate();
}

bool TXKTCustomControl::CheckOptimized()
{
    return transparent_ && BackBitmapCheck();
}

HPALETTE TXKTCustomControl::BackBitmapPalette()
{
    if (BackBitmapCheck())
        return nullptr;
    auto* parent = dynamic_cast<TXKTCustomControl*>(Parent());
    if (parent == nullptr || !parent->BackBitmapCheck())
        return nullptr;
    TBitmap* bitmap = parent->BackBitmap();
    return bitmap != nullptr ? bitmap->Palette() : nullptr;
}

void TXKTCustomControl::RepBack(const RECT& rect)
{
    if (UseXP())
        return;
    if (CheckOptimized() && BackDrawArea(Canvas(), rect, TPoint{}, 0))
        return;
    Canvas().Brush().SetColor(Color());
    Canvas().Brush().SetStyle(TBrushStyle::bsSolid);
    Canvas().FillRect(rect);
}

void TXKTCustomControl::InvalidateFrame()
{
    if (Parent() == nullptr || !Parent()->HandleAllocated())
        return;
    const RECT bounds = BoundsRect();
    InvalidateRect(Parent()->Handle(), &bounds, TRUE);
}

RECT TXKTCustomControl::GetScreenRect(const RECT& rect) const
{
    const POINT topLeft = ClientToScreen(POINT{rect.left, rect.top});
    const POINT bottomRight = ClientToScreen(POINT{rect.right, rect.bottom});
    return RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

void TXKTCustomControl::DrawDashedFrame()
{
    XKTDrawDashedFrame(Canvas(), Width(), Height());
}

void TXKTCustomControl::Paint()
{
    if (Loading())
        return;
    FillControl();
    if (!Designing())
        RestoreBorderBack();
    else if (GetEmpty())
        DrawDashedFrame();
}

void TXKTCustomControl::FillControl()
{
    if (parentBackgroundDrawn_)
        return;
    if (XPSupportsTransparency() && IsXPPartiallyTransparent())
        return;
    if (CheckOptimized() && BackDrawArea(Canvas(), ClientRect(), TPoint{}, 0))
        return;
    Canvas().Brush().SetColor(Color());
    Canvas().Brush().SetStyle(TBrushStyle::bsSolid);
    Canvas().FillRect(ClientRect());
}

void TXKTCustomControl::DoThemeChanged()
{
    Invalidate();
    Broadcast(CM_XKTTHEMECHANGED);
}

void TXKTCustomControl::DoEnter()
{
    if (OnEnter)
        OnEnter(*this);
    SetEntered(true);
    if (flat_)
        RestoreBorderFront();
}

void TXKTCustomControl::DoExit()
{
    SetEntered(false);
    RestoreBorderBack();
    if (OnExit)
        OnExit(*this);
}

template <class Draw>
void TXKTCustomControl::OnWindowBorder(Draw draw)
{
    if (!HandleAllocated())
        return;
    WindowCanvas window(Handle());
    if (!window.Valid())
        return;
    RECT rect{};
    GetWindowRect(Handle(), &rect);
    OffsetRect(&rect, -rect.left, -rect.top);
    draw(window.Canvas(), rect);
}

void TXKTCustomControl::RestoreBorderFront()
{
    OnWindowBorder([this](TCanvas& canvas, const RECT& rect) {
        if (UseXP()) {
            BevelXP(canvas, ClientRect());
            return;
        }
        if (!ctl3D_.Value()) {
            FrameIn(canvas, rect, clWindowFrame);
            return;
        }
        FrameIn(canvas, RECT{rect.left + 1, rect.top + 1, rect.right, rect.bottom}, clWindowFrame);
        FrameIn(canvas, RECT{rect.left, rect.top, rect.right - 1, rect.bottom - 1}, clBtnFace);
        RECT edge = rect;
        DrawEdge(canvas.Handle(), &edge, BDR_SUNKENOUTER, BF_RECT);
    });
}

void TXKTCustomControl::RestoreBorderBack()
{
    if (Focused() || !flat_ || mouseAbove_)
        return;
    OnWindowBorder([this](TCanvas& canvas, const RECT& rect) {
        if (UseXP()) {
            BevelXP(canvas, ClientRect());
            return;
        }
        FrameIn(canvas, rect, clBtnFace);
        if (ctl3D_.Value())
            FrameIn(canvas, RECT{rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1}, clBtnFace);
    });
}

TXKTThemeBevelParams TXKTCustomControl::GetXPBevelParams() const
{
    return {L"EDIT", 1, XKTEditBorderState(Focused(), mouseAbove_, GetReadOnly(), Enabled())};
}

void TXKTCustomControl::BevelXP(TCanvas& canvas, const RECT& rect)
{
    const TXKTApplication* application = XKTApplicationOrNull();
    const TXKTXPStyles* styles = application != nullptr ? application->StyleTable() : nullptr;
    if (styles == nullptr || styles->DrawThemeBackground == nullptr)
        return;
    const TXKTThemeBevelParams params = GetXPBevelParams();
    TXKTThemeData theme(*styles, Handle(), params.className);
    if (theme.Get() != nullptr)
        styles->DrawThemeBackground(theme.Get(), canvas.Handle(), params.part, params.state, &rect, nullptr);
}

void TXKTCustomControl::MouseEnter()
{
    TCustomControl::MouseEnter();
    mouseAbove_ = true;
}

void TXKTCustomControl::MouseExit()
{
    mouseAbove_ = false;
    if (!entered_ && flat_)
        RestoreBorderBack();
    TCustomControl::MouseLeave();
}

void TXKTCustomControl::Loaded()
{
    TCustomControl::Loaded();
    if (images_.IsConnector())
        GetIMLChange(nullptr);
}

void TXKTCustomControl::Notification(TComponent& component, TOperation operation)
{
    TCustomControl::Notification(component, operation);
    if (operation == TOperation::opRemove)
        images_.Removed(component, *backFX_);
}

LRESULT TXKTCustomControl::WndProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case CM_XKTAFTERENTER:
        if (OnAfterEnter)
            OnAfterEnter(*this);
        return 0;
    case CM_XKTAFTEREXIT:
        if (OnAfterExit)
            OnAfterExit(*this);
        return 0;
    case WM_SETFOCUS: {
        const LRESULT result = TCustomControl::WndProc(message, wParam, lParam);
        DoEnter();
        PostMessageW(Handle(), CM_XKTAFTERENTER, 0, 0);
        return result;
    }
    case WM_KILLFOCUS: {
        const LRESULT result = TCustomControl::WndProc(message, wParam, lParam);
        DoExit();
        PostMessageW(Handle(), CM_XKTAFTEREXIT, 0, 0);
        return result;
    }
    case CM_XKTTHEMECHANGED:
        DoThemeChanged();
        return 0;
    case cmParentCtl3DChanged:
        ctl3D_.ParentChanged();
        return 0;
    case WM_THEMECHANGED: {
        const LRESULT result = TCustomControl::WndProc(message, wParam, lParam);
        DoThemeChanged();
        return result;
    }
    case CM_XKTBACKCHANGED:
        if (Loading() || Destroying())
            return 0;
        backFX_->DestroyBuffer();
        if (CheckOptimized()) {
            Repaint();
            Broadcast(CM_XKTBACKCHANGED);
        } else {
            Invalidate();
        }
        return 0;
    case CM_XKTSCROLLBOXSCROLLEVENT:
        if (CheckOptimized())
            Broadcast(CM_XKTBACKCHANGED);
        return 0;
    case cmSysColorChange: {
        const LRESULT result = TCustomControl::WndProc(message, wParam, lParam);
        if (!transparent_)
            Invalidate();
        return result;
    }
    case WM_ERASEBKGND:
        parentBackgroundDrawn_ = false;
        if (transparent_ && XPSupportsTransparency() && IsXPPartiallyTransparent()) {
            const TXKTXPStyles* styles = XKTApplication().StyleTable();
            if (styles != nullptr && styles->DrawThemeParentBackground != nullptr &&
                SUCCEEDED(
                    styles->DrawThemeParentBackground(Handle(), reinterpret_cast<HDC>(wParam), nullptr)))
                parentBackgroundDrawn_ = true;
            return 1;
        }
        if (CheckOptimized())
            return 1;
        return TCustomControl::WndProc(message, wParam, lParam);
    case WM_MOVE: {
        const LRESULT result = TCustomControl::WndProc(message, wParam, lParam);
        if (CheckOptimized()) {
            backFX_->DestroyBuffer();
            // The window and its windowless children.
            Repaint();
        }
        return result;
    }
    case WM_SIZE: {
        const LRESULT result = TCustomControl::WndProc(message, wParam, lParam);
        backFX_->DestroyBuffer();
        if (CheckOptimized()) {
            Repaint();
            Broadcast(CM_XKTBACKCHANGED);
        } else {
            Invalidate();
        }
        return result;
    }
    default:
        return TCustomControl::WndProc(message, wParam, lParam);
    }
}
