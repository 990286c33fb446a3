/*
 * Paints a button face from an image list and keeps the table that gives each button state its
 * (list, image) pair. Paint composes background, face, glyph and text in an offscreen bitmap,
 * copies it to the canvas in one step and leaves the drawn rectangle in faceRect_.
 * VerifyTransparency reads that rectangle, so hit testing depends on the last paint. The image
 * list is reached through faces_, whose change callback ends in GetChange. DefineProperties stores
 * the table and the transparent colour as binary blocks and also accepts two other layouts of the
 * table.
 */
#include "buttons/Xktcustommmbutton.h"

#include "graphics/Bitmap.h"
#include "persistence/Filer.h"
#include "persistence/FormReader.h"
#include "persistence/FormWriter.h"
#include "streams/Stream.h"
#include "windowing/Menus.h"
#include "roots/BackgroundSource.h"
#include "lists/Xktcont_imageList.h"
#include "roots/PublishedProperties.h"
#include "draw/Xktutils_bmpDraw.h"

#include <cstring>
#include <vector>

namespace {

using BS = TXKTButtonState;

// Takes what is left of the stream from its current position as 32-bit integers: 72 bytes give 18
// values. One to three trailing bytes stay unread, and an exhausted stream gives an empty vector,
// which the callers' size checks then reject.
std::vector<std::int32_t> ReadInts(TStream& stream)
{
    const std::int64_t size = stream.Size() - stream.Position();
    std::vector<std::int32_t> values(size > 0 ? static_cast<std::size_t>(size) / 4 : 0);
    if (!values.empty())
        stream.ReadBuffer(values.data(), values.size() * 4);
    return values;
}

// Writes no count in front. ReadInts works it out from the stream's size, so nothing else may
// follow in the same block.
void WriteInts(TStream& stream, const std::vector<std::int32_t>& values)
{
    stream.WriteBuffer(values.data(), values.size() * 4);
}

} // namespace

void TXKTCustomMMButton::PublishProperties(TPropertyTable& table)
{
    using B = TXKTBaseGraphicButton;
    using M = TXKTCustomMMButton;
    for (const char* name : {"Left", "Top", "Width", "Height"})
        XKTPublishControl(table, name);
    PublishButtonBase(table);
    table
        .Enumeration("ButtonFaceStyle", &M::ButtonFaceStyle, &M::SetStyle,
                     {"sbNone", "sbAutosize", "sbCenter", "sbStretch", "sbTile", "sbKeepAspRatio",
                      "sbKeepWidth", "sbKeepHeight"})
        .Default = 0;
    table.Reference("ButtonFaceImageList", &M::ButtonFaceImageList, &M::SetButtonFaceImageList).StoredTest =
        [](const TObject& object) { return static_cast<const M&>(object).ButtonFaceStored(); };
    // The default repeats the initial value of captionDown_. Those of ForceTransparent and
    // QuickDraw match their fields in the same way, and that of AllowTransparency matches the
    // constructor's SetShapedHitTest(true), so both places must change together.
    table.Property("CaptionDown", &M::CaptionDown, &M::SetCaptionDown).Default = 1;
    table.Property("ForceTransparent", &M::ForceTransparent, &M::SetForceTransparent).Default = 1;
    table.Property("QuickDraw", &M::QuickDraw, &M::SetQuickDraw).Default = 0;
    table.Property("AllowAllUp", &B::AllowAllUp, &B::SetAllowAllUp).Default = 0;
    table.Property("AllowMouseOver", &B::HotTracking, &M::SetHotTracking).Default = 0;
    table.Property("AllowTransparency", &B::ShapedHitTest, &M::SetShapedHitTest).Default = 1;
    table.Property("GroupIndex", &B::GroupIndex, &B::SetGroupIndex).Default = 0;
    table.Property("Pressed", &B::Pressed, &B::SetPressed).Default = 0;
    table.Reference("DropDownMenu", &B::DropDownMenu, &B::SetDropDownMenu);
    table.Property("DropDownIndent", &B::DropDownIndent, &B::SetDropDownIndent).Default = 0;
    table.Property("DropDownRight", &B::DropDownRight, &B::SetDropDownRight).Default = 0;
    table.Property("Transparent", &B::Transparent, &B::SetTransparent).Default = 0;
    table.Property("MultiLine", &B::MultiLine, &B::SetMultiLine).Default = 0;
}

// The callback goes through the virtual GetButtonFaceIMLChange, so a derived class can react to a
// changed face list in its own way.
TXKTCustomMMButton::TXKTCustomMMButton(TComponent* owner, TWinControl* parent, std::string name)
    : TXKTBaseGraphicButton(owner, parent, std::move(name)),
      faces_(*this, [this](TObject* sender) { GetButtonFaceIMLChange(sender); })
{
    SetShapedHitTest(true);
}

void TXKTCustomMMButton::GetButtonFaceIMLChange(TObject* sender)
{
    GetChange(sender);
}

TXKTButtonFaceIndex TXKTCustomMMButton::GetButtonFaceIndex(TXKTButtonState state) const
{
    return indices_[static_cast<std::size_t>(state)];
}

void TXKTCustomMMButton::SetButtonFaceIndex(TXKTButtonState state, TXKTButtonFaceIndex face)
{
    indices_[static_cast<std::size_t>(state)] = face;
    if (state == ButtonState())
        Invalidate();
}

void TXKTCustomMMButton::SetButtonFaceIndices(const TXKTButtonFaceIndices& indices)
{
    indices_ = indices;
    // Paint returns at once while loading, so a repaint requested then would be wasted.
    if (!Loading())
        Invalidate();
}

// Looks at the state's own face only. The fallback to another state's face is made in Paint, which
// hands this test to XKTSelectFace.
bool TXKTCustomMMButton::ButtonFaceIMLEmpty(TXKTButtonState state) const
{
    TXKTCustomImageList* list = faces_.List();
    const TXKTButtonFaceIndex face = GetButtonFaceIndex(state);
    return list == nullptr || !list->IsValidItem(face.listIndex, face.imageIndex);
}

void TXKTCustomMMButton::SetStyle(TXKTBitmapStyle value)
{
    if (value == faceStyle_)
        return;
    faceStyle_ = value;
    Invalidate();
}

void TXKTCustomMMButton::SetForceTransparent(bool value)
{
    if (value == forceTransparent_)
        return;
    forceTransparent_ = value;
    Invalidate();
}

void TXKTCustomMMButton::SetQuickDraw(bool value)
{
    if (value == quickDraw_)
        return;
    quickDraw_ = value;
    Invalidate();
}

void TXKTCustomMMButton::SetTransCol()
{
    TXKTCustomImageList* list = faces_.List();
    // Without a list the colour that was loaded or set before stays.
    if (list == nullptr)
        return;
    const TXKTButtonFaceIndex up = GetButtonFaceIndex(BS::bsUp);
    TColor color = list->TransparentColor(up.listIndex, up.imageIndex);
    // A colour of 0x2FF00FF becomes 0xFF00FF, while 0x1FFFFFF and below are kept as they are.
    if (static_cast<std::uint32_t>(color) > 0x1FFFFFF)
        color = static_cast<TColor>(static_cast<std::uint32_t>(color) - 0x2000000);
    transCol_ = color;
}

HPALETTE TXKTCustomMMButton::GetPalette() const
{
    TXKTCustomImageList* list = faces_.List();
    return list != nullptr ? list->Palette(GetButtonFaceIndex(ButtonState()).listIndex) : nullptr;
}

// Works on the rectangle left by the last Paint, so before the first paint, or after one that drew
// no face, no point counts as over the button.
bool TXKTCustomMMButton::VerifyTransparency(int x, int y) const
{
    TXKTCustomImageList* list = faces_.List();
    const BS state = ButtonState();
    if (list == nullptr || ButtonFaceIMLEmpty(state))
        return false;
    const POINT at{x, y};
    if (!PtInRect(&faceRect_, at))
        return false;
    const TXKTButtonFaceIndex face = GetButtonFaceIndex(state);
    // The list is asked in coordinates of the drawn face: with faceRect_.left at 10, a client x of
    // 12 becomes 2.
    const TColor pixel =
        list->GetColorAtPoint(POINT{x - faceRect_.left, y - faceRect_.top}, face.listIndex, face.imageIndex);
    return pixel != list->TransparentColor(face.listIndex, face.imageIndex);
}

void TXKTCustomMMButton::Notification(TComponent& component, TOperation operation)
{
    TXKTBaseGraphicButton::Notification(component, operation);
    // The list is not owned, so the binding has to hear that it is going; otherwise it could keep
    // a pointer to a destroyed object.
    if (operation == TOperation::opRemove)
        faces_.Removed(component);
}

void TXKTCustomMMButton::DefineProperties(TFiler& filer)
{
    TXKTBaseGraphicButton::DefineProperties(filer);
    // Written when faces_.Global() holds: the list is then named by an identifier instead of the
    // ButtonFaceImageList reference.
    filer.DefineProperty(
        "ButtonFace", [this](TReader& reader) { faces_.ReadIdent(reader.ReadIdent()); },
        [this](TWriter& writer) { writer.WriteIdent(faces_.Ident()); }, faces_.Global());
    // This layout and the next can be read but have no writer. They fill the first eight states
    // and leave the ninth as it is, while ButtonFaceIndicesNew2 covers all nine.
    filer.DefineBinaryProperty(
        "ButtonFaceIndices", [this](TStream& stream) { XKTReadFaceIndicesOld(ReadInts(stream), indices_); },
        {}, false);
    filer.DefineBinaryProperty(
        "ButtonFaceIndicesNew",
        [this](TStream& stream) { XKTReadFaceIndicesNew(ReadInts(stream), indices_); }, {}, false);
    filer.DefineBinaryProperty(
        "ButtonFaceIndicesNew2",
        [this](TStream& stream) { XKTReadFaceIndicesNew2(ReadInts(stream), indices_); },
        [this](TStream& stream) { WriteInts(stream, XKTWriteFaceIndicesNew2(indices_)); }, true);
    // Shared by both colour properties, of which just the second is written. A block that does not
    // hold exactly one value leaves transCol_ unchanged.
    auto readColor = [this](TStream& stream) {
        const std::vector<std::int32_t> values = ReadInts(stream);
        if (values.size() == 1)
            transCol_ = static_cast<TColor>(values[0]);
    };
    filer.DefineBinaryProperty("ButtonFaceTransCol", readColor, {}, false);
    filer.DefineBinaryProperty(
        "ButtonFaceTransColNew", readColor,
        [this](TStream& stream) { WriteInts(stream, {static_cast<std::int32_t>(transCol_)}); }, true);
}

void TXKTCustomMMButton::Paint()
{
    if (Loading())
        return;
    // Cleared before the early returns below, so that a paint without a face leaves no stale
    // rectangle for VerifyTransparency.
    faceRect_ = RECT{};
    TCanvas& canvas = Canvas();
    TXKTCustomImageList* list = faces_.List();
    const RECT client{0, 0, ClientWidth(), ClientHeight()};
    if (list == nullptr) {
        if (!Transparent()) {
            canvas.Brush().SetColor(Color());
            canvas.Brush().SetStyle(TBrushStyle::bsSolid);
            canvas.FillRect(client);
        }
        if (Designing())
            DrawDashedFrame();
        return;
    }
    const BS state = ButtonState();
    // The control takes the size reported by the list, with 20 in place of a zero, so 48 by 0
    // gives 48 by 20. It sets the bounds only on a difference, otherwise each paint would resize
    // again, and returns because the drawing belongs to a paint at the new size.
    if (faceStyle_ == TXKTBitmapStyle::sbAutosize) {
        const int list0 = GetButtonFaceIndex(state).listIndex;
        int w = list->Dimensions(list0, 0), h = list->Dimensions(list0, 1);
        w = w == 0 ? 20 : w;
        h = h == 0 ? 20 : h;
        if (w != Width() || h != Height()) {
            SetBounds(Left(), Top(), w, h);
            return;
        }
    }
    const std::optional<BS> shown = XKTSelectFace(state, [this](BS s) { return !ButtonFaceIMLEmpty(s); });
    if (!shown)
        return;
    const TXKTButtonFaceIndex face = GetButtonFaceIndex(*shown);

    TBitmap image;
    image.SetSize(client.right, client.bottom);
    TCanvas& offscreen = image.Canvas();
    // Stays true while the offscreen bitmap gets a real background, either the button's colour or
    // what BackDrawArea supplies. It turns false in the last case, where the face's transparent
    // colour is mere filler and must be left out when the bitmap is copied.
    bool background = true;
    const TColor faceTransparent = list->TransparentColor(face.listIndex, face.imageIndex);
    if (!Transparent()) {
        offscreen.Brush().SetColor(Color());
        offscreen.Brush().SetStyle(TBrushStyle::bsSolid);
        offscreen.FillRect(client);
    } else if (CheckOptimized()) {
        BackDrawArea(offscreen, client, TPoint{Left(), Top()}, 0);
    } else {
        background = false;
        offscreen.Brush().SetColor(faceTransparent);
        offscreen.Brush().SetStyle(TBrushStyle::bsSolid);
        offscreen.FillRect(client);
    }
    unsigned mode = XKTFaceDrawMode(faceStyle_, quickDraw_);
    // Adds the transparency bit: a stretched face without quick draw gives 0x1000 + 0x10 + 0x40 =
    // 0x1050. With forceTransparent_ an opaque button gets it too, so its fill colour shows
    // through the face's transparent pixels.
    if (Transparent() || forceTransparent_)
        mode |= 0x40;
    // The bitmap shares the client area's size and origin, so the returned rectangle also serves
    // as client coordinates for hit testing.
    faceRect_ =
        list->DrawExt(offscreen, client, static_cast<std::uint16_t>(mode), face.listIndex, face.imageIndex);

    RECT caption = client;
    // A press moves the caption and glyph by captionDown_ in both directions, but not the face,
    // which can have its own picture for the pressed state.
    if (state == BS::bsOptionSet || state == BS::bsDown || state == BS::bsDropDownOpen)
        OffsetRect(&caption, captionDown_, captionDown_);
    DrawGlyphAndText(offscreen, caption);

    if (background) {
        // The palette must be selected and realized before the bitmap is drawn, because it decides
        // how a palette device maps the colours. Quick draw skips this step.
        if (!quickDraw_)
            if (HPALETTE palette = list->Palette(face.listIndex)) {
                SelectPalette(canvas.Handle(), palette, TRUE);
                RealizePalette(canvas.Handle());
            }
        canvas.Draw(0, 0, image);
    } else {
        // Pixels equal to faceTransparent are skipped, so what the canvas already shows stays
        // visible around the face.
        XKTBmpDrawExt(canvas, client, &offscreen, client, 0x1040, faceTransparent,
                      list->Palette(face.listIndex));
    }
}
