#include "windows/StateImages.h"

#include "windows/Pictures.h"

namespace {

void Arrow(HDC dc, COLORREF colour, bool pointsLeft)
{
    const int tip = pointsLeft ? 2 : 13;
    const int back = pointsLeft ? 7 : 8;
    DrawLines(dc, colour, 2, {{3, 8}, {13, 8}});
    DrawLines(dc, colour, 2, {{back, 3}, {tip, 8}, {back, 13}});
}

void DrawPicture(HDC dc, int index)
{
    switch (index) {
    case 0:
        DrawDisc(dc, RGB(160, 160, 160));
        break; // not registered
    case 1:
        DrawDisc(dc, RGB(40, 180, 60));
        break; // registered
    case 2:
        DrawDisc(dc, RGB(240, 210, 40));
        break; // on alert
    case 3:
        DrawDisc(dc, RGB(50, 110, 230));
        break; // call active
    case 4:
        DrawDisc(dc, RGB(245, 140, 30));
        break; // call active on alert
    case 5:
        DrawDisc(dc, RGB(220, 40, 40));
        break; // being listened to
    case kStateColumnImage:
        DrawDisc(dc, RGB(255, 255, 255), 4);
        break;
    case kRegisteredAtStartImage:
        DrawLines(dc, RGB(30, 150, 50), 2, {{3, 8}, {6, 12}, {13, 3}});
        break;
    case kStartUpColumnImage:
        DrawLines(dc, RGB(64, 64, 64), 1, {{4, 8}, {7, 11}, {12, 4}});
        break;
    case kNotRegisteredAtStartImage:
        DrawLines(dc, RGB(200, 40, 40), 2, {{4, 4}, {12, 12}});
        DrawLines(dc, RGB(200, 40, 40), 2, {{12, 4}, {4, 12}});
        break;
    case kIncomingImage:
        Arrow(dc, RGB(30, 150, 50), true);
        break;
    case kOutgoingImage:
        Arrow(dc, RGB(50, 110, 230), false);
        break;
    case kDirectionColumnImage:
        DrawLines(dc, RGB(64, 64, 64), 1, {{6, 3}, {2, 6}, {6, 9}});
        DrawLines(dc, RGB(64, 64, 64), 1, {{2, 6}, {14, 6}});
        DrawLines(dc, RGB(64, 64, 64), 1, {{10, 7}, {14, 10}, {10, 13}});
        DrawLines(dc, RGB(64, 64, 64), 1, {{2, 10}, {14, 10}});
        break;
    default:
        break;
    }
}

} // namespace

ImageListHandle CreateStateImages()
{
    return DrawImageList(kStateImageCount, DrawPicture);
}
