/*
 * Draws a button in one of many face styles, with an optional separate drop-down part at its
 * right. SetStyle derives the glyph style and the transparency from the chosen style, the query
 * methods tell from it whether mouse movement and themes matter, and Paint picks background, bevel
 * and face by it. The picture is either custom, from a bitmap or image list, or a built-in one
 * that RequestDefaultGlyph fetches, and glyphKind_ decides between them.
 */
#include "buttons/Xktcustomspeedbutton.h"

#include "buttons/Xktbuttonbase.h"
#include "draw/Xktutils_edges.h"
#include "buttons/Xktutils_faces.h"

using BS = TXKTButtonState;
using US = TXKTUserButtonStyle;

namespace {

// Relies on the order of the enumerators, with both ends included, so a style inserted into the
// enumeration can change the result of these tests.
bool Between(US style, US first, US last)
{
    return style >= first && style <= last;
}

// Styles that show the parent through the face.
bool TransparentStyle(US style)
{
    return style == US::ubsExplorer || style == US::ubsExplorerColored || style == US::ubsWinXPTool;
}

} // namespace

TXKTCustomSpeedButton::TXKTCustomSpeedButton(TComponent* owner, TWinControl* parent, std::string name)
    : TXKTBaseGraphicButton(owner, parent, std::move(name))
{
    SetControlStyle(csCaptureMouse | csOpaque | csDoubleClicks | csReplicatable);
    SetHotTracking(true);
    SetShapedHitTest(false);
    SetWidth(23);
    SetHeight(22);
    SetCtlXP(true);
}

void TXKTCustomSpeedButton::SetStyle(US value)
{
    if (value == style_)
        return;
    const bool explorerGlyph =
        value == US::ubsFlatUnColored || value == US::ubsNavigator || value == US::ubsExplorer;
    GlyphHolder().SetStyle(explorerGlyph ? TXKTGlyphStyle::gsExplorer : TXKTGlyphStyle::gsStandard);
    // Transparency changes only on entering or leaving the transparent styles, so a switch between
    // two other styles keeps the current setting. style_ must still hold the old style here, which
    // is why it is assigned afterwards.
    if (TransparentStyle(value))
        SetTransparent(true);
    else if (TransparentStyle(style_))
        SetTransparent(false);
    style_ = value;
    GetChange(nullptr);
}

bool TXKTCustomSpeedButton::ControlSupportsXP() const
{
    return style_ == US::ubsAutoDetect || Between(style_, US::ubsWinXP, US::ubsWinXPTool);
}

bool TXKTCustomSpeedButton::RepaintOnMouse()
{
    return Between(style_, US::ubsDelphiFlat, US::ubsExplorerColored) ||
           Between(style_, US::ubsWinXP, US::ubsWinXPTool) || (style_ == US::ubsAutoDetect && UseXP());
}

// Asks the glyph holder as well as style_, so SetUnColorMain(true) makes this true whatever the
// face style.
bool TXKTCustomSpeedButton::IsHotState()
{
    return GlyphHolder().Style() == TXKTGlyphStyle::gsExplorer ||
           Between(style_, US::ubsWinXP, US::ubsWinXPTool) || (style_ == US::ubsAutoDetect && UseXP());
}

bool TXKTCustomSpeedButton::IsCustom()
{
    return glyphKind_ == TXKTGlyphKind::gkCustom && IMLEmpty();
}

void TXKTCustomSpeedButton::GetIMLChange(TObject* sender)
{
    // With a built-in kind, a change of the image list must not replace the picture.
    if (glyphKind_ == TXKTGlyphKind::gkCustom)
        TXKTBaseGraphicButton::GetIMLChange(sender);
}

void TXKTCustomSpeedButton::SetGlyphKind(TXKTGlyphKind value)
{
    if (value == glyphKind_)
        return;
    if (!Loading())
        GlyphHolder().SetGlyph(nullptr);
    glyphKind_ = value;
    if (Loading())
        return;
    // The new kind is already stored at this point, as GetIMLChange needs: it does nothing unless
    // glyphKind_ is gkCustom.
    if (value == TXKTGlyphKind::gkCustom)
        GetIMLChange(nullptr);
    else
        Invalidate();
}

void TXKTCustomSpeedButton::RequestDefaultGlyph()
{
    // The built-in picture counts as one glyph, so a count left from another bitmap must not
    // divide it.
    SetNumGlyphs(1);
    TBitmap image;
    XKTGetGlyphKind(&image, glyphKind_);
    GlyphHolder().SetGlyph(&image);
    Invalidate();
}

// Lasts until SetStyle takes a different style, which sets the glyph style anew.
void TXKTCustomSpeedButton::SetUnColorMain(bool value)
{
    GlyphHolder().SetStyle(value ? TXKTGlyphStyle::gsExplorer : TXKTGlyphStyle::gsStandard);
    Invalidate();
}

void TXKTCustomSpeedButton::SplitRects(const RECT& client, int bevel, RECT& main, RECT& combo) const
{
    main = client;
    combo = RECT{};
    if (!ComboPartActive())
        return;
    combo = RECT{client.right - DropDownComboWidth(), client.top, client.right, client.bottom};
    // With a client 60 wide and a drop-down width of 12, combo spans 48 to 60 and main 0 to 48, or
    // to 49 with a bevel above 1. Paint draws combo second, so it covers the shared column.
    main.right = combo.left + (bevel > 1 ? 1 : 0);
}

void TXKTCustomSpeedButton::Paint()
{
    if (Loading() || !Visible())
        return;
    TCanvas& canvas = Canvas();
    const BS state = ButtonState();
    const int bevel = XKTGetButtonBevel(style_, state);
    const RECT client{0, 0, ClientWidth(), ClientHeight()};
    if (style_ == US::ubsExplorer || style_ == US::ubsExplorerColored ||
        Between(style_, US::ubsWinXP, US::ubsWinXPTool)) {
        if (CheckOptimized()) {
            BackDrawArea(canvas, client, TPoint{Left(), Top()}, 0);
        } else {
            canvas.Brush().SetColor(Color());
            canvas.Brush().SetStyle(TBrushStyle::bsSolid);
            canvas.FillRect(client);
        }
    }
    RECT main, combo;
    SplitRects(client, bevel, main, combo);
    const std::uint16_t flags = static_cast<std::uint16_t>(5 | (state == BS::bsMouseOver ? 0x40 : 0));
    const std::uint16_t split = XKTFaceFlags::SplitPart,
                        drop = XKTFaceFlags::SplitPart | XKTFaceFlags::DropDown;
    RECT face = main;
    if (ComboPartActive()) {
        // Only one part looks pressed at a time: while the menu is open the main part is drawn as
        // hovered, and while the main part is down the drop-down part is.
        XKTDrawBtnFaceExt(Parent(), canvas, MouseOver(), face, style_,
                          state == BS::bsDropDownOpen ? BS::bsMouseOver : state, flags | split, Color());
        RECT part = combo;
        XKTDrawBtnFaceExt(Parent(), canvas, MouseOver(), part, style_,
                          state == BS::bsDown ? BS::bsMouseOver : state, flags | drop, Color());
        const bool themedArrow = UseXP() && (style_ == US::ubsWinXPCombo || style_ == US::ubsWinXPTool);
        if (!themedArrow) {
            const bool enabled = state != BS::bsDisabledUp && state != BS::bsDisabledDown;
            // Centres the arrow of size 3: a drop-down width of 12 and a height of 22 place it at
            // combo.left + 4 and 9, since integer division drops the half.
            XKTDrawTriangle(canvas, combo.left + (DropDownComboWidth() - 3) / 2, (Height() - 3) / 2, 3,
                            clBlack, true, enabled);
        }
    } else {
        XKTDrawBtnFaceExt(Parent(), canvas, MouseOver(), face, style_, state, flags, Color());
    }
    RECT area = main;
    InflateRect(&area, -bevel, -bevel);
    // Glyph and text move one pixel along with a pressed face. An open menu counts only without a
    // separate drop-down part, because with one the main part is not drawn pressed.
    const bool shifted = state == BS::bsOptionSet || state == BS::bsDown ||
                         (state == BS::bsDropDownOpen && !ComboPartActive());
    if (shifted)
        OffsetRect(&area, 1, 1);
    // With themes in use, ubsWinXPCombo shows just its face, without glyph or text.
    if (!(style_ == US::ubsWinXPCombo && UseXP()))
        DrawGlyphAndText(canvas, area);
}
