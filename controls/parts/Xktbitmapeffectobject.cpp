/*
 * Runs a bitmap through a fixed chain of effects: mirrorings, grey, inversion, monochrome,
 * brightness and last the alpha blend. Draw does this in place, and several of the copying methods
 * only prepare a target and hand it to Draw; the others apply parts of the chain to one rectangle
 * themselves. A finished picture can be kept in a buffer, which is tried before the chain and
 * filled after it. Reports from the owned alpha object arrive in GetChange, which marks that
 * buffer stale.
 */
#include "parts/Xktbitmapeffectobject.h"

#include "persistence/PropertyTable.h"
#include "graphics/WinGeometry.h"

void TXKTBitmapEffectObject::PublishProperties(TPropertyTable& table)
{
    table.SubObject("AlphaBlend", &TXKTBitmapEffectObject::AlphaBlend);
    table
        .Property("FlipVertical", &TXKTBitmapEffectObject::FlipVertical,
                  &TXKTBitmapEffectObject::SetFlipVertical)
        .Default = 0;
    table
        .Property("FlipHorizontal", &TXKTBitmapEffectObject::FlipHorizontal,
                  &TXKTBitmapEffectObject::SetFlipHorizontal)
        .Default = 0;
    table.Property("GrayScale", &TXKTBitmapEffectObject::GrayScale, &TXKTBitmapEffectObject::SetGrayScale)
        .Default = 0;
    table.Property("Invert", &TXKTBitmapEffectObject::Invert, &TXKTBitmapEffectObject::SetInvert).Default = 0;
    table.Property("Buffered", &TXKTBitmapEffectObject::Buffered, &TXKTBitmapEffectObject::SetBuffered)
        .Default = 0;
    table.Property("Brightness", &TXKTBitmapEffectObject::Brightness, &TXKTBitmapEffectObject::SetBrightness)
        .Default = 0;
}

TXKTBitmapEffectObject::TXKTBitmapEffectObject() : alphaBlend_(std::make_unique<TXKTAlphaObject>())
{
    // The handler holds a bare pointer to this object, so it must not outlive it; the destructor
    // takes it off.
    alphaBlend_->OnChange = [this](TObject& sender) { GetChange(&sender); };
}

TXKTBitmapEffectObject::~TXKTBitmapEffectObject()
{
    // Detached before the members are destroyed, so a late report from the alpha object cannot
    // call into a half-destroyed owner.
    alphaBlend_->OnChange = nullptr;
}

void TXKTBitmapEffectObject::SetAlphaObject(const TXKTAlphaObject& value)
{
    alphaBlend_->Assign(&value);
}

void TXKTBitmapEffectObject::SetBoolean(int index, bool)
{
    // Buffering is handled apart from the other switches because turning it off also frees the
    // stored picture and its valid flag.
    if (index == 4) {
        if (!buffered_)
            return;
        buffered_ = false;
        bufferValid_ = false;
        buffer_.reset();
        GetChange(nullptr);
        return;
    }
    // The null entry keeps slot 4 occupied so that index 5 reaches monochrome_; it is never
    // dereferenced, as index 4 has returned above. The range test below has to come before the
    // dereference. A switch that is already off causes no change report.
    bool* switches[] = {&flipVertical_, &flipHorizontal_, &grayScale_, &invert_, nullptr, &monochrome_};
    if (index < 0 || index > 5 || !*switches[index])
        return;
    *switches[index] = false;
    Change();
}

void TXKTBitmapEffectObject::SetBrightness(TXKTBrightness)
{
    if (brightness_ == 0)
        return;
    brightness_ = 0;
    Change();
}

void TXKTBitmapEffectObject::GetChange(TObject* sender)
{
    TXKTObject::GetChange(sender);
    DestroyBuffer();
}

bool TXKTBitmapEffectObject::DrawBuffer(TBitmap& bitmap)
{
    // True means the stored result has replaced the whole chain, so callers return at once. The
    // buffer is not compared with the picture passed in: while it is valid, a new source picture
    // needs DestroyBuffer first.
    if (!buffered_ || !bufferValid_ || !buffer_)
        return false;
    bitmap.Canvas().Draw(0, 0, *buffer_);
    return true;
}

void TXKTBitmapEffectObject::FillBuffer(TBitmap& bitmap)
{
    // A valid buffer is kept as it is; after DestroyBuffer the same bitmap object is resized and
    // filled again.
    if (!buffered_ || bufferValid_)
        return;
    if (!buffer_)
        buffer_ = std::make_unique<TBitmap>();
    buffer_->SetSize(bitmap.Width(), bitmap.Height());
    buffer_->Canvas().Draw(0, 0, bitmap);
    bufferValid_ = true;
}

// The calls run in sequence, so with src and dst the same bitmap and the same position, as in
// Draw, each effect works on the result of the one before.
void TXKTBitmapEffectObject::ApplySwitches(TBitmap& src, const TRect& r, TBitmap& dst, TPoint p)
{
    if (flipVertical_)
        XKTBMPFlipVertical(src, r, dst, p);
    if (flipHorizontal_)
        XKTBMPFlipHorizonzal(src, r, dst, p);
    if (grayScale_)
        XKTBMPGrayScale(src, r, dst, p);
    if (invert_)
        XKTBMPInvert(src, r, dst, p);
}

void TXKTBitmapEffectObject::Draw(TBitmap& bitmap)
{
    if (DrawBuffer(bitmap))
        return;
    const TRect r{0, 0, bitmap.Width() - 1, bitmap.Height() - 1};
    ApplySwitches(bitmap, r, bitmap, {0, 0});
    if (monochrome_)
        bitmap.SetMonochrome(true);
    if (brightness_ != 0)
        XKTBMPBrightness(bitmap, r, bitmap, {0, 0}, brightness_);
    // The blend comes after the other effects and so covers their result; FillBuffer then stores
    // the picture with the blend included.
    alphaBlend_->AlphaBlend(bitmap);
    FillBuffer(bitmap);
}

void TXKTBitmapEffectObject::DrawCopy(TBitmap& src, TBitmap& dst)
{
    const RECT whole{0, 0, src.Width() - 1, src.Height() - 1};
    dst.Canvas().CopyRect(whole, src.Canvas(), whole);
    Draw(dst);
}

void TXKTBitmapEffectObject::DrawCopyFromRect(TBitmap& src, const TRect& r, TBitmap& dst)
{
    // Only r's size is copied, but Draw then works on dst's own size, so the effects also reach
    // what dst held outside the copy.
    dst.Canvas().CopyRect({0, 0, r.Width(), r.Height()}, src.Canvas(), ToRECT(r));
    Draw(dst);
}

void TXKTBitmapEffectObject::DrawCopyRect(TBitmap& src, const TRect& r, TBitmap& dst, TPoint p)
{
    if (DrawBuffer(dst))
        return;
    // The target takes its size from r and its corner from p: r {10, 10, 30, 20} with p {5, 5}
    // fills {5, 5, 25, 15}.
    dst.Canvas().CopyRect({p.X, p.Y, p.X + r.Width(), p.Y + r.Height()}, src.Canvas(), ToRECT(r));
    ApplySwitches(src, r, dst, p);
    if (brightness_ != 0)
        XKTBMPBrightness(dst, r, dst, p, brightness_);
    FillBuffer(dst);
}

void TXKTBitmapEffectObject::DrawCutRect(TBitmap& src, const TRect& srcR, TBitmap& dst, const TRect& dstR)
{
    // The effects run on a private copy, which leaves src unchanged.
    TBitmap temporary(srcR.Width(), srcR.Height(), TPixelFormat::pf24bit);
    temporary.Canvas().CopyRect({0, 0, srcR.Width(), srcR.Height()}, src.Canvas(), ToRECT(srcR));
    Draw(temporary);
    dst.Canvas().CopyRect(dst.Canvas().ClipRect(), src.Canvas(), ToRECT(srcR));
    // dstR is used as the position in both bitmaps, so it is measured from the copy's top-left
    // corner. Outside dstR, dst keeps the plain picture copied just before.
    dst.Canvas().CopyRect(ToRECT(dstR), temporary.Canvas(), ToRECT(dstR));
}

void TXKTBitmapEffectObject::DrawCutRect2(TBitmap& src, const TRect& srcR, TBitmap& dst, const TRect& dstR)
{
    if (DrawBuffer(dst))
        return;
    dst.Canvas().CopyRect({0, 0, srcR.Width(), srcR.Height()}, src.Canvas(), ToRECT(srcR));
    // Source and target corner are the same point of dst, so the effects change dstR in place.
    const TPoint p{dstR.Left, dstR.Top};
    ApplySwitches(dst, dstR, dst, p);
    if (brightness_ != 0)
        XKTBMPBrightness(dst, dstR, dst, p, brightness_);
    TXKTFillObject& fill = *alphaBlend_->FillObject();
    if (fill.Style() != TXKTFillStyle::sfNone) {
        TBitmap temporary(srcR.Width() + 2, srcR.Height() + 2, TPixelFormat::pf24bit);
        fill.FillCanvas(temporary.Canvas(), {0, 0, temporary.Width(), temporary.Height()}, clWhite);
        XKTBMPAlphaBlend(dst, temporary, dstR, p, dst, alphaBlend_->Strength(), p);
    }
    FillBuffer(dst);
}

void TXKTBitmapEffectObject::Assign(const TPersistent* source)
{
    if (source == this)
        return;
    // A null source or one of another class fails the cast and goes to the base class.
    if (const auto* effect = dynamic_cast<const TXKTBitmapEffectObject*>(source)) {
        flipVertical_ = effect->flipVertical_;
        flipHorizontal_ = effect->flipHorizontal_;
        grayScale_ = effect->grayScale_;
        invert_ = effect->invert_;
        brightness_ = effect->brightness_;
        SetBoolean(4, effect->buffered_);
        alphaBlend_->Assign(effect->alphaBlend_.get());
        return;
    }
    TXKTObject::Assign(source);
}

// Builds the summary in a fixed order, with a comma before each tag but the first: grey and a
// non-zero brightness give "{GS,B}", and no active setting gives "{Disabled}".
std::string TXKTBitmapEffectObject::GetSetStr() const
{
    std::string tags;
    auto add = [&tags](bool on, const char* tag) {
        if (!on)
            return;
        if (!tags.empty())
            tags += ",";
        tags += tag;
    };
    add(alphaBlend_->FillObject()->Style() != TXKTFillStyle::sfNone, "alpha");
    add(flipVertical_, "FV");
    add(flipHorizontal_, "FH");
    add(grayScale_, "GS");
    add(invert_, "INV");
    add(brightness_ != 0, "B");
    return "{" + (tags.empty() ? std::string("Disabled") : tags) + "}";
}
