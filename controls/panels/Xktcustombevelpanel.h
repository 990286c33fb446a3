#pragma once

// TXKTCustomBevelPanel: a panel framed by its own bevel; in mode bmWindows
// the frame is the window's border (a client edge with Ctl3D, a plain
// border without). Aligned children stay inside the bevel. A flat panel
// shows its bevel only while focused or under the mouse.

#include "parts/Xktbevel.h"
#include "panels/Xktcustompanel.h"

#include <memory>

class TXKTCustomBevelPanel : public TXKTCustomPanel {
    CLASSLIB_CLASS(TXKTCustomBevelPanel, TXKTCustomPanel)
public:
    TXKTCustomBevelPanel(TComponent* owner, TWinControl* parent, std::string name, int left = 0, int top = 0,
                         const wchar_t* systemClass = nullptr);
    ~TXKTCustomBevelPanel() override;

    TXKTBevel& Bevel() { return *bevel_; }
    const TXKTBevel& Bevel() const { return *bevel_; }
    // Takes the given bevel's settings (the bevel's change does the rest).
    void SetBevel(const TXKTBevel& bevel);
    int BevelExt() const { return bevel_->BevelExtend(); }
    int DblBevelExt() const { return 2 * bevel_->BevelExtend(); }
    RECT BeveledRect() const;

    bool ControlSupportsXP() const override { return false; }
    // A bevel change may recreate the window and realigns the children.
    void GetChange(TObject* sender) override;
    bool GetEmpty() const override;

protected:
    void WindowStyles(DWORD& style, DWORD& exStyle) const override;
    void AlignControls(RECT space) override;
    void Paint() override;
    void DoEnter() override;
    void RestoreBorderBack() override;
    void RestoreBorderFront() override;
    void MouseEnter() override;
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    RECT BevelArea() const { return RECT{0, 0, ClientWidth(), ClientHeight()}; }

    std::unique_ptr<TXKTBevel> bevel_;
};
