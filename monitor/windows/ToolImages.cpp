#include "windows/ToolImages.h"

#include "windows/Pictures.h"

namespace {

const COLORREF kCase = RGB(200, 200, 210);
const COLORREF kGreen = RGB(30, 150, 50);
const COLORREF kRed = RGB(200, 40, 40);

// A recorder: a case with its display, at the lower left.
void Recorder(HDC dc)
{
    DrawBox(dc, kCase, {1, 6, 12, 15});
    DrawBox(dc, RGB(60, 90, 140), {3, 8, 10, 11});
}

void DrawTool(HDC dc, int index)
{
    switch (index) {
    case kNewDeviceImage:
        Recorder(dc);
        DrawLines(dc, kGreen, 2, {{12, 1}, {12, 8}});
        DrawLines(dc, kGreen, 2, {{9, 4}, {15, 4}});
        break;
    case kOpenDeviceImage:
        Recorder(dc);
        DrawShape(dc, RGB(240, 200, 60), {{8, 9}, {14, 2}, {16, 4}, {10, 11}, {7, 12}});
        break;
    case kRemoveDeviceImage:
        Recorder(dc);
        DrawLines(dc, kRed, 2, {{9, 1}, {15, 7}});
        DrawLines(dc, kRed, 2, {{15, 1}, {9, 7}});
        break;
    case kRegisterImage:
        DrawBox(dc, RGB(250, 250, 250), {2, 1, 13, 15});
        DrawLines(dc, RGB(140, 140, 140), 1, {{4, 4}, {11, 4}});
        DrawLines(dc, RGB(140, 140, 140), 1, {{4, 7}, {9, 7}});
        DrawLines(dc, kGreen, 2, {{6, 11}, {9, 14}, {15, 6}});
        break;
    case kAllertImage: // a bell
        DrawShape(dc, RGB(240, 200, 40), {{8, 1}, {11, 3}, {12, 10}, {14, 12}, {2, 12}, {4, 10}, {5, 3}});
        DrawBox(dc, RGB(240, 200, 40), {6, 12, 10, 15});
        break;
    case kMonitorImage: // headphones
        DrawLines(dc, RGB(64, 64, 64), 2, {{3, 10}, {3, 5}, {5, 2}, {11, 2}, {13, 5}, {13, 10}});
        DrawBox(dc, RGB(50, 110, 230), {1, 9, 6, 15});
        DrawBox(dc, RGB(50, 110, 230), {10, 9, 15, 15});
        break;
    case kStopImage:
        DrawBox(dc, kRed, {3, 3, 13, 13});
        break;
    default:
        break;
    }
}

} // namespace

ImageListHandle CreateToolImages()
{
    return DrawImageList(kToolImageCount, DrawTool);
}
