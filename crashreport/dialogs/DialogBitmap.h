// Pictures of the reporter's dialogs and lists drawn transparently.
#pragma once

#include <windows.h>

namespace crashreport {

// Draws `width` x `height` pixels of the bitmap at (x, y); pixels of the colour of its top-left
// pixel leave the destination as it was. The bitmap is left unchanged.
void DrawBmp(HDC dc, HBITMAP bitmap, int x, int y, int width, int height);

} // namespace crashreport
