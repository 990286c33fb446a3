// A gallery of the control set, for looking at it (not a test): bevelled,
// glyph and information labels, owner-drawn push buttons in their styles and
// states, a multimedia button, spin buttons, scroll bars (one focused, with
// its caret), a scroll box and a status bar with panels, on a plain panel and
// on background panels (a gradient fill and an image-list picture) where the
// transparent controls show the panel's pixels.
//   controls_gallery [themed|classic] [seconds]
// tools/screenshot-gallery.sh captures it.

#include "windowing/Application.h"
#include "graphics/Bitmap.h"
#include "windowing/Form.h"
#include "windowing/Menus.h"
#include "win/controls/ShowcaseSupport.h"
#include "app/ControlSetStartup.h"
#include "lists/Xktbitmaplist.h"
#include "buttons/Xktcustombutton.h"
#include "labels/Xktcustomglyphlabel.h"
#include "labels/Xktcustomlabel.h"
#include "buttons/Xktcustommmbutton.h"
#include "panels/Xktcustompanelfill.h"
#include "panels/Xktcustomscrollbox.h"
#include "lists/Xktimagelist.h"
#include "labels/Xktinformationlabel.h"
#include "scrollbar/Xktsbar.h"
#include "scrollbar/Xktspinbutton.h"
#include "statusbar/Xktstatusbar.h"

#include <string>

namespace {

using BS = TXKTButtonState;

// Only the caption depends on the mode. The size holds main's layout: the two columns of panels
// end at 332 + 316 = 648 of 660 across, and the lower row ends at 216 + 210 = 426 of 500 down,
// which leaves the bottom strip to the status bar.
FormParams GalleryParams(bool themed)
{
    FormParams params;
    params.className = L"TControlsGalleryForm";
    params.caption = themed ? "Control gallery (themed)" : "Control gallery (classic)";
    params.width = 660;
    params.height = 500;
    return params;
}

void Solid(TBitmap& bitmap, int width, int height, TColor color)
{
    bitmap.SetSize(width, height);
    bitmap.Canvas().Brush().SetColor(color);
    // FillRect leaves out the right and bottom edges, so a rectangle from 0 to width and height
    // covers exactly the whole bitmap.
    bitmap.Canvas().FillRect({0, 0, width, height});
}

// A disc on fuchsia (the transparent colour).
void Disc(TBitmap& bitmap, int size, TColor color)
{
    // The fill has to come first: each pixel the ellipse leaves alone stays fuchsia, and main
    // passes that colour to AddMasked to make it transparent. A disc colour of clFuchsia would
    // therefore vanish as well.
    Solid(bitmap, size, size, clFuchsia);
    bitmap.Canvas().Brush().SetColor(color);
    bitmap.Canvas().Pen().SetColor(clBlack);
    // Bounds of 1 to size - 1 keep the black outline off the bitmap's edge; a disc of size 16 is
    // drawn between 1 and 15.
    bitmap.Canvas().Ellipse(1, 1, size - 1, size - 1);
}

// Diagonal stripes of two blues: a background that shows where it is copied.
void Stripes(TBitmap& bitmap, int width, int height)
{
    Solid(bitmap, width, height, static_cast<TColor>(RGB(0xB0, 0xC8, 0xF0)));
    TCanvas& canvas = bitmap.Canvas();
    canvas.Pen().SetColor(static_cast<TColor>(RGB(0x70, 0x98, 0xD8)));
    canvas.Pen().SetWidth(4);
    // Each line falls at 45 degrees, from (x, 0) to (x + height, height). Starting at -height
    // covers the lower left corner too: with a height of 210 the first line runs from (-210, 0) to
    // (0, 210). Starting at 0 would leave that triangle bare.
    for (int x = -height; x < width; x += 14) {
        canvas.MoveTo(x, 0);
        canvas.LineTo(x + height, height);
    }
}

// Works on the control's own bevel through the reference. Only the mode and the outer style are
// set; widths and the inner style keep their defaults.
void Bevelled(TXKTBevel& bevel, TXKTBevelStyle outer)
{
    bevel.SetMode(TXKTBevelMode::bmStandard);
    bevel.SetStyleOuter(outer);
}

// The form owns every control made here, whichever panel it sits on; the parent decides where it
// shows, and left and top count from that parent's corner. T needs a constructor that takes owner,
// parent and name.
template <class T>
T& Add(TForm& form, TWinControl& parent, const std::string& name, int left, int top, int width, int height)
{
    auto& control = TComponent::Create<T>(form, &parent, name);
    control.SetBounds(left, top, width, height);
    return control;
}

TXKTCustomButton& AddButton(TForm& form, TWinControl& parent, const std::string& name,
                            const std::string& caption, int left, int top, TXKTUserButtonStyle style)
{
    auto& button = TComponent::Create<TXKTCustomButton>(form, &parent, name, caption, left, top);
    // The buttons share one size, which main's grid relies on: columns at 10, 108 and 206 leave 6
    // pixels between buttons 92 wide, and rows at 100, 132 and 164 leave 7 between buttons 25
    // high.
    button.SetBounds(left, top, 92, 25);
    button.SetExtStyle(style);
    return button;
}

TXKTCustomLabel& AddLabel(TForm& form, TWinControl& parent, const std::string& name,
                          const std::string& caption, int left, int top, bool transparent)
{
    // The 10 by 10 size does not last: the label sizes itself to its text once the caption is set,
    // so callers give only a position.
    auto& label = Add<TXKTCustomLabel>(form, parent, name, left, top, 10, 10);
    label.SetTransparent(transparent);
    label.SetCaption(caption);
    return label;
}

// Labels, buttons and spin buttons: opaque on the plain panel, transparent
// on the background panels.
void FillPanel(TForm& form, TWinControl& panel, const std::string& prefix, bool transparent,
               TXKTImageList& glyphs, TXKTImageList& faces)
{
    // Everything placed here ends at 62 + 28 = 90 pixels down. Main puts its own controls from 100
    // downwards on the same panels, so a taller row here would run into them. The prefix keeps the
    // names of the two panels' controls apart under their common owner.
    auto& bevelled = AddLabel(form, panel, prefix + "Bevelled", "Bevelled label", 10, 10, transparent);
    Bevelled(bevelled.Bevel(), TXKTBevelStyle::bvLowered);
    auto& raised = AddLabel(form, panel, prefix + "Raised", "Raised 3D text", 150, 10, transparent);
    raised.Font().SetSize(11);
    raised.FontFX().SetStyle(TXKTThreeDStyle::tdRaisedShadow);

    auto& glyph = Add<TXKTCustomGlyphLabel>(form, panel, prefix + "Glyph", 10, 38, 10, 10);
    glyph.SetTransparent(transparent);
    // Both panels point at the same list. Main creates it with the form as owner, so it is not
    // tied to either panel.
    glyph.SetImageList(&glyphs);
    glyph.SetCaption("Glyph label");
    auto& info = Add<TXKTInformationLabel>(form, panel, prefix + "Info", 150, 40, 10, 10);
    info.SetTransparent(transparent);
    info.SetInfo(TXKTInfoType::itWinDir);
    // Shows the label's own caption instead of the built-in one for the information type. With the
    // tab count at zero, a blank instead of a tab parts it from the value.
    info.SetUseStandardCaption(false);
    info.SetCaption("Folder:");
    info.SetInsertTabs(0);

    auto& up = Add<TXKTSpinButton>(form, panel, prefix + "Spin", 10, 66, 20, 20);
    // The set chooses which arrows the control has. The up and down pair gets a 20 by 20 square,
    // the left and right pair below a wider 36 by 20.
    up.SetBtns({TXKTSingleSpinButton::sbUp, TXKTSingleSpinButton::sbDown});
    up.SetTransparent(transparent);
    auto& sideways = Add<TXKTSpinButton>(form, panel, prefix + "SpinSideways", 36, 66, 36, 20);
    sideways.SetBtns({TXKTSingleSpinButton::sbLeft, TXKTSingleSpinButton::sbRight});
    sideways.SetTransparent(transparent);

    auto& multimedia = Add<TXKTCustomMMButton>(form, panel, prefix + "Multimedia", 84, 62, 28, 28);
    multimedia.SetButtonFaceImageList(&faces);
    // A face is named by strip and image. Strip 0 holds the images in the order main adds them, so
    // 0 is teal for up, 1 is aqua for hover and 2 is navy for down; changing that order changes
    // the states' colours.
    multimedia.SetButtonFaceIndex(BS::bsUp, {0, 0});
    multimedia.SetButtonFaceIndex(BS::bsMouseOver, {0, 1});
    multimedia.SetButtonFaceIndex(BS::bsDown, {0, 2});
    multimedia.SetTransparent(transparent);
    auto& pressed = Add<TXKTCustomMMButton>(form, panel, prefix + "MultimediaDown", 116, 62, 28, 28);
    pressed.SetButtonFaceImageList(&faces);
    pressed.SetButtonFaceIndex(BS::bsUp, {0, 0});
    pressed.SetButtonFaceIndex(BS::bsDown, {0, 2});
    pressed.SetTransparent(transparent);
    // Puts the button into its down state without any mouse input. It comes last, when the face
    // for that state has already been chosen.
    pressed.StateChange(BS::bsDown);
}

} // namespace

int main()
{
    const ShowcaseOptions options = ReadShowcaseOptions(false);
    // Declared before the form, so it is destroyed after it: the controls live entirely within the
    // lifetime of the control set. The theme choice is also made before the first window exists.
    TXKTControlSet set;
    set.Application().SetXPThemeSupport(options.themed);
    TForm form(nullptr, "Gallery", GalleryParams(options.themed));

    auto& glyphs = TComponent::Create<TXKTImageList>(form, "Glyphs");
    TXKTImageListItem& glyphStrip = glyphs.Strip(glyphs.Add());
    // The cell size is set before any image is added, because giving a strip a new size drops the
    // images it holds.
    glyphStrip.SetWidth(16);
    glyphStrip.SetHeight(16);
    TBitmap disc;
    Disc(disc, 16, clYellow);
    glyphStrip.AddMasked(&disc, clFuchsia);

    // Faces of the multimedia buttons: up, hover and down, round.
    auto& faces = TComponent::Create<TXKTImageList>(form, "Faces");
    TXKTImageListItem& faceStrip = faces.Strip(faces.Add());
    faceStrip.SetWidth(28);
    faceStrip.SetHeight(28);
    // The order of the colours fixes the image numbers 0, 1 and 2 that FillPanel uses. Each face
    // bitmap dies at the end of its pass; the strip keeps the pixels in its own wide bitmap.
    for (TColor color : {clTeal, clAqua, clNavy}) {
        TBitmap face;
        Disc(face, 28, color);
        faceStrip.AddMasked(&face, clFuchsia);
    }

    auto& pictures = TComponent::Create<TXKTBitmapList>(form, "Pictures");
    // Adds the item with index 0, which has to exist before GetArrayItem(0) can be given the
    // stripes.
    pictures.Add();
    TBitmap stripes;
    // At 320 by 210 the picture is at least as large as the 316 by 210 panel that shows it.
    Stripes(stripes, 320, 210);
    pictures.GetArrayItem(0).SetBitmap(stripes);

    // Plain panel: the push buttons in their styles and states.
    auto& plain = Add<TXKTCustomParentPanel>(form, form, "Plain", 8, 8, 316, 200);
    Bevelled(plain.Bevel(), TXKTBevelStyle::bvRaised);
    FillPanel(form, plain, "Plain", false, glyphs, faces);
    AddButton(form, plain, "Normal", "Normal", 10, 100, TXKTUserButtonStyle::ubsAutoDetect);
    auto& byDefault = AddButton(form, plain, "Default", "Default", 108, 100, TXKTUserButtonStyle::ubsWin40);
    byDefault.SetDefault(true);
    auto& disabled = AddButton(form, plain, "Disabled", "Disabled", 206, 100, TXKTUserButtonStyle::ubsWin40);
    disabled.SetEnabled(false);
    AddButton(form, plain, "Explorer", "Explorer", 10, 132, TXKTUserButtonStyle::ubsExplorerColored);
    AddButton(form, plain, "Flat", "Flat", 108, 132, TXKTUserButtonStyle::ubsFlat);
    AddButton(form, plain, "WinXP", "WinXP", 206, 132, TXKTUserButtonStyle::ubsWinXP);
    auto& folder = AddButton(form, plain, "Folder", "Folder", 10, 164, TXKTUserButtonStyle::ubsWin40);
    folder.SetGlyphKind(TXKTGlyphKind::gkFolder);
    auto& withGlyph = AddButton(form, plain, "WithGlyph", "Glyph", 108, 164, TXKTUserButtonStyle::ubsWin40);
    withGlyph.SetImageList(&glyphs);
    auto& menu = TComponent::Create<TPopupMenu>(form, "Menu");
    // The item hangs under the menu's root item, so the drop-down button has something to open.
    TComponent::Create<TMenuItem>(form, menu.Items(), "Item", "Item");
    auto& dropDown = AddButton(form, plain, "DropDown", "Drop-down", 206, 164, TXKTUserButtonStyle::ubsWin40);
    dropDown.SetDropDown(&menu);
    dropDown.SetCancel(true);

    // Gradient panel: the same controls, transparent.
    auto& gradient = Add<TXKTCustomPanelFill>(form, form, "Gradient", 332, 8, 316, 200);
    Bevelled(gradient.Bevel(), TXKTBevelStyle::bvLowered);
    gradient.FillObject().SetFillStyle(TXKTFillStyle::sfGradient);
    gradient.FillObject().Gradient()->SetStyle(TXKTGradientStyle::gstHorizontal);
    gradient.FillObject().Gradient()->SetColor(static_cast<TColor>(RGB(0xFF, 0xE0, 0x90)));
    gradient.FillObject().Gradient()->SetEndColor(static_cast<TColor>(RGB(0x60, 0xA0, 0xE0)));
    gradient.SetCaption("");
    FillPanel(form, gradient, "OnGradient", true, glyphs, faces);
    // The panel is itself transparent and carries transparent labels, so the gradient has to come
    // through two levels of controls. It starts at 100, below the rows of FillPanel.
    auto& inner = Add<TXKTCustomParentPanel>(form, gradient, "Inner", 10, 100, 296, 90);
    Bevelled(inner.Bevel(), TXKTBevelStyle::bvRaised);
    inner.SetTransparent(true);
    AddLabel(form, inner, "InnerLabel", "A transparent panel on the gradient", 10, 10, true);
    auto& innerGlyph = Add<TXKTCustomGlyphLabel>(form, inner, "InnerGlyph", 10, 40, 10, 10);
    innerGlyph.SetTransparent(true);
    innerGlyph.SetImageList(&glyphs);
    innerGlyph.SetCaption("and a glyph label on it");

    // Picture panel with a transparent scroll box over more than it shows.
    auto& picture = Add<TXKTCustomParentPanel>(form, form, "Picture", 8, 216, 316, 210);
    picture.SetImageList(&pictures);
    // An inset of 12 on each side (12 + 292 + 12 = 316 and 12 + 186 + 12 = 210) leaves a frame of
    // stripes to compare with those seen through the box.
    auto& box = Add<TXKTCustomScrollBox>(form, picture, "Box", 12, 12, 292, 186);
    box.SetTransparent(true);
    for (int i = 0; i < 8; ++i) {
        auto& line = AddLabel(form, box, "BoxLine" + std::to_string(i),
                              "Scroll box line " + std::to_string(i + 1), 8 + 12 * (i % 3), 8 + 36 * i, true);
        line.FontFX().SetStyle(i % 2 == 0 ? TXKTThreeDStyle::tdRaised : TXKTThreeDStyle::tdSunken);
    }
    // Comes after the loop, so the bars are worked out with all eight labels in place. The last
    // one starts at 8 + 36 * 7 = 260, well below the box's height of 186, so there is something to
    // scroll to.
    box.UpdateScrollBars();

    // Scroll bars: horizontal ones (the last focused, with its caret) and a vertical one.
    auto& scrollArea = Add<TXKTCustomParentPanel>(form, form, "Bars", 332, 216, 316, 210);
    Bevelled(scrollArea.Bevel(), TXKTBevelStyle::bvLowered);
    auto& horizontal = Add<TXKTScrollBar>(form, scrollArea, "Horizontal", 10, 12, 260, 17);
    horizontal.SetKind(TXKTScrollBarKind::skHorizontal);
    horizontal.SetPosition(30);
    auto& proportional = Add<TXKTScrollBar>(form, scrollArea, "Proportional", 10, 40, 260, 17);
    proportional.SetKind(TXKTScrollBarKind::skHorizontal);
    proportional.SetThumbMode(TXKTThumbMode::tmAuto);
    proportional.SetPosition(60);
    auto& disabledBar = Add<TXKTScrollBar>(form, scrollArea, "DisabledBar", 10, 68, 260, 17);
    disabledBar.SetKind(TXKTScrollBarKind::skHorizontal);
    disabledBar.SetEnabled(false);
    auto& focused = Add<TXKTScrollBar>(form, scrollArea, "Focused", 10, 96, 260, 17);
    focused.SetKind(TXKTScrollBarKind::skHorizontal);
    // Only this bar is told that it can be focused; the SetFocus call near the end of main relies
    // on it.
    focused.SetCanBeFocused(true);
    focused.SetPosition(50);
    auto& vertical = Add<TXKTScrollBar>(form, scrollArea, "Vertical", 284, 12, 17, 180);
    vertical.SetKind(TXKTScrollBarKind::skVertical);
    vertical.SetPosition(70);
    AddLabel(form, scrollArea, "BarsNote", "The last bar has the focus and its caret.", 10, 130, false);

    // Status bar: text, owner-drawn, container and auto-sized panels, grip.
    auto& status = TComponent::Create<TXKTStatusBar>(form, &form, "Status");
    status.SetOldStyle(false);
    // Each panel is finished before the next is added, so no panel reference is used after a later
    // Add.
    TXKTStatusPanel& ready = status.Panels().Add();
    ready.SetText("Ready");
    ready.SetSize(90);
    TXKTStatusPanel& drawn = status.Panels().Add();
    drawn.SetStyle(TXKTStatusPanelStyle::spOwnerDraw);
    drawn.SetSize(120);
    // The panel index is ignored because only one panel has the owner-draw style. A second one
    // would get the same green bar.
    status.OnOwnerDrawPanel = [](TXKTStatusBar&, int, const RECT& rect, TCanvas& canvas) {
        RECT bar = rect;
        InflateRect(&bar, -2, -3);
        // Multiplying before dividing matters in integers, where 2 / 3 alone is 0. A rectangle 120
        // wide shrinks to 116, and the bar becomes 232 / 3 = 77 wide.
        bar.right = bar.left + (bar.right - bar.left) * 2 / 3;
        canvas.Brush().SetColor(clGreen);
        canvas.FillRect(bar);
    };
    TXKTStatusPanel& container = status.Panels().Add();
    container.SetStyle(TXKTStatusPanelStyle::spPanel);
    container.SetSize(150);
    // The label's parent is the panel's inner window, not the status bar. If there is none, the
    // panel simply stays without a label.
    if (TXKTStatusCustomPanel* holder = container.CustomPanel()) {
        auto& onBar = Add<TXKTCustomLabel>(form, *holder, "OnStatusBar", 2, 1, 10, 10);
        onBar.SetCaption("Container panel");
        onBar.Font().SetColor(clNavy);
    }
    TXKTStatusPanel& last = status.Panels().Add();
    last.SetText("Last panel, to the grip");
    last.Font3D().SetStyle(TXKTThreeDStyle::tdSunken);

    form.Show();
    // Follows Show, since showing and activating a window can itself move the focus.
    SetFocus(focused.Handle());
    return RunShowcase(form, options.seconds);
}
