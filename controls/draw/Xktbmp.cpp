#include "draw/Xktbmp.h"

#include "graphics/ScreenColors.h"
#include "draw/Xktbmp_pixels.h"

namespace {

bool Is24Bit(const TBitmap& bitmap)
{
    return !bitmap.Empty() && bitmap.PixelFormat() == TPixelFormat::pf24bit;
}

XKTBgrRows Rows(TBitmap& bitmap)
{
    auto* first = static_cast<std::uint8_t*>(bitmap.ScanLine(0));
    const std::ptrdiff_t stride =
        bitmap.Height() > 1 ? static_cast<std::uint8_t*>(bitmap.ScanLine(1)) - first : 0;
    return {first, stride};
}

template <class Routine>
void Apply(TBitmap& src, TBitmap& dst, Routine routine)
{
    if (Is24Bit(src) && Is24Bit(dst))
        routine(Rows(src), Rows(dst));
}

} // namespace

void XKTBMPGrayScale(TBitmap& src, const TRect& r, TBitmap& dst, TPoint p)
{
    Apply(src, dst, [&](const XKTBgrRows& s, const XKTBgrRows& d) { XKTBMPGrayScale(s, r, d, p); });
}

void XKTBMPFlipHorizonzal(TBitmap& src, const TRect& r, TBitmap& dst, TPoint p)
{
    Apply(src, dst, [&](const XKTBgrRows& s, const XKTBgrRows& d) { XKTBMPFlipHorizonzal(s, r, d, p); });
}

void XKTBMPFlipVertical(TBitmap& src, const TRect& r, TBitmap& dst, TPoint p)
{
    Apply(src, dst, [&](const XKTBgrRows& s, const XKTBgrRows& d) { XKTBMPFlipVertical(s, r, d, p); });
}

void XKTBMPInvert(TBitmap& src, const TRect& r, TBitmap& dst, TPoint p)
{
    Apply(src, dst, [&](const XKTBgrRows& s, const XKTBgrRows& d) { XKTBMPInvert(s, r, d, p); });
}

void XKTBMPBrightness(TBitmap& src, const TRect& r, TBitmap& dst, TPoint p, int amount)
{
    Apply(src, dst, [&](const XKTBgrRows& s, const XKTBgrRows& d) { XKTBMPBrightness(s, r, d, p, amount); });
}

void XKTBmpBrightnessEC(TBitmap& src, const TRect& r, TBitmap& dst, TPoint p, int amount, TColor exceptColor)
{
    const TColor except = ColorToRGB(exceptColor);
    Apply(src, dst,
          [&](const XKTBgrRows& s, const XKTBgrRows& d) { XKTBmpBrightnessEC(s, r, d, p, amount, except); });
}

void XKTBMPAlphaBlend(TBitmap& src1, TBitmap& src2, const TRect& r, TPoint p2, TBitmap& target,
                      float strength, TPoint pt)
{
    const std::pair<TBitmap*, const char*> checks[] = {
        {&src1, "Source 1"}, {&src2, "Source 2"}, {&target, "Target"}};
    for (const auto& [bitmap, name] : checks)
        if (!Is24Bit(*bitmap))
            throw EXKTWrongPixelFormat(std::string("Wrong PixelFormat in ") + name + " bitmap!");
    XKTBMPAlphaBlend(Rows(src1), Rows(src2), r, p2, Rows(target), strength, pt);
}
