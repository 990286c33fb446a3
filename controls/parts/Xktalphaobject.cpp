#include "parts/Xktalphaobject.h"

#include "support/Arithmetic.h"
#include "persistence/Filer.h"
#include "persistence/FormReader.h"
#include "persistence/FormWriter.h"
#include "text/NumberText.h"
#include "persistence/PropertyTable.h"
#include "draw/Xktbmp.h"
#include "app/Xktcont_global.h"

void TXKTAlphaObject::PublishProperties(TPropertyTable& table)
{
    table.Property("ImageIndex", &TXKTAlphaObject::ImageIndex, &TXKTAlphaObject::SetImageIndex).Default = 0;
    table.Property("ListIndex", &TXKTAlphaObject::ListIndex, &TXKTAlphaObject::SetListIndex).Default = 0;
    table.Property("Strength", &TXKTAlphaObject::Strength, &TXKTAlphaObject::SetStrength).StoredTest =
        [](const TObject& object) {
            return static_cast<const TXKTAlphaObject&>(object).HasNonDefaultStrength();
        };
    table.SubObject("FillObject", &TXKTAlphaObject::FillObject);
}

TXKTAlphaObject::TXKTAlphaObject() : fillObject_(std::make_unique<TXKTFillObject>())
{
    fillObject_->OnChange = [this](TObject& sender) { GetChange(&sender); };
}

TXKTAlphaObject::~TXKTAlphaObject()
{
    fillObject_->OnChange = nullptr;
}

void TXKTAlphaObject::SetImageList(TXKTCustomImageList*)
{
    imageList_ = nullptr;
    GetIMLChange();
}

void TXKTAlphaObject::SetSingle(float)
{
    if (strength_ == 0.0f)
        return;
    strength_ = 0.0f;
    Change();
}

void TXKTAlphaObject::SetInteger(int index, std::int32_t)
{
    if (index == 0)
        imageIndex_ = 0;
    else if (index == 1)
        listIndex_ = 0;
    else
        return;
    GetIMLChange();
}

void TXKTAlphaObject::SetBoolean(int index, bool)
{
    if (index != 0 || !transparent_)
        return;
    transparent_ = false;
    Change();
}

void TXKTAlphaObject::SetFillObject(const TXKTFillObject& value)
{
    fillObject_->Assign(&value);
}

void TXKTAlphaObject::GetIMLChange()
{
    // No image list is ever kept, so the list bitmap is always the empty one.
    if (IMLEmpty())
        fillObject_->ListBitmap().SetSize(0, 0);
    GetChange(fillObject_.get());
}

bool TXKTAlphaObject::IMLEmpty() const
{
    return imageList_ == nullptr;
}

bool TXKTAlphaObject::HasControl() const
{
    return imageList_ != nullptr;
}

bool TXKTAlphaObject::CheckCont() const
{
    return false;
}

bool TXKTAlphaObject::HasNonDefaultStrength() const
{
    return Trunc(static_cast<double>(strength_) * 1000000) != 600000;
}

HPALETTE TXKTAlphaObject::GetPalette() const
{
    return fillObject_->Style() != TXKTFillStyle::sfNone ? fillObject_->GetPalette() : nullptr;
}

void TXKTAlphaObject::AlphaBlend(TBitmap& bitmap)
{
    if (fillObject_->Style() == TXKTFillStyle::sfNone)
        return;
    const int width = bitmap.Width(), height = bitmap.Height();
    if (width <= 0 || height <= 0)
        return;
    TBitmap fill(width, height);
    fillObject_->FillCanvas(fill.Canvas(), fill.Canvas().ClipRect(), clWhite);
    fill.SetTransparentColor(fillObject_->Bitmap().TransparentColor());
    bitmap.SetPixelFormat(TPixelFormat::pf24bit);
    fill.SetPixelFormat(TPixelFormat::pf24bit);
    XKTBMPAlphaBlend(bitmap, fill, {0, 0, width - 1, height - 1}, {0, 0}, bitmap, strength_, {0, 0});
}

void TXKTAlphaObject::ControlBlend(TBitmap& bitmap, const RECT& area, const RECT& canvasArea, TCanvas& canvas,
                                   const RECT& tempArea)
{
    const int width = area.right - area.left, height = area.bottom - area.top;
    if (width <= 0 || height <= 0)
        return;
    TBitmap temporary(width, height);
    temporary.Canvas().CopyRect({0, 0, width, height}, bitmap.Canvas(), area);
    AlphaBlend(temporary);
    canvas.CopyRect(canvasArea, temporary.Canvas(), tempArea);
}

void TXKTAlphaObject::Assign(const TPersistent* source)
{
    if (source == this)
        return;
    if (const auto* alpha = dynamic_cast<const TXKTAlphaObject*>(source)) {
        fillObject_->Assign(alpha->fillObject_.get());
        transparent_ = alpha->transparent_;
        strength_ = alpha->strength_;
        imageIndex_ = alpha->imageIndex_;
        listIndex_ = alpha->listIndex_;
        imageList_ = alpha->imageList_;
        return;
    }
    TXKTObject::Assign(source);
}

std::string TXKTAlphaObject::GetSetStr() const
{
    const char* kind = "";
    switch (fillObject_->Style()) {
    case TXKTFillStyle::sfNone:
        return "{Disabled}";
    case TXKTFillStyle::sfBrush:
        kind = "brush";
        break;
    case TXKTFillStyle::sfBitmap:
    case TXKTFillStyle::sfBitmapList:
        kind = "bmp";
        break;
    case TXKTFillStyle::sfGradient:
        kind = "grad";
        break;
    case TXKTFillStyle::sfBrushBitmap:
        break;
    }
    return std::string("{Enabled (") + kind +
           "), strength: " + FloatToStrF(strength_, TFloatFormat::ffFixed, 5, 3) + "}";
}

void TXKTAlphaObject::DefineProperties(TFiler& filer)
{
    TXKTObject::DefineProperties(filer);
    filer.DefineProperty(
        "Internal", [this](TReader& reader) { SetImageList(XKTReadGlobalIdent(reader.ReadIdent())); },
        [this](TWriter& writer) { writer.WriteIdent(XKTWriteGlobalIdent(imageList_)); }, CheckCont());
}
