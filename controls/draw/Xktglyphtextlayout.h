#pragma once

// TXKTGlyphTextLayout: where a button's glyph-and-caption block stands in
// the button (Alignment), where the caption stands against the glyph, the
// pixels between them and an offset of both.

#include "common/Xktgraph.h"
#include "common/Xktobject.h"

#include <cstdint>
#include <string>

class TXKTGlyphTextLayout : public TXKTObject {
    CLASSLIB_CLASS_PUBLISHED(TXKTGlyphTextLayout, TXKTObject)
public:
    TXKTGlyphTextLayout() = default;

    TXKTAlignment Alignment() const { return alignment_; }
    void SetAlignment(TXKTAlignment value);
    TXKTTextArrange AlignText2Glyph() const { return alignText2Glyph_; }
    void SetAlignText2Glyph(TXKTTextArrange value);
    std::int32_t OffsetX() const { return offsetX_; }
    std::int32_t OffsetY() const { return offsetY_; }
    // Index 0 OffsetX, 1 OffsetY.
    void SetOffset(int index, std::int32_t value);
    void SetOffsetX(std::int32_t value) { SetOffset(0, value); }
    void SetOffsetY(std::int32_t value) { SetOffset(1, value); }
    std::int32_t Spacing() const { return spacing_; }
    void SetSpacing(std::int32_t value);

    // From another layout: the five fields, then one change.
    void Assign(const TPersistent* source) override;
    std::string GetSetStr() const override { return {}; }

protected:
    explicit TXKTGlyphTextLayout(TXKTAlignment alignment) : alignment_(alignment) {}

private:
    TXKTTextArrange alignText2Glyph_ = TXKTTextArrange::taRight;
    std::int32_t offsetX_ = 0;
    std::int32_t offsetY_ = 0;
    std::int32_t spacing_ = 2;
    TXKTAlignment alignment_ = TXKTAlignment::agTopLeft;
};
