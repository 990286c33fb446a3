#include "forms/Xktformshape_layout.h"

namespace {

constexpr std::uint32_t kCaption = 0x00C00000, kBorder = 0x00800000, kDlgFrame = 0x00400000,
                        kThickFrame = 0x00040000;
constexpr std::uint32_t kExDlgModalFrame = 0x1, kExToolWindow = 0x80;

} // namespace

TXKTFormBorderStyle XKTFormBorderStyleOf(std::uint32_t style, std::uint32_t exStyle)
{
    const bool sizing = (style & kThickFrame) != 0;
    if ((style & (kCaption | kBorder | kDlgFrame | kThickFrame)) == 0)
        return bsNone;
    if ((exStyle & kExToolWindow) != 0)
        return sizing ? bsSizeToolWin : bsToolWindow;
    if (sizing)
        return bsSizeable;
    if ((exStyle & kExDlgModalFrame) != 0)
        return bsDialog;
    return bsSingle;
}

TXKTFormShapeLayout XKTFormShapeLayout(const TXKTFormShapeInput& in, const TXKTFormFrameMetrics& metrics)
{
    TXKTFormShapeLayout out;
    const TXKTFormBorderStyle style = in.borderStyle;
    if (style == bsSizeable || style == bsSizeToolWin) {
        out.frameW = metrics.sizeFrameW;
        out.frameH = metrics.sizeFrameH;
    } else if (style != bsNone || in.designing) {
        out.frameW = metrics.fixedFrameW;
        out.frameH = metrics.fixedFrameH;
    }
    if (style == bsSingle || style == bsSizeable || style == bsDialog)
        out.caption = metrics.captionHeight;
    else if (style == bsToolWindow || style == bsSizeToolWin)
        out.caption = metrics.smallCaptionHeight;

    out.width = in.width;
    out.height = in.height;
    if (!in.minimised && in.bitmapShape) {
        out.width = in.bitmapWidth + in.shadowDepth + 2 * out.frameW;
        out.height = in.bitmapHeight + out.caption + 2 * out.frameH + in.shadowDepth;
    }
    out.regionRect = {-1, -1, out.width - 2 * out.frameW + 1, out.height - 2 * out.frameH - out.caption + 1};
    out.strip = {0, 0, out.width, out.caption + out.frameH};
    out.clientOffset = {out.frameW, out.caption + out.frameH};
    return out;
}
