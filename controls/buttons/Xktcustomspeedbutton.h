#pragma once

// TXKTCustomSpeedButton: the graphic button as a tool-bar button: hot
// tracking with rectangle hit tests, fourteen face styles, an optional
// split drop-down part with its arrow, and built-in glyph kinds.

#include "buttons/Xktbasegraphicbutton.h"

class TXKTCustomSpeedButton : public TXKTBaseGraphicButton {
    CLASSLIB_CLASS(TXKTCustomSpeedButton, TXKTBaseGraphicButton)
public:
    TXKTCustomSpeedButton(TComponent* owner, TWinControl* parent, std::string name);

    TXKTUserButtonStyle Style() const { return style_; }
    // The explorer-like styles are transparent and use the explorer glyph style.
    void SetStyle(TXKTUserButtonStyle value);
    TXKTGlyphKind GlyphKind() const { return glyphKind_; }
    void SetGlyphKind(TXKTGlyphKind value);
    // One glyph: the 13 x 14 built-in image of GlyphKind.
    void RequestDefaultGlyph();
    bool UnColorMain() const { return GlyphHolder().Style() == TXKTGlyphStyle::gsExplorer; }
    void SetUnColorMain(bool value);

    bool ControlSupportsXP() const override;

protected:
    void Paint() override;
    void GetIMLChange(TObject* sender) override;
    bool IsCustom() override;
    bool IsHotState() override;
    bool RepaintOnMouse() override;
    bool ActionChangeable() override { return glyphKind_ == TXKTGlyphKind::gkCustom; }

private:
    // The main face and, for a split button, the drop-down part.
    void SplitRects(const RECT& client, int bevel, RECT& main, RECT& combo) const;

    TXKTGlyphKind glyphKind_ = TXKTGlyphKind::gkCustom;
    TXKTUserButtonStyle style_ = TXKTUserButtonStyle::ubsAutoDetect;
};
