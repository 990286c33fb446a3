#pragma once

// TXKTCustomGlyphLabel: the base label with a picture of its image list
// (ListIndex, ImageIndex) beside or above its text, placed by a
// glyph-and-text layout, inside a bevel, with a 3D text effect.

#include "draw/Xkt3dcaption.h"
#include "labels/Xktbaselabel.h"
#include "parts/Xktbevel.h"
#include "draw/Xktglyphtextlayout.h"

#include <memory>
#include <string>

class TXKTCustomGlyphLabel : public TXKTBaseLabel {
    CLASSLIB_CLASS_PUBLISHED(TXKTCustomGlyphLabel, TXKTBaseLabel)
public:
    TXKTCustomGlyphLabel(TComponent* owner, TWinControl* parent, std::string name);
    ~TXKTCustomGlyphLabel() override;

    TXKT3DCaption& Font3D() { return *font3D_; }
    void SetFont3D(const TXKT3DCaption& caption) { font3D_->Assign(&caption); }
    TXKTBevel& Bevel() { return *bevel_; }
    void SetBevel(const TXKTBevel& bevel) { bevel_->Assign(&bevel); }
    TXKTGlyphTextLayout& GlyphText() { return *layout_; }
    void SetGlyphText(const TXKTGlyphTextLayout& layout) { layout_->Assign(&layout); }

    // The picture's rectangle (0, 0, width, height); empty without one.
    RECT GlyphRect() const;
    // The image list's palette of the list; none without the picture.
    HPALETTE GetPalette() const;

protected:
    void Paint() override;
    void CorrectBounds() override;

private:
    std::unique_ptr<TXKT3DCaption> font3D_;
    std::unique_ptr<TXKTBevel> bevel_;
    std::unique_ptr<TXKTGlyphTextLayout> layout_;
};
