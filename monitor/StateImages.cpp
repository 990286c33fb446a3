#include "StateImages.h"

#include <stdexcept>

namespace {

const int kSize = 16;
const COLORREF kTransparent = RGB(255, 0, 255);

void Disc(HDC dc, COLORREF fill, int inset = 2)
{
    BrushHandle brush(CreateSolidBrush(fill));
    PenHandle pen(CreatePen(PS_SOLID, 1, RGB(64, 64, 64)));
    SelectedObject selectedBrush(dc, brush.Get());
    SelectedObject selectedPen(dc, pen.Get());
    Ellipse(dc, inset, inset, kSize - inset, kSize - inset);
}

void Lines(HDC dc, COLORREF colour, int width, std::initializer_list<POINT> points)
{
    PenHandle pen(CreatePen(PS_SOLID, width, colour));
    SelectedObject selectedPen(dc, pen.Get());
    Polyline(dc, points.begin(), static_cast<int>(points.size()));
}

void Arrow(HDC dc, COLORREF colour, bool pointsLeft)
{
    const int tip = pointsLeft ? 2 : 13;
    const int back = pointsLeft ? 7 : 8;
    Lines(dc, colour, 2, {{3, 8}, {13, 8}});
    Lines(dc, colour, 2, {{back, 3}, {tip, 8}, {back, 13}});
}

void DrawPicture(HDC dc, int index)
{
    switch (index) {
    case 0: Disc(dc, RGB(160, 160, 160)); break;  // not registered
    case 1: Disc(dc, RGB(40, 180, 60)); break;    // registered
    case 2: Disc(dc, RGB(240, 210, 40)); break;   // on alert
    case 3: Disc(dc, RGB(50, 110, 230)); break;   // call active
    case 4: Disc(dc, RGB(245, 140, 30)); break;   // call active on alert
    case 5: Disc(dc, RGB(220, 40, 40)); break;    // being listened to
    case kStateColumnImage: Disc(dc, RGB(255, 255, 255), 4); break;
    case kRegisteredAtStartImage: Lines(dc, RGB(30, 150, 50), 2, {{3, 8}, {6, 12}, {13, 3}}); break;
    case kStartUpColumnImage: Lines(dc, RGB(64, 64, 64), 1, {{4, 8}, {7, 11}, {12, 4}}); break;
    case kNotRegisteredAtStartImage:
        Lines(dc, RGB(200, 40, 40), 2, {{4, 4}, {12, 12}});
        Lines(dc, RGB(200, 40, 40), 2, {{12, 4}, {4, 12}});
        break;
    case kIncomingImage: Arrow(dc, RGB(30, 150, 50), true); break;
    case kOutgoingImage: Arrow(dc, RGB(50, 110, 230), false); break;
    case kDirectionColumnImage:
        Lines(dc, RGB(64, 64, 64), 1, {{6, 3}, {2, 6}, {6, 9}});
        Lines(dc, RGB(64, 64, 64), 1, {{2, 6}, {14, 6}});
        Lines(dc, RGB(64, 64, 64), 1, {{10, 7}, {14, 10}, {10, 13}});
        Lines(dc, RGB(64, 64, 64), 1, {{2, 10}, {14, 10}});
        break;
    default: break;
    }
}

} // namespace

ImageListHandle CreateStateImages()
{
    ImageListHandle images(ImageList_Create(kSize, kSize, ILC_COLOR24 | ILC_MASK, kStateImageCount, 0));
    if (!images)
        throw std::runtime_error("Cannot create the list pictures");
    HDC screen = GetDC(nullptr);
    MemoryDcHandle dc(CreateCompatibleDC(screen));
    BitmapHandle bitmap(CreateCompatibleBitmap(screen, kSize, kSize));
    ReleaseDC(nullptr, screen);
    if (!dc || !bitmap)
        throw std::runtime_error("Cannot draw the list pictures");
    for (int index = 0; index < kStateImageCount; ++index) {
        {
            SelectedObject selected(dc.Get(), bitmap.Get());
            const RECT all{0, 0, kSize, kSize};
            BrushHandle background(CreateSolidBrush(kTransparent));
            FillRect(dc.Get(), &all, background.Get());
            DrawPicture(dc.Get(), index);
        }
        // Added while selected into no context, as the image list asks.
        ImageList_AddMasked(images.Get(), bitmap.Get(), kTransparent);
    }
    return images;
}
