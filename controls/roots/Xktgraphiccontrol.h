#pragma once

// TXKTGraphicControl: a windowless control framed by its own bevel.

#include "roots/Xktbasegraphiccontrol.h"
#include "parts/Xktbevel.h"

#include <memory>

class TXKTGraphicControl : public TXKTBaseGraphicControl {
    CLASSLIB_CLASS(TXKTGraphicControl, TXKTBaseGraphicControl)
public:
    TXKTGraphicControl(TComponent* owner, TWinControl* parent, std::string name);
    ~TXKTGraphicControl() override;

    TXKTBevel& Bevel() { return *bevel_; }
    const TXKTBevel& Bevel() const { return *bevel_; }
    // Takes the given bevel's settings (the bevel's change repaints).
    void SetBevel(const TXKTBevel& bevel);
    // The room the bevel takes on each side, and twice that.
    int BevelExt() const { return bevel_->BevelExtend(); }
    int DblBevelExt() const { return 2 * bevel_->BevelExtend(); }
    // The client area inside the bevel.
    RECT BeveledRect() const;

protected:
    // The bevel over the client area (the design frame for an empty control without one).
    void Paint() override;

private:
    std::unique_ptr<TXKTBevel> bevel_;
};
