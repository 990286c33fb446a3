#pragma once

// TXKTCustomLabel: the base label drawn inside a bevel with a 3D and
// turned text effect (FontFX). A turned caption needs a TrueType font.

#include "labels/Xktbaselabel.h"
#include "parts/Xktbevel.h"
#include "draw/Xktfxcaption.h"

#include <memory>
#include <string>

class TXKTCustomLabel : public TXKTBaseLabel {
    CLASSLIB_CLASS_PUBLISHED(TXKTCustomLabel, TXKTBaseLabel)
public:
    TXKTCustomLabel(TComponent* owner, TWinControl* parent, std::string name);
    ~TXKTCustomLabel() override;

    TXKTBevel& Bevel() { return *bevel_; }
    void SetBevel(const TXKTBevel& bevel) { bevel_->Assign(&bevel); }
    TXKTFxCaption& FontFX() { return *fontFx_; }
    void SetFontFx(const TXKTFxCaption& caption) { fontFx_->Assign(&caption); }
    int GetBevelExtend() const { return bevel_->BevelExtend(); }

    // Only a transparent label without text and bevel is empty.
    bool GetEmpty() const override;
    // A change of Font (null or Font) or of FontFX.
    void FontChange(TObject* sender) override;

protected:
    void Paint() override;
    void CorrectBounds() override;

private:
    std::unique_ptr<TXKTBevel> bevel_;
    std::unique_ptr<TXKTFxCaption> fontFx_;
    bool painting_ = false;
};
