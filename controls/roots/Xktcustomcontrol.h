#pragma once

// TXKTCustomControl: the root of the set's windowed controls. Beside the
// class library's custom control it has an image-list binding, a background
// effect, visual-style awareness, transparency, a flat border drawn raised
// only while focused or under the mouse, enter and exit events posted after
// the focus changed, and the background protocol: a container that renders a
// background bitmap lets its children copy from it instead of erasing.
// Enter and exit of the mouse raise the class library's OnMouseEnter and
// OnMouseLeave.

#include "windowing/GraphicControl.h"
#include "roots/BackgroundSource.h"
#include "roots/Ctl3DSource.h"
#include "roots/ImageBinding.h"
#include "roots/ControlRules.h"
#include "parts/Xktbitmapeffectobject.h"
#include "common/Xktobject.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class TXKTCustomImageList;

// The index of the first component `component` owns that is a `classType`
// (or derived), when `component` is a form and the class is given; else -1.
int XKTCheckForFormComponent(const TComponent* component, const TClass* classType);

// The themed border's class, part and state.
struct TXKTThemeBevelParams {
    const wchar_t* className;
    int part;
    int state;
};

class TXKTCustomControl : public TCustomControl, public IXKTBackSource, public IXKTCtl3DSource {
    CLASSLIB_CLASS(TXKTCustomControl, TCustomControl)
public:
    // 100 x 40 at (left, top) of `parent` (which must have a window); no tab
    // stop. With `systemClass` the window is that class, subclassed.
    TXKTCustomControl(TComponent* owner, TWinControl* parent, std::string name, int left = 0, int top = 0,
                      const wchar_t* systemClass = nullptr);
    ~TXKTCustomControl() override;

    std::string About;
    TXKTNotifyEvent OnEnter;
    TXKTNotifyEvent OnExit;
    // Posted after the focus came or went.
    TXKTNotifyEvent OnAfterEnter;
    TXKTNotifyEvent OnAfterExit;

    bool Flat() const { return flat_; }
    void SetFlat(bool value);
    bool Transparent() const { return transparent_; }
    // Changes the opaque style and recreates the window.
    void SetTransparent(bool value);
    bool CtlXP() const { return ctlXP_; }
    void SetCtlXP(bool value);
    bool Ctl3D() const override { return ctl3D_.Value(); }
    // Clears ParentCtl3D.
    void SetCtl3D(bool value);
    // Takes the parent's Ctl3D (on by default).
    bool ParentCtl3D() const { return ctl3D_.FollowsParent(); }
    void SetParentCtl3D(bool value);
    bool PassBackFX() const { return passBackFX_; }
    void SetPassBackFX(bool value);
    bool MouseAbove() const { return mouseAbove_; }
    bool Entered() const { return entered_; }
    void SetEntered(bool value);
    // The visual style painted the parent's background at the last erase.
    bool ParentBackgroundDrawn() const { return parentBackgroundDrawn_; }
    bool Focused() const;

    TXKTCustomImageList* ImageList() const { return images_.List(); }
    void SetImageList(TXKTCustomImageList* list) { images_.SetList(list); }
    std::int32_t ImageIndex() const { return images_.ImageIndex(); }
    std::int32_t ListIndex() const { return images_.ListIndex(); }
    // Index 0 ImageIndex, 1 ListIndex; negative or unchanged values are ignored.
    void SetIndex(int index, std::int32_t value) { images_.SetIndex(index, value); }
    void SetImageIndex(std::int32_t value) { SetIndex(0, value); }
    void SetListIndex(std::int32_t value) { SetIndex(1, value); }
    bool HasControl() const { return images_.Stored(); }
    bool CheckCont() const { return images_.Global(); }
    std::string InternalIdent() const { return images_.Ident(); }
    void ReadInternalIdent(std::string_view text) { images_.ReadIdent(text); }
    void DefineProperties(TFiler& filer) override;

    TXKTBitmapEffectObject& BackFX() { return *backFX_; }
    void SetBackFXObject(const TXKTBitmapEffectObject& effect) { backFX_->Assign(&effect); }

    // Visual styles in use for this control.
    bool UseXP() const;
    // The style paints the parent's background under a transparent control.
    bool XPSupportsTransparency();
    virtual bool IsXPPartiallyTransparent() const { return true; }
    virtual bool ControlSupportsXP() const { return true; }

    virtual void GetChange(TObject* sender);
    virtual void GetIMLChange(TObject* sender) { GetChange(sender); }
    virtual bool GetEmpty() const { return true; }
    virtual bool GetReadOnly() const { return false; }
    // Transparent over a parent that offers a background.
    virtual bool CheckOptimized();

    // The background this control offers its children: none here.
    bool BackBitmapCheck() override { return false; }
    TBitmap* BackBitmap() override { return nullptr; }
    TPoint BackMapPoint(TPoint point) override { return point; }
    bool BackDrawArea(TCanvas&, const RECT&, TPoint, unsigned) override { return false; }
    // The palette of the parent's background when this control offers none.
    HPALETTE BackBitmapPalette();

    // Repaints `rect` of the client area with the background.
    void RepBack(const RECT& rect);
    // Invalidates the control's bounds in the parent, erasing.
    void InvalidateFrame();
    RECT GetScreenRect(const RECT& rect) const;
    void DrawDashedFrame();

protected:
    // The window's styles: the clip-children style here.
    virtual void WindowStyles(DWORD& style, DWORD& exStyle) const;
    // Applies WindowStyles to the window and redraws its frame; the
    // children stay.
    virtual void RecreateWnd();

    void Paint() override;
    // The background: nothing where it is drawn already, else the offered
    // background, else Color.
    virtual void FillControl();
    virtual void DoThemeChanged();
    virtual void DoForwardBackFX() {}
    virtual void DoFlatChanged() {}
    virtual void DoEnter();
    virtual void DoExit();
    // The flat look and the raised look of the border.
    virtual void RestoreBorderBack();
    virtual void RestoreBorderFront();
    virtual TXKTThemeBevelParams GetXPBevelParams() const;
    // The themed border into `rect` of `canvas`.
    void BevelXP(TCanvas& canvas, const RECT& rect);
    void MouseEnter() override;
    virtual void MouseExit();
    void MouseLeave() final { MouseExit(); }

    void Loaded() override;
    void Notification(TComponent& component, TOperation operation) override;
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    // Draws the classic border on the window's own context.
    template <class Draw>
    void OnWindowBorder(Draw draw);

    bool parentBackgroundDrawn_ = false;
    bool passBackFX_ = false;
    bool mouseAbove_ = false;
    bool entered_ = false;
    bool flat_ = false;
    bool transparent_ = false;
    bool ctlXP_ = true;
    TXKTCtl3D ctl3D_{*this, true};
    TXKTImageBinding images_;
    std::unique_ptr<TXKTBitmapEffectObject> backFX_;
};
