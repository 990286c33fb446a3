/*
 * Builds the outline of a shaped window, gives it to the window and paints its shadow and border.
 * Drawn shapes come from a table that pairs a region maker with a border painter; bitmap, user and
 * point-list outlines come from data the region object holds. CreateRegion fills current_, which
 * SetRegion and DrawShadow then read, so it has to run before them. Changes in the border, mask
 * and shadow objects are forwarded to the region's own change notice, while changes in the points
 * rebuild the stored user region.
 */
#include "forms/RegionObject.h"

#include "graphics/Canvas.h"
#include "persistence/FormReader.h"
#include "persistence/FormWriter.h"
#include "graphics/GraphicsObjects.h"
#include "persistence/PropertyTable.h"
#include "windowing/WinControl.h"
#include "app/Xktclass.h"

#include <vector>

namespace {

const std::vector<std::string> kBorderStyles{"rbNone",      "rbLowered",      "rbRaised",
                                             "rbSingle",    "rbSingleRaised", "rbSingleLowered",
                                             "rbRaisedpsb", "rbLoweredpsb"};

// The shapes whose table rows use roundX and roundY. SetRound gives notice for these alone, so a
// new rounded shape must be added here as well as to the table.
bool IsRounded(TXKTRegionShape shape)
{
    return shape == rsRoundRect || shape == rsRoundNoseRect || shape == rsRoundThinkBubble;
}

// What a drawn shape is made from: the rectangle, the rounding and where the nose or the
// bubbles point. Noses are a tenth of the width, bubbles a sixth.
struct TShapeInput {
    RECT rect;
    int roundX, roundY;
    TXKTExtPos pos;
    // Whole-number division, and the height plays no part: a width of 205 gives a nose of 20 and
    // bubbles of 34. Below a width of 10 the nose is 0.
    int Nose() const { return (rect.right - rect.left) / 10; }
    int Bubble() const { return (rect.right - rect.left) / 6; }
};

// The border's colours and style, read once per painting, so that the painters in the table can
// share one signature.
struct TFrameColours {
    TColor light, shadow, single;
    TXKTRegionBorderStyle style;
};

// A drawn shape's region and border.
struct TShapeRow {
    // Rows are found by this value, not by their position. The region function returns a new
    // handle that the caller must own; the frame function has to use the same rectangle, nose,
    // bubble and rounding values, or the border would leave the edge of the region.
    TXKTRegionShape shape;
    HRGN (*region)(const TShapeInput&);
    void (*frame)(TCanvas&, const TShapeInput&, const TFrameColours&);
};

constexpr int kBubbles = TXKTRegion::kBubbleCount;

// The shapes made from the region's own data (bitmap, user data, point list) are not here.
constexpr TShapeRow kShapes[] = {
    {rsRect, [](const TShapeInput& s) { return CreateRectRgnIndirect(&s.rect); },
     [](TCanvas& c, const TShapeInput& s, const TFrameColours& f) {
         XKTFrameRectRgn(c, s.rect, f.light, f.shadow, f.single, f.style);
     }},
    {rsRoundRect,
     [](const TShapeInput& s) {
         return CreateRoundRectRgn(s.rect.left, s.rect.top, s.rect.right, s.rect.bottom, s.roundX, s.roundY);
     },
     [](TCanvas& c, const TShapeInput& s, const TFrameColours& f) {
         XKTFrameRoundRectRgn(c, s.rect, f.light, f.shadow, f.single, f.style, s.roundX, s.roundY);
     }},
    {rsNoseRect, [](const TShapeInput& s) { return XKTCreateNoseRectRgn(s.rect, s.Nose(), s.pos); },
     [](TCanvas& c, const TShapeInput& s, const TFrameColours& f) {
         XKTFrameNoseRectRgn(c, s.rect, s.Nose(), s.pos, f.light, f.shadow, f.single, f.style);
     }},
    {rsRoundNoseRect,
     [](const TShapeInput& s) {
         return XKTCreateRoundNoseRectRgn(s.rect, s.Nose(), s.roundX, s.roundY, s.pos);
     },
     [](TCanvas& c, const TShapeInput& s, const TFrameColours& f) {
         XKTFrameRoundNoseRectRgn(c, s.rect, s.Nose(), s.pos, f.light, f.shadow, f.single, f.style, s.roundX,
                                  s.roundY);
     }},
    {rsElliptic, [](const TShapeInput& s) { return CreateEllipticRgnIndirect(&s.rect); },
     [](TCanvas& c, const TShapeInput& s, const TFrameColours& f) {
         XKTFrameEllipticRgn(c, s.rect, f.light, f.shadow, f.single, f.style);
     }},
    {rsStar, [](const TShapeInput& s) { return XKTCreateStarRgn(s.rect); },
     [](TCanvas& c, const TShapeInput& s, const TFrameColours& f) {
         XKTFrameStarRgn(c, s.rect, f.light, f.shadow, f.single, f.style);
     }},
    {rsRoundShield, [](const TShapeInput& s) { return XKTCreateRoundShieldRgn(s.rect); },
     [](TCanvas& c, const TShapeInput& s, const TFrameColours& f) {
         XKTFrameRoundShieldRgn(c, s.rect, f.light, f.shadow, f.single, f.style);
     }},
    {rsSharpShield, [](const TShapeInput& s) { return XKTCreateSharpShieldRgn(s.rect); },
     [](TCanvas& c, const TShapeInput& s, const TFrameColours& f) {
         XKTFrameSharpShieldRgn(c, s.rect, f.light, f.shadow, f.single, f.style);
     }},
    {rsDiamond, [](const TShapeInput& s) { return XKTCreateDiamondRgn(s.rect); },
     [](TCanvas& c, const TShapeInput& s, const TFrameColours& f) {
         XKTFrameDiamondRgn(c, s.rect, f.light, f.shadow, f.single, f.style);
     }},
    {rsOctagon, [](const TShapeInput& s) { return XKTCreateOctagonRgn(s.rect); },
     [](TCanvas& c, const TShapeInput& s, const TFrameColours& f) {
         XKTFrameOctagonRgn(c, s.rect, f.light, f.shadow, f.single, f.style);
     }},
    {rsComb, [](const TShapeInput& s) { return XKTCreateCombRgn(s.rect); },
     [](TCanvas& c, const TShapeInput& s, const TFrameColours& f) {
         XKTFrameCombRgn(c, s.rect, f.light, f.shadow, f.single, f.style);
     }},
    {rsHalfRound,
     [](const TShapeInput& s) {
         // The ellipse is twice as tall as the rectangle and centred on its top edge, so its lower
         // half fills the rectangle. For (0, 0)-(100, 50) it runs from y = -50 to y = 50.
         return CreateEllipticRgn(s.rect.left, 2 * s.rect.top - s.rect.bottom, s.rect.right, s.rect.bottom);
     },
     [](TCanvas& c, const TShapeInput& s, const TFrameColours& f) {
         XKTFrameHalfRoundRgn(c, s.rect, f.light, f.shadow, f.single, f.style);
     }},
    {rsThinkBubble,
     [](const TShapeInput& s) { return XKTCreateThinkBubbleRgn(s.rect, s.Bubble(), kBubbles, s.pos); },
     [](TCanvas& c, const TShapeInput& s, const TFrameColours& f) {
         XKTFrameThinkBubbleRgn(c, s.rect, s.Bubble(), kBubbles, s.pos, f.light, f.shadow, f.single, f.style);
     }},
    {rsRoundThinkBubble,
     [](const TShapeInput& s) {
         return XKTCreateRoundThinkBubbleRgn(s.rect, s.Bubble(), kBubbles, s.pos, s.roundX, s.roundY);
     },
     [](TCanvas& c, const TShapeInput& s, const TFrameColours& f) {
         XKTFrameRoundThinkBubbleRgn(c, s.rect, s.Bubble(), kBubbles, s.pos, f.light, f.shadow, f.single,
                                     f.style, s.roundX, s.roundY);
     }},
    {rsEllipticThinkBubble,
     [](const TShapeInput& s) {
         return XKTCreateEllipticThinkBubbleRgn(s.rect, s.Bubble(), kBubbles, s.pos);
     },
     [](TCanvas& c, const TShapeInput& s, const TFrameColours& f) {
         XKTFrameEllipticThinkBubbleRgn(c, s.rect, s.Bubble(), kBubbles, s.pos, f.light, f.shadow, f.single,
                                        f.style);
     }},
};

// Null for rsBitmap, rsUserRegion and rsPointList, which have no row, so callers must test the
// result. The pointer leads into the constant table and stays valid.
const TShapeRow* ShapeRow(TXKTRegionShape shape)
{
    for (const TShapeRow& row : kShapes)
        if (row.shape == shape)
            return &row;
    return nullptr;
}

// Takes a snapshot, so the caller can go on reading the points while the list itself changes. An
// empty list gives an empty vector.
std::vector<TPoint> PointsOf(const TXKTPointList& list)
{
    std::vector<TPoint> points(static_cast<std::size_t>(list.Count()));
    for (int i = 0; i < list.Count(); ++i)
        list.GetPoint(i, points[static_cast<std::size_t>(i)]);
    return points;
}

HRGN CopyRgn(HRGN source)
{
    // CombineRgn needs a destination region that already exists, hence the empty one made first.
    // The caller owns the copy.
    HRGN copy = CreateRectRgn(0, 0, 0, 0);
    CombineRgn(copy, source, nullptr, RGN_COPY);
    return copy;
}

} // namespace

// ---- TXKTRegionBorder ----

void TXKTRegionBorder::PublishProperties(TPropertyTable& table)
{
    table.Enumeration("Style", &TXKTRegionBorder::Style, &TXKTRegionBorder::SetStyle, kBorderStyles).Default =
        rbSingle;
    table.Property("LightColor", &TXKTRegionBorder::LightColor, &TXKTRegionBorder::SetLightColor).Default =
        clBtnHighlight;
    table.Property("ShadowColor", &TXKTRegionBorder::ShadowColor, &TXKTRegionBorder::SetShadowColor).Default =
        clBtnShadow;
    table.Property("SingleColor", &TXKTRegionBorder::SingleColor, &TXKTRegionBorder::SetSingleColor).Default =
        clBlack;
}

void TXKTRegionBorder::SetColor(int index, TColor value)
{
    // An index outside 0 to 2 is ignored, which keeps the write inside colors_.
    if (index >= 0 && index < 3)
        SetAndChange(colors_[index], value);
}

// Any other kind of source is left to the base class, and assigning the object to itself gives no
// notice. The fields are written directly rather than through the setters, so that one Change
// covers the style and the three colours.
void TXKTRegionBorder::Assign(const TPersistent* source)
{
    const auto* other = dynamic_cast<const TXKTRegionBorder*>(source);
    if (!other) {
        TXKTObject::Assign(source);
        return;
    }
    if (other == this)
        return;
    style_ = other->style_;
    for (int i = 0; i < 3; ++i)
        colors_[i] = other->colors_[i];
    Change();
}

// ---- TXKTRegion ----

void TXKTRegion::PublishProperties(TPropertyTable& table)
{
    // The names follow the order of TXKTRegionShape; a new shape needs its name at the same place.
    // The defaults here repeat the starting values of the members, so change both together.
    table
        .Enumeration("Shape", &TXKTRegion::Shape, &TXKTRegion::SetShape,
                     {"rsRect", "rsRoundRect", "rsBitmap", "rsNoseRect", "rsRoundNoseRect", "rsElliptic",
                      "rsStar", "rsRoundShield", "rsSharpShield", "rsDiamond", "rsOctagon", "rsComb",
                      "rsHalfRound", "rsUserRegion", "rsThinkBubble", "rsRoundThinkBubble",
                      "rsEllipticThinkBubble", "rsPointList"})
        .Default = rsRoundRect;
    table
        .Enumeration("ExtPos", &TXKTRegion::ExtPos, &TXKTRegion::SetExtPos,
                     {"epLeftTop", "epTopLeft", "epTopRight", "epRightTop", "epRightBottom", "epBottomRight",
                      "epBottomLeft", "epLeftBottom"})
        .Default = epLeftTop;
    table.SubObject("Mask", &TXKTRegion::Mask);
    table.Property("RoundX", &TXKTRegion::RoundX, &TXKTRegion::SetRoundX).Default = 20;
    table.Property("RoundY", &TXKTRegion::RoundY, &TXKTRegion::SetRoundY).Default = 20;
    table.SubObject("Shadow", &TXKTRegion::Shadow);
}

void TXKTBorderRegion::PublishProperties(TPropertyTable& table)
{
    table.SubObject("Border", &TXKTBorderRegion::Border);
}

TXKTRegion::TXKTRegion()
    : border_(std::make_unique<TXKTRegionBorder>()), mask_(std::make_unique<TXKTRegionMask>()),
      shadow_(std::make_unique<TXKTRgnShadow>()), points_(std::make_unique<TXKTPointList>())
{
    // The handlers capture this, which ties them to the region's lifetime; the destructor clears
    // them again.
    auto forward = [this](TObject& sender) { GetChange(&sender); };
    border_->OnChange = forward;
    mask_->OnChange = forward;
    shadow_->OnChange = forward;
    // The points get their own handler because their outline is kept as region data, which has to
    // be made again when they change.
    points_->OnChange = [this](TObject&) { PointsChanged(); };
}

TXKTRegion::~TXKTRegion()
{
    // Each handler is cleared before its object goes, so that nothing can call back into a region
    // that is half taken down. The points go first: their handler writes userData_, which is
    // emptied below.
    points_->OnChange = nullptr;
    points_.reset();
    current_.Reset();
    userData_.clear();
    owner_ = nullptr;
    shadow_->OnChange = nullptr;
    shadow_.reset();
    mask_->OnChange = nullptr;
    mask_.reset();
    border_->OnChange = nullptr;
    border_.reset();
}

void TXKTRegion::SetShape(TXKTRegionShape value)
{
    if (shape_ == value)
        return;
    shape_ = value;
    // shape_ must already hold the new value, since PointsChanged returns at once for other
    // shapes. The data is rebuilt before Change, so a listener that calls CreateRegion finds it up
    // to date.
    if (shape_ == rsPointList)
        PointsChanged();
    Change();
}

void TXKTRegion::SetExtPos(TXKTExtPos value)
{
    SetAndChange(extPos_, value);
}

void TXKTRegion::SetRound(int index, std::int32_t value)
{
    if (index < 0 || index > 1 || round_[index] == value)
        return;
    // The value is kept for every shape and takes effect once a rounded shape is chosen; for the
    // others the outline stays the same, so no notice is due.
    round_[index] = value;
    if (IsRounded(shape_))
        Change();
}

void TXKTRegion::Assign(const TPersistent* source)
{
    const auto* other = dynamic_cast<const TXKTRegion*>(source);
    if (!other) {
        TXKTObject::Assign(source);
        return;
    }
    if (other == this)
        return;
    // One notice at the end, none from the pieces.
    const bool wasUpdating = Updating();
    // The Assign calls below fire the handlers set in the constructor; the open update is there to
    // hold those notices back.
    BeginUpdate();
    shape_ = other->shape_;
    round_[0] = other->round_[0];
    round_[1] = other->round_[1];
    shadow_->Assign(other->shadow_.get());
    extPos_ = other->extPos_;
    border_->Assign(other->border_.get());
    mask_->Assign(other->mask_.get());
    // An update that the caller had opened before this call is left for the caller to end.
    if (!wasUpdating)
        EndUpdate(false);
    Change();
}

void TXKTRegion::DefineProperties(TFiler& filer)
{
    TXKTObject::DefineProperties(filer);
    filer.DefineProperty(
        "PointList",
        [this](TReader& reader) {
            reader.ReadListBegin();
            while (!reader.EndOfList()) {
                TPoint point;
                point.X = static_cast<std::int32_t>(reader.ReadInteger());
                point.Y = static_cast<std::int32_t>(reader.ReadInteger());
                points_->AddPoint(point);
            }
        },
        [this](TWriter& writer) {
            // Points are written flat, X before Y, with no count in front: (1, 2) and (3, 4)
            // become 1 2 3 4. The reader takes them in the same order.
            writer.WriteListBegin();
            for (const TPoint& p : PointsOf(*points_)) {
                writer.WriteInteger(p.X);
                writer.WriteInteger(p.Y);
            }
            writer.WriteListEnd();
        },
        points_->Count() > 0);
}

void TXKTRegion::PointsChanged()
{
    // With no points the earlier user region data stays as it is. For other shapes the points must
    // not overwrite it, because rsUserRegion draws on the same data.
    if (points_->Count() == 0 || shape_ != rsPointList)
        return;
    const std::vector<TPoint> points = PointsOf(*points_);
    RegionHandle polygon(XKTCreatePolygonRgn(points));
    SetUserRgn(polygon.Get());
}

void TXKTRegion::SetUserRgn(HRGN region)
{
    // Stores the region as bytes, not as a handle, so that CreateRegion can make a fresh region
    // from it each time and give that one away to current_.
    userData_ = XKTGetRegionData(region);
}

void TXKTRegion::SetUserPolygonRgn(std::span<const TPoint> points)
{
    // The points may be Points' own: copy them before emptying it.
    const std::vector<TPoint> copy(points.begin(), points.end());
    RegionHandle polygon(XKTCreatePolygonRgn(copy));
    points_->Clear();
    for (const TPoint& p : copy)
        points_->AddPoint(p);
    // Comes last, so the stored data describes the whole polygon whatever the list's handler did
    // while the points were added one by one. For shapes other than rsPointList that handler
    // stores nothing, and this call alone does it.
    SetUserRgn(polygon.Get());
}

bool TXKTRegion::OwnerDestroying() const
{
    return owner_ && owner_->Destroying();
}

int TXKTRegion::ShadowDepth() const
{
    // The shadow object keeps its depth even when its style is none, so the style decides: depth 5
    // with hssNone counts as 0.
    return shadow_->Style() == TXKTShadowStyle::hssNone ? 0 : shadow_->Depth();
}

// Leaves room for the shadow at the right and bottom: a 200 x 100 rectangle with depth 5 gives a
// 195 x 95 shape, whose shifted copy ends at 200 x 100. Bitmap, user and point-list outlines take
// their size from their own data and do not use the rectangle, except that a user region is shown
// as a plain rectangle in the designer.
void TXKTRegion::CreateRegion(const RECT& rect)
{
    if (OwnerDestroying())
        return;
    current_.Reset();
    RECT r = rect;
    r.right -= ShadowDepth();
    r.bottom -= ShadowDepth();
    HRGN region = nullptr;
    if (shape_ == rsBitmap)
        region = mask_->CreateRegion();
    else if (shape_ == rsUserRegion)
        region =
            owner_ && owner_->Designing() ? CreateRectRgnIndirect(&r) : XKTCreateRegionFromData(userData_);
    else if (shape_ == rsPointList)
        region = XKTCreateRegionFromData(userData_);
    else if (const TShapeRow* row = ShapeRow(shape_))
        region = row->region({r, round_[0], round_[1], extPos_});
    // current_ takes ownership. The region may be null here, and SetRegion then does nothing.
    current_.Reset(region);
}

void TXKTRegion::CreateSpecialRectRgn(const RECT& rect)
{
    if (OwnerDestroying())
        return;
    // Takes the full rectangle whatever the shape, with no room left for the shadow; SetRegion
    // still adds the shadow if a style is set.
    current_.Reset(CreateRectRgnIndirect(&rect));
}

void TXKTRegion::SetRegion()
{
    if (!current_)
        return;
    // Works on a copy, because the window keeps the handle it is given while current_ is still
    // needed for Handle and DrawShadow.
    RegionHandle result(CopyRgn(current_.Get()));
    if (const int depth = ShadowDepth(); shadow_->Style() != TXKTShadowStyle::hssNone) {
        OffsetRgn(result.Get(), depth, depth);
        // The window must cover the shape and its shifted copy together, or the shadow would be
        // clipped away.
        CombineRgn(result.Get(), result.Get(), current_.Get(), RGN_OR);
    }
    // A second copy, as the first may soon belong to the window. FreeRegion takes a filled inUse_
    // as the sign that SetRegion has run.
    inUse_.Reset(CopyRgn(result.Get()));
    // Release follows only a successful call; if SetWindowRgn fails, result still owns its region.
    // Without a window handle the region is just noted in inUse_.
    if (owner_ && owner_->HandleAllocated()) {
        // The window owns the region from here on.
        if (SetWindowRgn(owner_->Handle(), result.Get(), TRUE))
            result.Release();
    }
}

void TXKTRegion::FreeRegion()
{
    if (!inUse_)
        return;
    // A null region makes the window rectangular again; FALSE leaves out the redraw.
    if (owner_ && owner_->HandleAllocated())
        SetWindowRgn(owner_->Handle(), nullptr, FALSE);
    inUse_.Reset();
}

void TXKTRegion::DrawShadow(TCanvas& canvas, RECT& rect)
{
    if (shadow_->Style() == TXKTShadowStyle::hssNone)
        return;
    const int depth = shadow_->Depth();
    // The rectangle shrinks even when there is no region to shade, so the border painted
    // afterwards matches the size that CreateRegion used.
    rect.right -= depth;
    rect.bottom -= depth;
    if (current_) {
        RegionHandle shade(CopyRgn(current_.Get()));
        OffsetRgn(shade.Get(), depth, depth);
        // Keeps just the part of the shifted copy that lies outside the shape, so the body is not
        // painted over. A 95 x 45 shape with depth 5 leaves a strip 5 wide at the right and one 5
        // high at the bottom.
        CombineRgn(shade.Get(), shade.Get(), current_.Get(), RGN_DIFF);
        canvas.Pen().SetStyle(TPenStyle::psClear);
        TXKTApplication* application = XKTApplicationOrNull();
        // Tracing takes its brush bitmap from the application object; when there is none, the
        // shadow is filled with the solid colour.
        const bool tracing = shadow_->Style() == TXKTShadowStyle::hssTracing && application;
        canvas.Brush().SetStyle(TBrushStyle::bsSolid);
        canvas.Brush().SetColor(shadow_->Color());
        if (tracing) {
            canvas.Brush().SetBitmap(&application->GetBrushBitmap(shadow_->Color()));
            canvas.Pen().SetMode(TPenMode::pmMask);
        }
        HDC dc = canvas.Handle();
        {
            SelectedObject brush(dc, canvas.Brush().Handle());
            // R2_MASKPEN combines the brush with the pixels already there, so the background shows
            // through; R2_COPYPEN covers them. The old mode is put back because the device context
            // belongs to the canvas.
            const int oldMix = SetROP2(dc, tracing ? R2_MASKPEN : R2_COPYPEN);
            PaintRgn(dc, shade.Get());
            SetROP2(dc, oldMix);
        }
        // The bitmap comes from the application, so the brush must not go on holding it after the
        // fill.
        canvas.Brush().SetBitmap(nullptr);
        canvas.Refresh();
    }
    // Leaves the canvas ready for the border painters: no fill, normal copy mode and a solid pen.
    canvas.Brush().SetStyle(TBrushStyle::bsClear);
    canvas.Pen().SetMode(TPenMode::pmCopy);
    canvas.Pen().SetStyle(TPenStyle::psSolid);
}

void TXKTRegion::PaintRegionShape(TCanvas& canvas, RECT rect)
{
    // Set here as well because DrawShadow returns early, before its own reset, when there is no
    // shadow.
    canvas.Brush().SetStyle(TBrushStyle::bsClear);
    canvas.Pen().SetWidth(2);
    // Must come before the border: it reduces the local copy of rect to the shape's own size. The
    // caller's rectangle is untouched, as rect is passed by value.
    DrawShadow(canvas, rect);
    const TFrameColours colours{border_->LightColor(), border_->ShadowColor(), border_->SingleColor(),
                                border_->Style()};
    // A point list is framed from its own coordinates, not from rect. Bitmap and user outlines
    // have no table row, so they get the shadow but no border.
    if (shape_ == rsPointList)
        XKTFramePointListRgn(canvas, PointsOf(*points_), colours.light, colours.shadow, colours.single,
                             colours.style);
    else if (const TShapeRow* row = ShapeRow(shape_))
        row->frame(canvas, {rect, round_[0], round_[1], extPos_}, colours);
}
