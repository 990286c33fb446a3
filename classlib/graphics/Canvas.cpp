/*
 * Draws on a device context and records in valid_ which of the canvas's own pen, brush and font
 * are selected there. A typical drawing call runs Changing, RequiredState, the GDI function and
 * Changed; RequiredState obtains a context through CreateHandle if there is none, then selects
 * just what is missing. A changed font, pen or brush reports through OnChange, which clears its
 * bit so that the next call selects it anew. SetHandle, SaveState and RestoreState take the
 * objects out before they touch the context's own state.
 */
#include "graphics/Canvas.h"

#include "graphics/Bitmap.h"
#include "graphics/Graphic.h"
#include "graphics/ScreenColors.h"

#include <stdexcept>
#include <utility>

// Raster operation "D = S ? P : D" for a monochrome source blitted with
// white background and black text colour: where S is white the pattern.
namespace {

// The byte 0xE2 is the truth table: with pattern 0xF0, source 0xCC and destination 0xAA, (0xCC &
// 0xF0) | (0x33 & 0xAA) is 0xC0 | 0x22. BrushCopy sets the two colours this relies on.
constexpr DWORD kPatternWhereSourceSet = 0x00E20746;

} // namespace

// One SaveState entry. It holds its own font, pen and brush objects, filled by Assign, beside the
// level SaveDC returned for the context's part.
struct TCanvas::Saved {
    int dcLevel = 0;
    std::unique_ptr<TFont> font = std::make_unique<TFont>();
    std::unique_ptr<TPen> pen = std::make_unique<TPen>();
    std::unique_ptr<TBrush> brush = std::make_unique<TBrush>();
    TCopyMode copyMode = cmSrcCopy;
};

TCanvas::TCanvas()
    : font_(std::make_unique<TFont>()), pen_(std::make_unique<TPen>()), brush_(std::make_unique<TBrush>())
{
    InitializeCriticalSection(&lock_);
    // The callbacks capture this, so the three objects are tied to one canvas address.
    font_->OnChange = [this] { FontChanged(); };
    pen_->OnChange = [this] { PenChanged(); };
    brush_->OnChange = [this] { BrushChanged(); };
}

TCanvas::~TCanvas()
{
    // Comes first, while font_, pen_ and brush_ still exist: the context is not owned and must not
    // keep their handles selected.
    SetHandle(nullptr);
    DeleteCriticalSection(&lock_);
}

HDC TCanvas::Handle()
{
    RequiredState(kNeedHandle);
    return dc_;
}

void TCanvas::SetHandle(HDC dc)
{
    if (dc == dc_)
        return;
    // Must run before dc_ changes, because the objects are put back into the old context.
    DeselectHandles();
    // States saved and not restored: the context goes back to the first.
    if (dc_ && !saved_.empty())
        RestoreDC(dc_, saved_.front().dcLevel);
    saved_.clear();
    dc_ = dc;
    // Nothing of the canvas is selected in a new context. With null, valid_ is 0 and the next
    // RequiredState asks CreateHandle again.
    valid_ = dc ? unsigned{kNeedHandle} : 0u;
}

void TCanvas::RequiredState(unsigned needs)
{
    // With needs 7 (handle, pen, brush) and valid_ 1, missing is 6: pen and brush are selected,
    // the context stays.
    const unsigned missing = needs & ~valid_;
    if (missing == 0)
        return;
    if (missing & kNeedHandle) {
        // Without a context valid_ is 0, so missing already names every object asked for, even
        // though SetHandle resets valid_ in here. The base CreateHandle attaches nothing, which
        // ends in the exception.
        CreateHandle();
        if (!dc_)
            throw std::runtime_error("Canvas does not allow drawing");
    }
    if (missing & kNeedFont)
        SelectFont();
    if (missing & kNeedPen)
        SelectPen();
    if (missing & kNeedBrush)
        SelectBrush();
}

void TCanvas::SelectFont()
{
    HGDIOBJ previous = SelectObject(dc_, font_->Handle());
    // Kept for FontChanged, which hands it back and clears it, so the next selection records the
    // context's object afresh.
    if (!originalFont_)
        originalFont_ = previous;
    // Text colour belongs to the context, not to the font handle, so it is set with each
    // selection.
    SetTextColor(dc_, ColorToRGB(font_->Color()));
    valid_ |= kNeedFont;
}

void TCanvas::SelectPen()
{
    HGDIOBJ previous = SelectObject(dc_, pen_->Handle());
    if (!originalPen_)
        originalPen_ = previous;
    SetROP2(dc_, pen_->Rop2());
    valid_ |= kNeedPen;
}

void TCanvas::SelectBrush()
{
    HBRUSH brush = brush_->Handle();
    UnrealizeObject(brush);
    HGDIOBJ previous = SelectObject(dc_, brush);
    if (!originalBrush_)
        originalBrush_ = previous;
    // GDI uses the background colour and mode for text, hatch gaps and the gaps of styled lines,
    // which is why line and text calls ask for the brush too.
    const COLORREF color = ColorToRGB(brush_->Color());
    if (brush_->Style() == TBrushStyle::bsSolid) {
        SetBkColor(dc_, color);
        SetBkMode(dc_, OPAQUE);
    } else {
        // Hatches and text over a clear brush leave the background alone.
        SetBkColor(dc_, ~color & 0xFFFFFF);
        SetBkMode(dc_, TRANSPARENT);
    }
    valid_ |= kNeedBrush;
}

void TCanvas::DeselectHandles()
{
    if (!dc_)
        return;
    if (valid_ & kNeedFont)
        FontChanged();
    if (valid_ & kNeedPen)
        PenChanged();
    if (valid_ & kNeedBrush)
        BrushChanged();
}

// Each puts the context's own object back so that the canvas's old one
// can be deleted; the new one is selected when next needed.
void TCanvas::FontChanged()
{
    // The bit covers a change made before the font was selected, when there is no original to put
    // back and perhaps no context.
    if (valid_ & kNeedFont) {
        SelectObject(dc_, std::exchange(originalFont_, nullptr));
        valid_ &= ~kNeedFont;
    }
}

void TCanvas::PenChanged()
{
    if (valid_ & kNeedPen) {
        SelectObject(dc_, std::exchange(originalPen_, nullptr));
        valid_ &= ~kNeedPen;
    }
}

void TCanvas::BrushChanged()
{
    if (valid_ & kNeedBrush) {
        SelectObject(dc_, std::exchange(originalBrush_, nullptr));
        valid_ &= ~kNeedBrush;
    }
}

void TCanvas::Refresh()
{
    DeselectHandles();
}

void TCanvas::SetHatchBackground(TColor color)
{
    // Selected first, since SelectBrush sets colour and mode itself and would overwrite these. For
    // the same reason a reselection after Refresh or SaveState ends the effect.
    RequiredState(kNeedHandle | kNeedBrush);
    SetBkColor(dc_, ColorToRGB(color));
    SetBkMode(dc_, OPAQUE);
}

void TCanvas::Changing()
{
    if (OnChanging)
        OnChanging();
}

void TCanvas::Changed()
{
    if (OnChange)
        OnChange();
}

POINT TCanvas::PenPos()
{
    POINT position{};
    GetCurrentPositionEx(Handle(), &position);
    return position;
}

void TCanvas::MoveTo(int x, int y)
{
    RequiredState(kNeedHandle);
    MoveToEx(dc_, x, y, nullptr);
}

void TCanvas::LineTo(int x, int y)
{
    // Runs before RequiredState, so if a handler changes the pen or brush, this very line is drawn
    // with the new one.
    Changing();
    RequiredState(kNeedHandle | kNeedPen | kNeedBrush);
    ::LineTo(dc_, x, y);
    Changed();
}

void TCanvas::Polyline(std::span<const POINT> points)
{
    Changing();
    RequiredState(kNeedHandle | kNeedPen | kNeedBrush);
    ::Polyline(dc_, points.data(), static_cast<int>(points.size()));
    Changed();
}

void TCanvas::Polygon(std::span<const POINT> points)
{
    Changing();
    RequiredState(kNeedHandle | kNeedPen | kNeedBrush);
    ::Polygon(dc_, points.data(), static_cast<int>(points.size()));
    Changed();
}

void TCanvas::Rectangle(int x1, int y1, int x2, int y2)
{
    Changing();
    RequiredState(kNeedHandle | kNeedPen | kNeedBrush);
    ::Rectangle(dc_, x1, y1, x2, y2);
    Changed();
}

void TCanvas::RoundRect(int x1, int y1, int x2, int y2, int width, int height)
{
    Changing();
    RequiredState(kNeedHandle | kNeedPen | kNeedBrush);
    ::RoundRect(dc_, x1, y1, x2, y2, width, height);
    Changed();
}

void TCanvas::Ellipse(int x1, int y1, int x2, int y2)
{
    Changing();
    RequiredState(kNeedHandle | kNeedPen | kNeedBrush);
    ::Ellipse(dc_, x1, y1, x2, y2);
    Changed();
}

void TCanvas::Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
{
    Changing();
    RequiredState(kNeedHandle | kNeedPen | kNeedBrush);
    ::Arc(dc_, x1, y1, x2, y2, x3, y3, x4, y4);
    Changed();
}

void TCanvas::Chord(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
{
    Changing();
    RequiredState(kNeedHandle | kNeedPen | kNeedBrush);
    ::Chord(dc_, x1, y1, x2, y2, x3, y3, x4, y4);
    Changed();
}

void TCanvas::Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
{
    Changing();
    RequiredState(kNeedHandle | kNeedPen | kNeedBrush);
    ::Pie(dc_, x1, y1, x2, y2, x3, y3, x4, y4);
    Changed();
}

void TCanvas::FillRect(const RECT& rect)
{
    Changing();
    RequiredState(kNeedHandle | kNeedBrush);
    ::FillRect(dc_, &rect, brush_->Handle());
    Changed();
}

void TCanvas::FrameRect(const RECT& rect)
{
    Changing();
    RequiredState(kNeedHandle | kNeedBrush);
    ::FrameRect(dc_, &rect, brush_->Handle());
    Changed();
}

void TCanvas::DrawFocusRect(const RECT& rect)
{
    Changing();
    RequiredState(kNeedHandle | kNeedBrush);
    ::DrawFocusRect(dc_, &rect);
    Changed();
}

void TCanvas::FloodFill(int x, int y, TColor color, TFillStyle style)
{
    Changing();
    RequiredState(kNeedHandle | kNeedBrush);
    // fsSurface spreads over pixels that have the colour; fsBorder spreads until it meets the
    // colour.
    ExtFloodFill(dc_, x, y, ColorToRGB(color),
                 style == TFillStyle::fsSurface ? FLOODFILLSURFACE : FLOODFILLBORDER);
    Changed();
}

void TCanvas::TextOut(int x, int y, const std::string& text)
{
    Changing();
    RequiredState(kNeedHandle | kNeedFont | kNeedBrush);
    ExtTextOutA(dc_, x, y, 0, nullptr, text.data(), static_cast<UINT>(text.size()), nullptr);
    // With the default text alignment ExtTextOutA leaves the current position alone, so it is
    // moved here: text 40 units wide at x 10 leaves the pen at 50.
    MoveToEx(dc_, x + TextWidth(text), y, nullptr);
    Changed();
}

void TCanvas::TextRect(const RECT& rect, int x, int y, const std::string& text)
{
    Changing();
    RequiredState(kNeedHandle | kNeedFont | kNeedBrush);
    UINT options = ETO_CLIPPED;
    // ETO_OPAQUE fills the rectangle with the context's background colour, which SelectBrush made
    // the brush's colour if the brush is solid.
    if (brush_->Style() != TBrushStyle::bsClear)
        options |= ETO_OPAQUE;
    ExtTextOutA(dc_, x, y, options, &rect, text.data(), static_cast<UINT>(text.size()), nullptr);
    Changed();
}

int TCanvas::DrawFormattedText(const std::string& text, RECT& rect, UINT format)
{
    Changing();
    RequiredState(kNeedHandle | kNeedFont | kNeedBrush);
    std::string buffer = text; // DT_MODIFYSTRING may write into it
    // Room for the up to four characters DrawTextExA may add; the length passed remains that of
    // the text. A modified string stays in the buffer and does not reach the caller.
    buffer.resize(text.size() + 4);
    const int height = DrawTextExA(dc_, buffer.data(), static_cast<int>(text.size()), &rect, format, nullptr);
    Changed();
    return height;
}

SIZE TCanvas::TextExtent(const std::string& text)
{
    RequiredState(kNeedHandle | kNeedFont);
    SIZE size{};
    GetTextExtentPoint32A(dc_, text.data(), static_cast<int>(text.size()), &size);
    return size;
}

TColor TCanvas::Pixel(int x, int y)
{
    RequiredState(kNeedHandle);
    return GetPixel(dc_, x, y);
}

void TCanvas::SetPixel(int x, int y, TColor color)
{
    Changing();
    RequiredState(kNeedHandle | kNeedPen);
    ::SetPixel(dc_, x, y, ColorToRGB(color));
    Changed();
}

void TCanvas::CopyRect(const RECT& dest, TCanvas& source, const RECT& sourceRect)
{
    Changing();
    // Blits between monochrome and colour bitmaps translate through text and background colours,
    // which SelectFont and SelectBrush set.
    RequiredState(kNeedHandle | kNeedFont | kNeedBrush);
    source.RequiredState(kNeedHandle | kNeedBrush);
    StretchBlt(dc_, dest.left, dest.top, dest.right - dest.left, dest.bottom - dest.top, source.dc_,
               sourceRect.left, sourceRect.top, sourceRect.right - sourceRect.left,
               sourceRect.bottom - sourceRect.top, copyMode_);
    Changed();
}

void TCanvas::BrushCopy(const RECT& dest, TBitmap& bitmap, const RECT& sourceRect, TColor color)
{
    Changing();
    RequiredState(kNeedHandle | kNeedBrush);
    const int width = dest.right - dest.left;
    const int height = dest.bottom - dest.top;
    const int sourceWidth = sourceRect.right - sourceRect.left;
    const int sourceHeight = sourceRect.bottom - sourceRect.top;
    HDC source = bitmap.Canvas().Handle();
    // The whole area is copied unchanged first; the second blit then paints the brush over the
    // pixels to be replaced.
    StretchBlt(dc_, dest.left, dest.top, width, height, source, sourceRect.left, sourceRect.top, sourceWidth,
               sourceHeight, SRCCOPY);
    TBitmap mask;
    mask.Assign(bitmap);
    mask.Mask(color);
    // In a monochrome source 0 bits become the text colour and 1 bits the background colour, so
    // black and white yield the all-zero and all-one values the operation needs. The old colours
    // are put back below because valid_ still counts the brush, and perhaps the font, as selected,
    // and nothing would set them again.
    const COLORREF text = SetTextColor(dc_, RGB(0, 0, 0));
    const COLORREF background = SetBkColor(dc_, RGB(255, 255, 255));
    StretchBlt(dc_, dest.left, dest.top, width, height, mask.Canvas().Handle(), sourceRect.left,
               sourceRect.top, sourceWidth, sourceHeight, kPatternWhereSourceSet);
    SetTextColor(dc_, text);
    SetBkColor(dc_, background);
    Changed();
}

void TCanvas::Draw(int x, int y, TGraphic& graphic)
{
    if (graphic.Empty())
        return;
    // A 32 by 16 graphic at (10, 20) gets the rectangle 10, 20, 42, 36.
    StretchDraw(RECT{x, y, x + graphic.Width(), y + graphic.Height()}, graphic);
}

void TCanvas::StretchDraw(const RECT& rect, TGraphic& graphic)
{
    // Leaving before Changing means an empty graphic raises neither event.
    if (graphic.Empty())
        return;
    Changing();
    RequiredState(kNeedHandle);
    graphic.Draw(*this, rect);
    Changed();
}

RECT TCanvas::ClipRect()
{
    RECT rect{};
    GetClipBox(Handle(), &rect);
    return rect;
}

void TCanvas::SetClipRect(const RECT& rect)
{
    RequiredState(kNeedHandle);
    // Intersecting can only shrink the clip area, so the old one is dropped first.
    SelectClipRgn(dc_, nullptr);
    ::IntersectClipRect(dc_, rect.left, rect.top, rect.right, rect.bottom);
}

void TCanvas::IntersectClipRect(const RECT& rect)
{
    RequiredState(kNeedHandle);
    ::IntersectClipRect(dc_, rect.left, rect.top, rect.right, rect.bottom);
}

POINT TCanvas::Origin()
{
    POINT origin{};
    GetViewportOrgEx(Handle(), &origin);
    return origin;
}

void TCanvas::MoveOrigin(int dx, int dy)
{
    OffsetViewportOrgEx(Handle(), dx, dy, nullptr);
}

int TCanvas::SaveState()
{
    RequiredState(kNeedHandle);
    // Saved with the context's own objects selected: restoring never
    // selects an object of the canvas that may be gone by then.
    DeselectHandles();
    Saved saved;
    saved.dcLevel = SaveDC(dc_);
    saved.font->Assign(*font_);
    saved.pen->Assign(*pen_);
    saved.brush->Assign(*brush_);
    saved.copyMode = copyMode_;
    saved_.push_back(std::move(saved));
    // The level is the entry's index plus one.
    return static_cast<int>(saved_.size());
}

void TCanvas::RestoreState(int level)
{
    // Levels already dropped are ignored, so a CanvasStateSaver does nothing if an earlier level
    // was restored inside its scope.
    if (level < 1 || level > static_cast<int>(saved_.size()))
        return;
    Saved& saved = saved_[level - 1];
    // RestoreDC brings back the context's own objects; clearing the bits first keeps valid_ true
    // to that, and the next drawing call selects the restored pen, brush and font.
    DeselectHandles();
    RestoreDC(dc_, saved.dcLevel);
    font_->Assign(*saved.font);
    pen_->Assign(*saved.pen);
    brush_->Assign(*saved.brush);
    copyMode_ = saved.copyMode;
    // Restoring level 2 of 3 erases indexes 1 and 2. `saved` refers into the vector, so this comes
    // last.
    saved_.erase(saved_.begin() + (level - 1), saved_.end());
}

void TCanvas::Lock()
{
    EnterCriticalSection(&lock_);
    // The count changes only while the section is held, hence after entering here and before
    // leaving in Unlock.
    ++lockCount_;
}

void TCanvas::Unlock()
{
    --lockCount_;
    LeaveCriticalSection(&lock_);
}

bool TCanvas::TryLock()
{
    // Does not wait if another thread holds the section; a true result must be matched by an
    // Unlock.
    if (!TryEnterCriticalSection(&lock_))
        return false;
    ++lockCount_;
    return true;
}
