#include "widgets/Image.h"

#include "graphics/Graphic.h"

TImage::TImage(TComponent* owner, TWinControl* parent, std::string name)
    : TGraphicControl(owner, parent, std::move(name))
{
}

TImage::~TImage() = default;

void TImage::SetPicture(std::unique_ptr<TGraphic> picture)
{
    picture_ = std::move(picture);
    if (picture_)
        picture_->OnChange = [this] { Invalidate(); };
    Invalidate();
}

void TImage::SetStretch(bool stretch)
{
    if (stretch == stretch_)
        return;
    stretch_ = stretch;
    Invalidate();
}

void TImage::Paint()
{
    if (!picture_ || picture_->Empty())
        return;
    if (stretch_)
        Canvas().StretchDraw(ClientRect(), *picture_);
    else
        Canvas().Draw(0, 0, *picture_);
}
