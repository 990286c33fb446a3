/*
 * Helpers with no state of their own that buttons call to build and stream their glyph and to
 * place and clean up after their drop-down menu.
 */
#include "roots/ButtonGlyphMenu.h"

#include "graphics/Bitmap.h"
#include "persistence/Filer.h"
#include "graphics/ImageList.h"
#include "storage/Xktstreamutils_bitmap.h"

#include <utility>

void XKTActionGlyph(TCustomImageList& images, int index, TBitmap& picture)
{
    picture.SetSize(images.Width(), images.Height());
    // The ground comes before the drawing: pixels the list leaves untouched stay fuchsia and so
    // turn transparent.
    picture.Canvas().Brush().SetColor(clFuchsia);
    picture.Canvas().FillRect(RECT{0, 0, picture.Width(), picture.Height()});
    images.Draw(picture.Canvas(), 0, 0, index);
    picture.SetTransparentColor(clFuchsia);
}

void XKTDefineGlyphProperty(TFiler& filer, TBitmap& glyph, std::function<void(TBitmap*)> set, bool stored)
{
    // The writer holds `glyph` by reference, so it must outlive the filer's use of this property.
    // Reading fills a temporary, and `set` must copy what it keeps, since the bitmap dies when the
    // reader returns.
    filer.DefineBinaryProperty(
        "Glyph",
        [set = std::move(set)](TStream& stream) {
            TBitmap bitmap;
            stReadBitmap(stream, bitmap, false);
            set(&bitmap);
        },
        [&glyph](TStream& stream) { stWriteBitmap(stream, glyph, false); }, stored);
}

POINT XKTDropDownPoint(int width, int height, int indent, bool right)
{
    // For an 80 x 25 button with indent 3 this is (80, 3) at the right and (3, 25) below.
    return right ? POINT{width, indent} : POINT{indent, height};
}

void XKTDropMenuClicks(HWND window)
{
    MSG message;
    // The body is empty because PM_REMOVE already takes each message off the queue.
    while (PeekMessageW(&message, window, WM_MOUSEFIRST, WM_MOUSEWHEEL, PM_REMOVE)) {
    }
    if (HWND capture = GetCapture())
        SendMessageW(capture, WM_CANCELMODE, 0, 0);
}
