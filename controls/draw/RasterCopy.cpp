#include "draw/RasterCopy.h"

#include "graphics/ScreenColors.h"
#include "support/WinHandles.h"

#include <stdexcept>

namespace {

class SavedDc {
public:
    explicit SavedDc(HDC dc) : dc_(dc), level_(SaveDC(dc)) {}
    ~SavedDc() { RestoreDC(dc_, level_); }
    SavedDc(const SavedDc&) = delete;
    SavedDc& operator=(const SavedDc&) = delete;

private:
    HDC dc_;
    int level_;
};

} // namespace

void XKTRasterCopy(TCanvas& dest, const RECT& to, TCanvas& source, const RECT& from, DWORD rop, COLORREF text,
                   COLORREF background, TColor brush)
{
    if (dest.OnChanging)
        dest.OnChanging();
    HDC target = dest.Handle();
    HDC origin = source.Handle();
    {
        SavedDc saved(target);
        BrushHandle solid;
        if (brush != clNone) {
            solid.Reset(CreateSolidBrush(ColorToRGB(brush)));
            if (!solid)
                throw std::runtime_error("Out of system resources");
            SelectObject(target, solid.Get());
        }
        SetTextColor(target, text);
        SetBkColor(target, background);
        SetStretchBltMode(target, COLORONCOLOR);
        StretchBlt(target, to.left, to.top, to.right - to.left, to.bottom - to.top, origin, from.left,
                   from.top, from.right - from.left, from.bottom - from.top, rop);
    }
    if (dest.OnChange)
        dest.OnChange();
}
