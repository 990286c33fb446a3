#pragma once

// Small pictures drawn at run time into image lists: 16 x 16, masked.

#include "support/WinHandles.h"

#include <functional>
#include <initializer_list>

inline constexpr int kPictureSize = 16;

// A new image list of `count` pictures, each drawn by `draw(dc, index)` on
// a transparent background.
ImageListHandle DrawImageList(int count, const std::function<void(HDC, int)>& draw);

// Outlined in dark grey.
void DrawDisc(HDC dc, COLORREF fill, int inset = 2);
void DrawBox(HDC dc, COLORREF fill, RECT box);
void DrawShape(HDC dc, COLORREF fill, std::initializer_list<POINT> points);
void DrawLines(HDC dc, COLORREF colour, int width, std::initializer_list<POINT> points);
