#include "windows/Pictures.h"

#include "graphics/Bitmap.h"
#include "graphics/ImageList.h"

namespace {

const COLORREF kTransparent = RGB(255, 0, 255);
const COLORREF kOutline = RGB(64, 64, 64);

} // namespace

ImageListHandle DrawImageList(int count, const std::function<void(HDC, int)>& draw)
{
    TImageList images(kPictureSize, kPictureSize);
    TBitmap picture(kPictureSize, kPictureSize, TPixelFormat::pf24bit);
    TCanvas& canvas = picture.Canvas();
    canvas.Brush().SetColor(kTransparent);
    for (int index = 0; index < count; ++index) {
        canvas.FillRect({0, 0, kPictureSize, kPictureSize});
        draw(canvas.Handle(), index);
        images.AddMasked(picture, kTransparent);
    }
    return images.ReleaseHandle();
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
