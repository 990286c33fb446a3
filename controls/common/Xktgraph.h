/*
 * Gives the controls a common vocabulary of one-byte enumerations, and a set template that packs
 * such values into a small unsigned integer. TXKTSet turns a value's ordinal into a bit, so
 * adding, removing and testing are single mask operations. Some enumerations also index the
 * constant tables near the end. Their order therefore matters: moving a value changes both the
 * bits of a set and what a table lookup finds.
 */
#pragma once

// Shared types of the control set: enumerations (one byte each), ranges,
// bit sets over an enumeration (element n is bit n) and small tables.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string_view>

// A set of enumeration values held as bits of `Bits`.
template <class Enum, class Bits = std::uint8_t>
class TXKTSet {
public:
    constexpr TXKTSet() = default;
    // Not explicit, so a braced list converts where a set is expected; a value listed twice just
    // sets its bit again.
    constexpr TXKTSet(std::initializer_list<Enum> values)
    {
        for (Enum value : values)
            Include(value);
    }
    // Takes the bits as they are: those that belong to no enumerator are kept, make Empty false
    // and take part in ==.
    static constexpr TXKTSet FromBits(Bits bits)
    {
        TXKTSet set;
        set.bits_ = bits;
        return set;
    }

    constexpr bool Contains(Enum value) const { return (bits_ & Bit(value)) != 0; }
    constexpr bool Empty() const { return bits_ == 0; }
    constexpr TXKTSet& Include(Enum value)
    {
        bits_ = static_cast<Bits>(bits_ | Bit(value));
        return *this;
    }
    constexpr TXKTSet& Exclude(Enum value)
    {
        bits_ = static_cast<Bits>(bits_ & ~Bit(value));
        return *this;
    }
    constexpr Bits ToBits() const { return bits_; }
    friend constexpr bool operator==(TXKTSet, TXKTSet) = default;

private:
    // The ordinal must be below the width of Bits, since the cast drops higher bits: with 8 bits,
    // ordinal 7 gives 128, but ordinal 8 gives 256, which is cut to 0. An enumeration with more
    // than eight values needs a wider Bits, as in TXKTDrawTextStyles.
    static constexpr Bits Bit(Enum value) { return static_cast<Bits>(Bits(1) << static_cast<int>(value)); }

    Bits bits_ = 0;
};

// Ranges.
using TXKTAngle = std::uint16_t;      // 0..360
using TXKTDDArrowSize = std::uint8_t; // 2..10
using TXKTBevelWidth = std::uint8_t;  // 0..50
// The aliases are plain bytes that also hold values outside their range, so whoever stores one has
// to apply these limits.
inline constexpr TXKTDDArrowSize kXKTArrowSizeMin = 2, kXKTArrowSizeMax = 10;
inline constexpr TXKTBevelWidth kXKTBevelWidthMax = 50;
using TXKTBorderWidth = std::uint8_t; // 0..255
using TXKTColorCount = std::uint8_t;  // 2..236
using TXKTPercent = std::uint8_t;     // 0..100
using TXKTShadowDepth = std::uint8_t; // 0..40

enum class TXKTShadowStyle : std::uint8_t { hssNone, hssSolid, hssTracing };
enum class TXKTOrientation : std::uint8_t { toHorizontal, toVertical };
enum class TXKTBevelStyle : std::uint8_t {
    bvNone,
    bvLowered,
    bvRaised,
    bvFrameLowered,
    bvFrameRaised,
    bvNormal,
    bvShadow
};
enum class TXKTBevelMode : std::uint8_t { bmCustom, bmStandard, bmEdge, bmWindows };
enum class TXKTBorderStyle : std::uint8_t {
    lsNone,
    lsSingle,
    lsLowered,
    lsRaised,
    lsRaisedspb,
    lsLoweredspb,
    lsRaisedExt,
    lsLoweredExt,
    lsFrameInset,
    lsFrameOffset,
    lsWindowBorder,
    lsSingleRaised,
    lsSingleLowered,
    lsDoubleRaised,
    lsDoubleLowered
};
enum class TXKTEdgeStyle : std::uint8_t {
    etRaisedInner,
    etRaisedOuter,
    etSunkenInner,
    etSunkenOuter,
    etBump,
    etEtched,
    etRaised,
    etSunken
};
enum class TXKTFrameSide : std::uint8_t { fsBottom, fsLeft, fsRight, fsTop };
using TXKTFrameSides = TXKTSet<TXKTFrameSide>;
// The sides have ordinals 0 to 3, so the bits are 1 + 2 + 4 + 8 = 15.
inline constexpr TXKTFrameSides kXKTAllFrameSides{TXKTFrameSide::fsBottom, TXKTFrameSide::fsLeft,
                                                  TXKTFrameSide::fsRight, TXKTFrameSide::fsTop};
enum class TXKTTextArrange : std::uint8_t {
    taLeft,
    taLeftTop,
    taRight,
    taRightTop,
    taTop,
    taTopLeft,
    taBottom,
    taBottomLeft
};
enum class TXKTArrowPosition : std::uint8_t { apRightText, apLeftText, apRightGlyph, apLeftGlyph };
enum class TXKTButtonState : std::uint8_t {
    bsUp,
    bsDisabledUp,
    bsMouseOver,
    bsOptionSet,
    bsDown,
    bsDragOver,
    bsDropDownOpen,
    bsDisabledDown,
    bsDefaultEd
};
enum class TXKTUserButtonStyle : std::uint8_t {
    ubsAutoDetect,
    ubsWin31,
    ubsWin40,
    ubsDelphi,
    ubsDelphiFlat,
    ubsFlat,
    ubsFlatUnColored,
    ubsNavigator,
    ubsExplorer,
    ubsExplorerColored,
    ubsIntegrated,
    ubsWinXP,
    ubsWinXPCombo,
    ubsWinXPTool
};
// Indexes TXKTNormalBtnStyleString, so the order must match it. The ordinals also equal those of
// the first three values of TXKTUserButtonStyle.
enum class TXKTNormalButtonStyle : std::uint8_t { nbsAutoDetect, nbsWin31, nbsWin40 };
// Runs row by row with three columns, so the ordinal is 3 * row + column and indexes
// TXKTALIGNFLAGS: agCenterRight is 3 * 1 + 2 = 5 and finds 6, which is right 2 plus vertical
// centre 4.
enum class TXKTAlignment : std::uint8_t {
    agTopLeft,
    agTopCenter,
    agTopRight,
    agCenterLeft,
    agCenter,
    agCenterRight,
    agBottomLeft,
    agBottomCenter,
    agBottomRight
};
enum class TXKTFillStyle : std::uint8_t {
    sfNone,
    sfBrushBitmap,
    sfBrush,
    sfBitmap,
    sfBitmapList,
    sfGradient
};
enum class TXKTTileMode : std::uint8_t { tmNone, tmCenter, tmStretch, tmTile };
enum class TXKTGradientStyle : std::uint8_t {
    gstHorizontal,
    gstVertical,
    gstSquare,
    gstElliptic,
    gstTopLeft,
    gstTopRight,
    gstBottomLeft,
    gstBottomRight,
    gstTopLeftDiagonal,
    gstTopRightDiagonal
};
// Eleven values, hence the 16-bit set below. XKTConvertFocusStyle returns the bits of three of
// them as plain numbers: dtRectText has ordinal 6 and bit 64, dtRectGlyph 128 and dtRectGlyphText
// 256. Moving these values breaks that match.
enum class TXKTDrawTextStyle : std::uint8_t {
    dtDisabled,
    dtEnabled,
    dt3DDisabled,
    dtClip,
    dtAccelChar,
    dtAutoSize,
    dtRectText,
    dtRectGlyph,
    dtRectGlyphText,
    dtCalculate,
    dtRectClip
};
using TXKTDrawTextStyles = TXKTSet<TXKTDrawTextStyle, std::uint16_t>;
// The zero value is fcControl, not fcNone, so a zero-initialised field means fcControl.
enum class TXKTGlyphTextFocusStyle : std::uint8_t { fcControl, fcText, fcGlyph, fcGlyphText, fcNone };
enum class TXKTThreeDStyle : std::uint8_t {
    tdNone,
    tdSunken,
    tdRaised,
    tdSunkenShadow,
    tdRaisedShadow,
    tdPColorSunken,
    tdPColorRaised,
    tdShadow,
    tdOutline,
    tdExtrude,
    tdExtrudeEnh
};
enum class TXKTThreeDOrientation : std::uint8_t { toBottomLeft, toBottomRight, toTopLeft, toTopRight };
enum class TXKTDisabledStyle : std::uint8_t { dsAuto, dsStandard, ds3d, dsNone };
enum class TXKTTransparentMode : std::uint8_t { tpNone, tpRestoreBack, tpTransparentColor, tpRBTranspColor };
enum class TXKTBitmapStyle : std::uint8_t {
    sbNone,
    sbAutosize,
    sbCenter,
    sbStretch,
    sbTile,
    sbKeepAspRatio,
    sbKeepWidth,
    sbKeepHeight
};
// Clockwise quarter turns starting at the right, so the opposite direction is (ordinal + 2) % 4.
enum class TXKTDirection : std::uint8_t { tdRight, tdDown, tdLeft, tdUp };
enum class TXKTMeterDirection : std::uint8_t {
    mdHorizontal,
    mdVertical,
    mdHorizontalReverse,
    mdVerticalReverse
};
enum class TXKTMeterTextOptions : std::uint8_t { toNoText, toCaption, toPercent };
// Indexes XKTPixelFormatColors: spf4bit has ordinal 2 and finds 16.
enum class TXKTSavePixelFormat : std::uint8_t { spfDefault, spfMono, spf4bit, spf8bit };

// Names of the normal button styles, by TXKTNormalButtonStyle.
inline constexpr std::array<std::string_view, 3> TXKTNormalBtnStyleString{"nbsAutoDetect", "nbsWin31",
                                                                          "nbsWin40"};
// Text-drawing alignment flags by TXKTAlignment (left/centre/right 0/1/2,
// top/vertical centre/bottom 0/4/8).
inline constexpr std::array<std::uint16_t, 9> TXKTALIGNFLAGS{0, 1, 2, 4, 5, 6, 8, 9, 10};
// Colours of each saved pixel format, by TXKTSavePixelFormat (-1: the screen's).
inline constexpr std::array<std::int32_t, 4> XKTPixelFormatColors{-1, 2, 16, 256};

// The text-drawing flag bit of a focus style: text 64, glyph 128, both 256, else 0.
int XKTConvertFocusStyle(TXKTGlyphTextFocusStyle style);
