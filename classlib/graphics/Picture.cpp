#include "graphics/Picture.h"

#include "graphics/Bitmap.h"

TPicture::~TPicture()
{
    if (graphic_)
        graphic_->OnChange = nullptr;
}

void TPicture::SetGraphic(std::unique_ptr<TGraphic> graphic)
{
    if (graphic_)
        graphic_->OnChange = nullptr;
    graphic_ = std::move(graphic);
    if (graphic_)
        graphic_->OnChange = [this] { Changed(); };
    Changed();
}

TBitmap& TPicture::Bitmap()
{
    if (auto* bitmap = dynamic_cast<TBitmap*>(graphic_.get()))
        return *bitmap;
    auto bitmap = std::make_unique<TBitmap>();
    TBitmap& held = *bitmap;
    SetGraphic(std::move(bitmap));
    return held;
}

void TPicture::Assign(const TBitmap& bitmap)
{
    auto copy = std::make_unique<TBitmap>();
    copy->Assign(bitmap);
    SetGraphic(std::move(copy));
}

void TPicture::Assign(const TPicture& source)
{
    if (&source == this)
        return;
    if (const auto* bitmap = dynamic_cast<const TBitmap*>(source.graphic_.get()))
        Assign(*bitmap);
    else
        SetGraphic(nullptr);
}

void TPicture::LoadFromFile(const std::string& path)
{
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->LoadFromFile(path);
    SetGraphic(std::move(bitmap));
}

void TPicture::Changed()
{
    if (OnChange)
        OnChange();
}
