#pragma once

// General procedures of the control set without the system: rectangle
// and point arithmetic, turned rectangles and text offsets, rows of
// aligned items, bits and numbers, file names, the positions a trimmed
// system menu loses, and the texts of mail and web jumps.

#include "support/Geometry.h"
#include "common/Xktgraph.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

enum class TXKTRectAlignment : std::uint8_t { raLeft, raCenter, raRight };

// An item of a row laid out by XKTAlignRects: Values[0] is its position,
// Values[2] its advance; the other two are the caller's.
struct TXKTAlignRect {
    TXKTRectAlignment Alignment = TXKTRectAlignment::raLeft;
    std::int32_t Order = 0;
    std::array<std::int32_t, 4> Values{};
};

enum class TXKTPathPrefix : std::uint8_t { ppWindows, ppSystem, ppProgram, ppFixed };

enum class TXKTSysMenuEntry : std::uint8_t {
    smRestore,
    smMove,
    smSize,
    smMinimize,
    smMaximize,
    smClose,
    smSwitch
};
using TXKTSysMenuEntries = TXKTSet<TXKTSysMenuEntry>;

// Rectangles.
TRect XKTExpandRect(const TRect& rect, std::int32_t n);
void XKTAdjustRect(TRect& rect, std::int32_t dx, std::int32_t dy);
void XKTAdjustRectExt(TRect& rect, std::int32_t dLeft, std::int32_t dTop, std::int32_t dRight,
                      std::int32_t dBottom);
void XKTGetRectWH(const TRect& rect, std::int32_t& width, std::int32_t& height);
// Both corners of `a` inside `b`, whose right and bottom edges are outside.
bool XKTRectinRect(const TRect& a, const TRect& b);
// The largest rectangle of `source`'s proportions in `dest`, at dest's top left.
TRect XKTAffineRect(const TRect& source, const TRect& dest);
// The size of `rect`'s bounding box turned by `angle` degrees about its
// centre, at (0, 0); angle 0 leaves `rect` as it is.
void XKTCalcRotRect(TRect& rect, int angle);
// Start offsets of text turned by `angle` degrees in a W x H box.
std::int32_t XKTRotatedXPos(int angle, std::int32_t width, std::int32_t height);
std::int32_t XKTRotatedYPos(int angle, std::int32_t width, std::int32_t height);
// Lays the items out in a row inside `rect`: left, right and centre groups,
// each in ascending Order. Only the positions change.
void XKTAlignRects(const TRect& rect, std::span<TXKTAlignRect> items);

// Points.
// The average point (truncating); `mid` unchanged for no points.
void XKTMidpoint(std::span<const TPoint> points, TPoint& mid);
void XKTOffsetPoints(std::span<TPoint> points, std::int32_t dx, std::int32_t dy);
void XKTNullPoints(std::span<TPoint> points);

// Numbers: largest and smallest (the first wins ties; 0 for none).
std::int32_t XKTMax(std::span<const std::int32_t> values);
std::int32_t XKTMin(std::span<const std::int32_t> values);
long double XKTMaxR(std::span<const long double> values);
long double XKTMinR(std::span<const long double> values);
// (a + b) div 2, truncating.
std::int32_t XKTMidI(std::int32_t a, std::int32_t b);
void XKTSwapInt(std::int32_t& a, std::int32_t& b);
void XKTSwapString(std::string& a, std::string& b);
// Sets bit `bit` of `b`, or with value false toggles it. Bits 8 and above change nothing.
void XKTSetBit(std::uint8_t& b, int bit, bool value);
void XKTSetBitUpTo(std::uint8_t& b, int bit);
bool XKTGetBit(std::uint8_t b, int bit);
// base^n in wrapping 32-bit arithmetic; 1 for n <= 0.
std::int32_t XKTExp(std::int32_t base, std::int32_t n);
std::int32_t XKTInc(std::int32_t& i);
std::int32_t XKTDec(std::int32_t& i);

// File names.
// The name without folder and extension.
std::string XKTExtractFileName(std::string_view path);
// `fileName` shortened to `maxLength` by replacing leading folders with
// "...", then dropping the drive and the folders.
std::string XKTShrunkFileName(std::string_view fileName, int maxLength);

// The positions of a system menu that lack an entry of `entries`, in the
// order they are to be deleted (higher first). `appMenu`: the
// application's menu, else a form's; `oldStyle`: the system does not
// report the newer control styles.
std::vector<int> XKTSystemMenuDeletions(TXKTSysMenuEntries entries, bool appMenu, bool oldStyle);

// "mailto:" + address (unless it holds that already) + "?subject=" + subject (when given).
std::string XKTMailToText(std::string_view address, std::string_view subject);
// "http://" + target, unless `asIs` or the target holds that already.
std::string XKTJumpToText(std::string_view target, bool asIs);
