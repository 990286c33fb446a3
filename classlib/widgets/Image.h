#pragma once

// TImage: a windowless control that shows a picture, at its own size from
// the top-left corner or stretched to the control's bounds.

#include "windowing/GraphicControl.h"

#include <memory>
#include <string>

class TGraphic;

class TImage : public TGraphicControl {
public:
    TImage(TComponent* owner, TWinControl* parent, std::string name);
    ~TImage() override;

    // The picture shown (owned); null for none.
    TGraphic* Picture() const { return picture_.get(); }
    void SetPicture(std::unique_ptr<TGraphic> picture);
    bool Stretch() const { return stretch_; }
    void SetStretch(bool stretch);

protected:
    void Paint() override;

private:
    std::unique_ptr<TGraphic> picture_;
    bool stretch_ = false;
};
