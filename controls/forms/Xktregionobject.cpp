#include "Xktregionobject.h"

#include "Canvas.h"
#include "FormReader.h"
#include "FormWriter.h"
#include "GraphicsObjects.h"
#include "PropertyTable.h"
#include "WinControl.h"
#include "Xktclass.h"

#include <vector>

namespace {

const std::vector<std::string> kBorderStyles{"rbNone",         "rbLowered",       "rbRaised",
                                             "rbSingle",       "rbSingleRaised",  "rbSingleLowered",
                                             "rbRaisedpsb",    "rbLoweredpsb"};

bool IsRounded(TXKTRegionShape shape)
{
    return shape == rsRoundRect || shape == rsRoundNoseRect || shape == rsRoundThinkBubble;
}

std::vector<TPoint> PointsOf(const TXKTPointList& list)
{
    std::vector<TPoint> points(static_cast<std::size_t>(list.Count()));
    for (int i = 0; i < list.Count(); ++i)
        list.GetPoint(i, points[static_cast<std::size_t>(i)]);
    return points;
}

HRGN CopyRgn(HRGN source)
{
    HRGN copy = CreateRectRgn(0, 0, 0, 0);
    CombineRgn(copy, source, nullptr, RGN_COPY);
    return copy;
}

} // namespace

// ---- TXKTRegionBorder ----

void TXKTRegionBorder::PublishProperties(TPropertyTable& table)
{
    table.Enumeration("Style", &TXKTRegionBorder::Style, &TXKTRegionBorder::SetStyle, kBorderStyles).Default = rbSingle;
    table.Property("LightColor", &TXKTRegionBorder::LightColor, &TXKTRegionBorder::SetLightColor).Default =
        clBtnHighlight;
    table.Property("ShadowColor", &TXKTRegionBorder::ShadowColor, &TXKTRegionBorder::SetShadowColor).Default =
        clBtnShadow;
    table.Property("SingleColor", &TXKTRegionBorder::SingleColor, &TXKTRegionBorder::SetSingleColor).Default =
        clBlack;
}

void TXKTRegionBorder::SetColor(int index, TColor value)
{
    if (index >= 0 && index < 3)
        SetAndChange(colors_[index], value);
}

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
    table.Enumeration("Shape", &TXKTRegion::Shape, &TXKTRegion::SetShape,
                      {"rsRect", "rsRoundRect", "rsBitmap", "rsNoseRect", "rsRoundNoseRect", "rsElliptic", "rsStar",
                       "rsRoundShield", "rsSharpShield", "rsDiamond", "rsOctagon", "rsComb", "rsHalfRound",
                       "rsUserRegion", "rsThinkBubble", "rsRoundThinkBubble", "rsEllipticThinkBubble",
                       "rsPointList"})
        .Default = rsRoundRect;
    table.Enumeration("ExtPos", &TXKTRegion::ExtPos, &TXKTRegion::SetExtPos,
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
    : border_(std::make_unique<TXKTRegionBorder>()),
      mask_(std::make_unique<TXKTRegionMask>()),
      shadow_(std::make_unique<TXKTRgnShadow>()),
      points_(std::make_unique<TXKTPointList>())
{
    auto forward = [this](TObject& sender) { GetChange(&sender); };
    border_->OnChange = forward;
    mask_->OnChange = forward;
    shadow_->OnChange = forward;
    points_->OnChange = [this](TObject&) { PointsChanged(); };
}

TXKTRegion::~TXKTRegion()
{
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
    BeginUpdate();
    shape_ = other->shape_;
    round_[0] = other->round_[0];
    round_[1] = other->round_[1];
    shadow_->Assign(other->shadow_.get());
    extPos_ = other->extPos_;
    border_->Assign(other->border_.get());
    mask_->Assign(other->mask_.get());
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
    if (points_->Count() == 0 || shape_ != rsPointList)
        return;
    const std::vector<TPoint> points = PointsOf(*points_);
    RegionHandle polygon(XKTCreatePolygonRgn(points));
    SetUserRgn(polygon.Get());
}

void TXKTRegion::SetUserRgn(HRGN region)
{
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
    SetUserRgn(polygon.Get());
}

bool TXKTRegion::OwnerDestroying() const
{
    return owner_ && owner_->Destroying();
}

int TXKTRegion::ShadowDepth() const
{
    return shadow_->Style() == TXKTShadowStyle::hssNone ? 0 : shadow_->Depth();
}

void TXKTRegion::CreateRegion(const RECT& rect)
{
    if (OwnerDestroying())
        return;
    current_.Reset();
    RECT r = rect;
    r.right -= ShadowDepth();
    r.bottom -= ShadowDepth();
    const int w = r.right - r.left;
    HRGN region = nullptr;
    switch (shape_) {
    case rsRect:
        region = CreateRectRgnIndirect(&r);
        break;
    case rsRoundRect:
        region = CreateRoundRectRgn(r.left, r.top, r.right, r.bottom, round_[0], round_[1]);
        break;
    case rsBitmap:
        region = mask_->CreateRegion();
        break;
    case rsNoseRect:
        region = XKTCreateNoseRectRgn(r, w / 10, extPos_);
        break;
    case rsRoundNoseRect:
        region = XKTCreateRoundNoseRectRgn(r, w / 10, round_[0], round_[1], extPos_);
        break;
    case rsElliptic:
        region = CreateEllipticRgnIndirect(&r);
        break;
    case rsStar:
        region = XKTCreateStarRgn(r);
        break;
    case rsRoundShield:
        region = XKTCreateRoundShieldRgn(r);
        break;
    case rsSharpShield:
        region = XKTCreateSharpShieldRgn(r);
        break;
    case rsDiamond:
        region = XKTCreateDiamondRgn(r);
        break;
    case rsOctagon:
        region = XKTCreateOctagonRgn(r);
        break;
    case rsComb:
        region = XKTCreateCombRgn(r);
        break;
    case rsHalfRound:
        region = CreateEllipticRgn(r.left, 2 * r.top - r.bottom, r.right, r.bottom);
        break;
    case rsUserRegion:
        region = owner_ && owner_->Designing() ? CreateRectRgnIndirect(&r) : XKTCreateRegionFromData(userData_);
        break;
    case rsThinkBubble:
        region = XKTCreateThinkBubbleRgn(r, w / 6, kBubbleCount, extPos_);
        break;
    case rsRoundThinkBubble:
        region = XKTCreateRoundThinkBubbleRgn(r, w / 6, kBubbleCount, extPos_, round_[0], round_[1]);
        break;
    case rsEllipticThinkBubble:
        region = XKTCreateEllipticThinkBubbleRgn(r, w / 6, kBubbleCount, extPos_);
        break;
    case rsPointList:
        region = XKTCreateRegionFromData(userData_);
        break;
    }
    current_.Reset(region);
}

void TXKTRegion::CreateSpecialRectRgn(const RECT& rect)
{
    if (OwnerDestroying())
        return;
    current_.Reset(CreateRectRgnIndirect(&rect));
}

void TXKTRegion::SetRegion()
{
    if (!current_)
        return;
    RegionHandle result(CopyRgn(current_.Get()));
    if (const int depth = ShadowDepth(); shadow_->Style() != TXKTShadowStyle::hssNone) {
        OffsetRgn(result.Get(), depth, depth);
        CombineRgn(result.Get(), result.Get(), current_.Get(), RGN_OR);
    }
    inUse_.Reset(CopyRgn(result.Get()));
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
    if (owner_ && owner_->HandleAllocated())
        SetWindowRgn(owner_->Handle(), nullptr, FALSE);
    inUse_.Reset();
}

void TXKTRegion::DrawShadow(TCanvas& canvas, RECT& rect)
{
    if (shadow_->Style() == TXKTShadowStyle::hssNone)
        return;
    const int depth = shadow_->Depth();
    rect.right -= depth;
    rect.bottom -= depth;
    if (current_) {
        RegionHandle shade(CopyRgn(current_.Get()));
        OffsetRgn(shade.Get(), depth, depth);
        CombineRgn(shade.Get(), shade.Get(), current_.Get(), RGN_DIFF);
        canvas.Pen().SetStyle(TPenStyle::psClear);
        TXKTApplication* application = XKTApplicationOrNull();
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
            const int oldMix = SetROP2(dc, tracing ? R2_MASKPEN : R2_COPYPEN);
            PaintRgn(dc, shade.Get());
            SetROP2(dc, oldMix);
        }
        canvas.Brush().SetBitmap(nullptr);
        canvas.Refresh();
    }
    canvas.Brush().SetStyle(TBrushStyle::bsClear);
    canvas.Pen().SetMode(TPenMode::pmCopy);
    canvas.Pen().SetStyle(TPenStyle::psSolid);
}

void TXKTRegion::PaintRegionShape(TCanvas& canvas, RECT rect)
{
    canvas.Brush().SetStyle(TBrushStyle::bsClear);
    canvas.Pen().SetWidth(2);
    DrawShadow(canvas, rect);
    const TColor light = border_->LightColor(), shadow = border_->ShadowColor(), single = border_->SingleColor();
    const TXKTRegionBorderStyle style = border_->Style();
    const int w = rect.right - rect.left;
    const int rx = round_[0], ry = round_[1];
    switch (shape_) {
    case rsRect:
        XKTFrameRectRgn(canvas, rect, light, shadow, single, style);
        break;
    case rsRoundRect:
        XKTFrameRoundRectRgn(canvas, rect, light, shadow, single, style, rx, ry);
        break;
    case rsNoseRect:
        XKTFrameNoseRectRgn(canvas, rect, w / 10, extPos_, light, shadow, single, style);
        break;
    case rsRoundNoseRect:
        XKTFrameRoundNoseRectRgn(canvas, rect, w / 10, extPos_, light, shadow, single, style, rx, ry);
        break;
    case rsElliptic:
        XKTFrameEllipticRgn(canvas, rect, light, shadow, single, style);
        break;
    case rsStar:
        XKTFrameStarRgn(canvas, rect, light, shadow, single, style);
        break;
    case rsRoundShield:
        XKTFrameRoundShieldRgn(canvas, rect, light, shadow, single, style);
        break;
    case rsSharpShield:
        XKTFrameSharpShieldRgn(canvas, rect, light, shadow, single, style);
        break;
    case rsDiamond:
        XKTFrameDiamondRgn(canvas, rect, light, shadow, single, style);
        break;
    case rsOctagon:
        XKTFrameOctagonRgn(canvas, rect, light, shadow, single, style);
        break;
    case rsComb:
        XKTFrameCombRgn(canvas, rect, light, shadow, single, style);
        break;
    case rsHalfRound:
        XKTFrameHalfRoundRgn(canvas, rect, light, shadow, single, style);
        break;
    case rsThinkBubble:
        XKTFrameThinkBubbleRgn(canvas, rect, w / 6, kBubbleCount, extPos_, light, shadow, single, style);
        break;
    case rsRoundThinkBubble:
        XKTFrameRoundThinkBubbleRgn(canvas, rect, w / 6, kBubbleCount, extPos_, light, shadow, single, style, rx,
                                    ry);
        break;
    case rsEllipticThinkBubble:
        XKTFrameEllipticThinkBubbleRgn(canvas, rect, w / 6, kBubbleCount, extPos_, light, shadow, single, style);
        break;
    case rsPointList:
        XKTFramePointListRgn(canvas, PointsOf(*points_), light, shadow, single, style);
        break;
    case rsBitmap:
    case rsUserRegion:
        break;
    }
}
