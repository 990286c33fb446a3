#pragma once

// TXKTRegion: the outline a shaped window holds. It names the shape and
// its parameters, builds the region for a rectangle (less the drop
// shadow), hands shape and shadow to its owner's window, paints the shadow
// and the border along the outline, and keeps the data of the bitmap and
// user-defined outlines. TXKTBorderRegion publishes the border as well;
// TXKTRegionBorder describes that border.

#include "graphics/Colors.h"
#include "support/WinHandles.h"
#include "common/Xktobject.h"
#include "parts/Xktpointlist.h"
#include "forms/Xktregion.h"
#include "forms/Xktregionmask.h"
#include "forms/Xktrgnshadow.h"

#include <windows.h>

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class TCanvas;
class TWinControl;

class TXKTRegionBorder : public TXKTObject {
    CLASSLIB_CLASS_PUBLISHED(TXKTRegionBorder, TXKTObject)
public:
    TXKTRegionBorder() = default;

    TXKTRegionBorderStyle Style() const { return style_; }
    void SetStyle(TXKTRegionBorderStyle value) { SetAndChange(style_, value); }
    TColor LightColor() const { return colors_[0]; }
    TColor ShadowColor() const { return colors_[1]; }
    TColor SingleColor() const { return colors_[2]; }
    // Index 0 LightColor, 1 ShadowColor, 2 SingleColor.
    void SetColor(int index, TColor value);
    void SetLightColor(TColor value) { SetColor(0, value); }
    void SetShadowColor(TColor value) { SetColor(1, value); }
    void SetSingleColor(TColor value) { SetColor(2, value); }

    void Assign(const TPersistent* source) override;

private:
    TXKTRegionBorderStyle style_ = rbSingle;
    TColor colors_[3] = {clBtnHighlight, clBtnShadow, clBlack};
};

enum TXKTRegionShape : std::uint8_t {
    rsRect,
    rsRoundRect,
    rsBitmap,
    rsNoseRect,
    rsRoundNoseRect,
    rsElliptic,
    rsStar,
    rsRoundShield,
    rsSharpShield,
    rsDiamond,
    rsOctagon,
    rsComb,
    rsHalfRound,
    rsUserRegion,
    rsThinkBubble,
    rsRoundThinkBubble,
    rsEllipticThinkBubble,
    rsPointList,
};

class TXKTRegion : public TXKTObject {
    CLASSLIB_CLASS_PUBLISHED(TXKTRegion, TXKTObject)
public:
    TXKTRegion();
    ~TXKTRegion() override;

    TXKTPointList* Points() const { return points_.get(); }
    TXKTRegionShape Shape() const { return shape_; }
    // To rsPointList: the user region is rebuilt from Points first.
    void SetShape(TXKTRegionShape value);
    TXKTExtPos ExtPos() const { return extPos_; }
    void SetExtPos(TXKTExtPos value);
    TXKTRegionMask* Mask() const { return mask_.get(); }
    void SetMask(const TXKTRegionMask& value) { mask_->Assign(&value); }
    std::int32_t RoundX() const { return round_[0]; }
    std::int32_t RoundY() const { return round_[1]; }
    // Index 0 RoundX, 1 RoundY; notifies only for the rounded shapes.
    void SetRound(int index, std::int32_t value);
    void SetRoundX(std::int32_t value) { SetRound(0, value); }
    void SetRoundY(std::int32_t value) { SetRound(1, value); }
    TXKTRgnShadow* Shadow() const { return shadow_.get(); }
    void SetShadow(const TXKTRgnShadow& value) { shadow_->Assign(&value); }
    TXKTRegionBorder* Border() const { return border_.get(); }
    void SetBorder(const TXKTRegionBorder& value) { border_->Assign(&value); }

    // The windowed control whose outline this is (not owned); null for none.
    TWinControl* OwnerWindow() const { return owner_; }
    void SetOwnerWindow(TWinControl* owner) { owner_ = owner; }
    // The region last built (owned here); null when the shape had no data.
    HRGN Handle() const { return current_.Get(); }
    // The user region's data record; empty for none.
    const std::vector<std::uint8_t>& UserRegionData() const { return userData_; }
    static constexpr int kBubbleCount = 4;

    // Copies shape, corners, shadow, position, border and mask and notifies
    // once; points, user region and owner stay.
    void Assign(const TPersistent* source) override;
    // "PointList".
    void DefineProperties(TFiler& filer) override;

    // Keeps a copy of `region`'s data as the user region; the caller keeps `region`.
    void SetUserRgn(HRGN region);
    // The polygon through `points` becomes the user region and the new Points.
    void SetUserPolygonRgn(std::span<const TPoint> points);

    // Builds the region for `rect` less the shadow; nothing while the owner is destroyed.
    virtual void CreateRegion(const RECT& rect);
    void CreateSpecialRectRgn(const RECT& rect);
    // Hands the region and its shadow to the owner's window.
    void SetRegion();
    // Takes the region back from the owner's window.
    void FreeRegion();
    // Fills the shadow beside the region; shrinks `rect` by its depth.
    void DrawShadow(TCanvas& canvas, RECT& rect);
    // The shadow and the border of the outline of `rect`.
    virtual void PaintRegionShape(TCanvas& canvas, RECT rect);

private:
    void PointsChanged();
    bool OwnerDestroying() const;
    int ShadowDepth() const;

    std::unique_ptr<TXKTRegionBorder> border_;
    std::unique_ptr<TXKTRegionMask> mask_;
    std::unique_ptr<TXKTRgnShadow> shadow_;
    std::unique_ptr<TXKTPointList> points_;
    TXKTRegionShape shape_ = rsRoundRect;
    TXKTExtPos extPos_ = epLeftTop;
    std::int32_t round_[2] = {20, 20};
    TWinControl* owner_ = nullptr;
    RegionHandle current_;
    RegionHandle inUse_;
    std::vector<std::uint8_t> userData_;
};

class TXKTBorderRegion : public TXKTRegion {
    CLASSLIB_CLASS_PUBLISHED(TXKTBorderRegion, TXKTRegion)
public:
    TXKTBorderRegion() = default;
};
