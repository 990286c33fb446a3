#include "Pictures.h"

#include <stdexcept>

namespace {

const COLORREF kTransparent = RGB(255, 0, 255);
const COLORREF kOutline = RGB(64, 64, 64);

} // namespace

ImageListHandle DrawImageList(int count, const std::function<void(HDC, int)>& draw)
{
    ImageListHandle images(ImageList_Create(kPictureSize, kPictureSize, ILC_COLOR24 | ILC_MASK, count, 0));
    if (!images)
        throw std::runtime_error("Cannot create the pictures");
    HDC screen = GetDC(nullptr);
    MemoryDcHandle dc(CreateCompatibleDC(screen));
    BitmapHandle bitmap(CreateCompatibleBitmap(screen, kPictureSize, kPictureSize));
    ReleaseDC(nullptr, screen);
    if (!dc || !bitmap)
        throw std::runtime_error("Cannot draw the pictures");
    for (int index = 0; index < count; ++index) {
        {
            SelectedObject selected(dc.Get(), bitmap.Get());
            const RECT all{0, 0, kPictureSize, kPictureSize};
            BrushHandle background(CreateSolidBrush(kTransparent));
            FillRect(dc.Get(), &all, background.Get());
            draw(dc.Get(), index);
        }
        // Added while selected into no context, as the image list asks.
        ImageList_AddMasked(images.Get(), bitmap.Get(), kTransparent);
    }
    return images;
}

void DrawDisc(HDC dc, COLORREF fill, int inset)
{
    BrushHandle brush(CreateSolidBrush(fill));
    PenHandle pen(CreatePen(PS_SOLID, 1, kOutline));
    SelectedObject selectedBrush(dc, brush.Get());
    SelectedObject selectedPen(dc, pen.Get());
    Ellipse(dc, inset, inset, kPictureSize - inset, kPictureSize - inset);
}

void DrawBox(HDC dc, COLORREF fill, RECT box)
{
    BrushHandle brush(CreateSolidBrush(fill));
    PenHandle pen(CreatePen(PS_SOLID, 1, kOutline));
    SelectedObject selectedBrush(dc, brush.Get());
    SelectedObject selectedPen(dc, pen.Get());
    Rectangle(dc, box.left, box.top, box.right, box.bottom);
}

void DrawShape(HDC dc, COLORREF fill, std::initializer_list<POINT> points)
{
    BrushHandle brush(CreateSolidBrush(fill));
    PenHandle pen(CreatePen(PS_SOLID, 1, kOutline));
    SelectedObject selectedBrush(dc, brush.Get());
    SelectedObject selectedPen(dc, pen.Get());
    Polygon(dc, points.begin(), static_cast<int>(points.size()));
}

void DrawLines(HDC dc, COLORREF colour, int width, std::initializer_list<POINT> points)
{
    PenHandle pen(CreatePen(PS_SOLID, width, colour));
    SelectedObject selectedPen(dc, pen.Get());
    Polyline(dc, points.begin(), static_cast<int>(points.size()));
}
