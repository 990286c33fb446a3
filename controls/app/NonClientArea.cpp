/*
 * Works out two rectangles in window coordinates, the caption bar and the text area inside it, in
 * stages that build on each other. The caption height and the small-caption bit come first, then
 * the frame type insets the caption, then the icon and buttons narrow the text area of a shown
 * window. The last steps pull the caption's own edges to the text area where the flags ask for it.
 * Bits are only added to flags, and later stages test those set by earlier ones.
 */
#include "app/NonClientArea.h"

namespace {

// Styles, as the system numbers them.
constexpr std::uint32_t kPopup = 0x80000000, kBorder = 0x00800000, kSysMenu = 0x00080000,
                        kThickFrame = 0x00040000, kMinimizeBox = 0x00020000, kMaximizeBox = 0x00010000;
constexpr std::uint32_t kExDlgModalFrame = 0x1, kExToolWindow = 0x80, kExContextHelp = 0x400;

// The deltas are signed and added to all four edges, so a negative rr or b pulls the right or
// bottom edge inwards.
void Adjust(TRect& r, int l, int t, int rr, int b)
{
    r.Left += l;
    r.Top += t;
    r.Right += rr;
    r.Bottom += b;
}

} // namespace

void XKTNCCalcDrawingAreaRule(const TXKTNCWindow& window, const TXKTNCMetrics& m, TRect& captionRect,
                              TRect& textRect, std::uint16_t& flags)
{
    const bool old = !m.newStyle;
    const bool tool = (window.exStyle & kExToolWindow) != 0;
    const int fw = m.fixBorderW, fh = m.fixBorderH, sw = m.sizeBorderW, sh = m.sizeBorderH;
    captionRect = {0, 0, window.width, m.captionHeight};
    if (tool && m.newStyle) {
        captionRect = {0, 0, window.width, m.smallCaptionHeight};
        flags |= 0x0004;
    }
    textRect = captionRect;
    const int bw = (flags & 0x0004) != 0 ? m.smallButtonWidth : m.buttonWidth;

    if (old && (flags & 0x0020) != 0) {
        Adjust(captionRect, fw, fh, -fw, -fw);
    } else if ((window.style & kThickFrame) != 0) {
        // With the default metrics and width 200, {0, 0, 200, 19} becomes {4, 4, 196, 22}.
        Adjust(captionRect, sw, sh, -sw, sh - fh);
        if (old)
            captionRect.Bottom -= fw;
    } else if ((window.exStyle & kExDlgModalFrame) != 0) {
        Adjust(captionRect, m.dlgBorderW, m.dlgBorderH, -m.dlgBorderW, m.dlgBorderH - fh);
    } else if (old && tool) {
        Adjust(captionRect, fw, fh, -fw, -fw);
    } else {
        Adjust(captionRect, 3 * fw, 3 * fh, -3 * fw, 2 * fh);
    }

    if (window.shown) {
        if ((flags & 0x0004) == 0)
            textRect = captionRect;
        const int boxes = ((window.style & kMinimizeBox) != 0) + ((window.style & kMaximizeBox) != 0);
        // Default metrics, sizable window of width 200 with both boxes: from {4, 4, 196, 22} the
        // right edge drops by 21 to 175, the icon moves the left edge to 25, and the boxes bring
        // the right edge to 139.
        if ((window.style & kSysMenu) != 0) {
            if (old)
                textRect.Right -= 2 * fw;
            else if (!window.minimised)
                textRect.Right -= 3 * fw + bw;
            const std::uint32_t popupFrame = kPopup | kBorder | kSysMenu;
            const bool icon = ((window.style & kThickFrame) != 0 && (flags & 0x0004) == 0) ||
                              (flags & 0x0020) != 0 || (old && (window.style & popupFrame) == popupFrame) ||
                              (old && tool);
            if (icon) {
                flags |= 0x0008;
                if (old) {
                    textRect.Left += m.captionIconWidth + 2 * fw;
                } else {
                    textRect.Left += m.captionIconWidth + sw;
                    if (window.minimised)
                        flags |= 0x0010;
                    else
                        textRect.Left += fw;
                }
            }
            // The newer style reserves two buttons even if just one box is present; the old one
            // counts them.
            if (boxes > 0)
                textRect.Right -= old ? boxes * bw : 2 * bw;
            else if ((window.exStyle & kExContextHelp) != 0)
                textRect.Right -= bw + (old ? 0 : fw);
            if (!old && tool) {
                textRect.Left += 4 * fw;
                textRect.Top += 3 * fw;
                textRect.Right -= 2 * fw;
            }
        } else {
            textRect.Left += 2 * fw;
            if (old)
                textRect.Right -= fw + boxes * bw;
        }
        if (textRect.Left == captionRect.Left)
            textRect.Left += 2 * fw;
    }
    if ((flags & 0x0010) != 0)
        captionRect.Bottom -= fh;
    // Copied after the minimised correction, so both rectangles end at the same height.
    textRect.Bottom = captionRect.Bottom;
    if ((flags & 0x0001) != 0)
        captionRect.Right = textRect.Right;
    // The caption takes the text's left edge before the text is indented, which leaves the icon
    // outside the caption.
    if ((flags & 0x0008) != 0 && ((flags & 0x0002) != 0 || old)) {
        captionRect.Left = textRect.Left;
        textRect.Left += 2 * fw;
    }
}
