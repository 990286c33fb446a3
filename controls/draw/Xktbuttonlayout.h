#pragma once

// TXKTButtonLayout: a glyph-and-caption layout that starts centred and may
// add a drop-down arrow beside the caption or the glyph.

#include "graphics/Colors.h"
#include "draw/Xktglyphtextlayout.h"

#include <cstdint>

class TXKTButtonLayout : public TXKTGlyphTextLayout {
    CLASSLIB_CLASS_PUBLISHED(TXKTButtonLayout, TXKTGlyphTextLayout)
public:
    TXKTButtonLayout() : TXKTGlyphTextLayout(TXKTAlignment::agCenter) {}

    bool Arrow() const { return arrow_; }
    void SetArrow(bool value);
    TColor ArrowColor() const { return arrowColor_; }
    void SetArrowColor(TColor value);
    std::int32_t ArrowIndent() const { return arrowIndent_; }
    // Index 0 ArrowIndent; any other index stores nothing and reports a change.
    void SetInteger(int index, std::int32_t value);
    void SetArrowIndent(std::int32_t value) { SetInteger(0, value); }
    TXKTArrowPosition ArrowPosition() const { return arrowPosition_; }
    void SetArrowPosition(TXKTArrowPosition value);
    TXKTDDArrowSize ArrowSize() const { return arrowSize_; }
    void SetArrowSize(TXKTDDArrowSize value);

    // From another button layout: everything, with one change at the end;
    // from another layout as TXKTGlyphTextLayout.
    void Assign(const TPersistent* source) override;

private:
    bool arrow_ = false;
    TColor arrowColor_ = clBlack;
    std::int32_t arrowIndent_ = 3;
    TXKTArrowPosition arrowPosition_ = TXKTArrowPosition::apRightText;
    TXKTDDArrowSize arrowSize_ = 3;
};
