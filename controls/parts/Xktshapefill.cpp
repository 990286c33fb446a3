/*
 * Keeps the state of a shape's fill and answers what a painter has to know: which bitmap to use,
 * whether it is empty, whether a new size means a full redraw, which palette applies. The style
 * decides these answers, while the bitmaps and the gradient keep their content whatever the style
 * is. Edits of the main bitmap or the gradient arrive through OnChange handlers and leave through
 * GetChange; the list bitmap has no handler, so filling it stays silent.
 */
#include "parts/Xktshapefill.h"

#include "persistence/PropertyTable.h"

const std::vector<std::string>& XKTFillStyleNames()
{
    static const std::vector<std::string> names{"sfNone",   "sfBrushBitmap", "sfBrush",
                                                "sfBitmap", "sfBitmapList",  "sfGradient"};
    return names;
}

void TXKTShapeFill::PublishProperties(TPropertyTable& table)
{
    // The defaults repeat the field initialisers in the class, so the two must change together.
    table.Enumeration("Style", &TXKTShapeFill::Style, &TXKTShapeFill::SetFillStyle, XKTFillStyleNames())
        .Default = static_cast<int>(TXKTFillStyle::sfBrush);
    table.SubObject("Gradient", &TXKTShapeFill::Gradient);
    table
        .Enumeration("TileMode", &TXKTShapeFill::TileMode, &TXKTShapeFill::SetTileMode,
                     {"tmNone", "tmCenter", "tmStretch", "tmTile"})
        .Default = static_cast<int>(TXKTTileMode::tmTile);
}

TXKTShapeFill::TXKTShapeFill()
    : bitmap_(std::make_unique<TBitmap>()), gradient_(std::make_unique<TXKTGradient>()),
      listBitmap_(std::make_unique<TBitmap>())
{
    bitmap_->OnChange = [this] { GetChange(nullptr); };
    gradient_->OnChange = [this](TObject& sender) { GetChange(&sender); };
}

TXKTShapeFill::~TXKTShapeFill()
{
    // The handlers capture this, so they are cut before the members go; a change reported during
    // their destruction would otherwise run on a half-destroyed object.
    bitmap_->OnChange = nullptr;
    gradient_->OnChange = nullptr;
}

void TXKTShapeFill::SetBitmap(const TBitmap& value)
{
    bitmap_->Assign(value);
}

void TXKTShapeFill::SetListBitmap(const TBitmap& value)
{
    listBitmap_->Assign(value);
}

void TXKTShapeFill::SetGradient(const TXKTGradient& value)
{
    gradient_->Assign(&value);
}

void TXKTShapeFill::SetFillStyle(TXKTFillStyle value)
{
    SetAndChange(style_, value);
}

void TXKTShapeFill::SetTileMode(TXKTTileMode value)
{
    SetAndChange(tileMode_, value);
}

TBitmap* TXKTShapeFill::GetBitmap() const
{
    switch (style_) {
    case TXKTFillStyle::sfBitmap:
        return bitmap_.get();
    case TXKTFillStyle::sfBitmapList:
        return listBitmap_.get();
    default:
        return nullptr;
    }
}

bool TXKTShapeFill::GetEmpty() const
{
    if (style_ == TXKTFillStyle::sfNone)
        return true;
    // Brush, brush bitmap and gradient styles get null here and count as not empty, whatever
    // bitmap_ holds.
    const TBitmap* bitmap = GetBitmap();
    return bitmap && bitmap->Empty();
}

bool TXKTShapeFill::GetMustRedraw() const
{
    switch (style_) {
    case TXKTFillStyle::sfBrushBitmap:
    case TXKTFillStyle::sfBrush:
        return false;
    case TXKTFillStyle::sfBitmap:
    case TXKTFillStyle::sfBitmapList:
        return tileMode_ != TXKTTileMode::tmTile;
    default:
        return true;
    }
}

HPALETTE TXKTShapeFill::GetPalette() const
{
    switch (style_) {
    case TXKTFillStyle::sfBrushBitmap:
    case TXKTFillStyle::sfBitmap:
        return bitmap_->Palette();
    case TXKTFillStyle::sfBitmapList:
        return listBitmap_->Palette();
    case TXKTFillStyle::sfGradient:
        return gradient_->GetPalette();
    default:
        return nullptr;
    }
}

void TXKTShapeFill::Assign(const TPersistent* source)
{
    if (source == this)
        return;
    if (const auto* fill = dynamic_cast<const TXKTShapeFill*>(source)) {
        // The bitmap and gradient copies can each fire their handler; the bracket gathers those
        // and the directly written style and tile mode into the change EndUpdate reports.
        BeginUpdate();
        bitmap_->Assign(*fill->bitmap_);
        listBitmap_->Assign(*fill->listBitmap_);
        gradient_->Assign(fill->gradient_.get());
        style_ = fill->style_;
        tileMode_ = fill->tileMode_;
        EndUpdate(true);
        return;
    }
    TXKTObject::Assign(source);
}

std::string TXKTShapeFill::GetSetStr() const
{
    // Indexed by the style's value, so the order must follow the enumeration: sfBitmap, at
    // position 3 in XKTFillStyleNames, gives "{Bitmap}".
    static const char* const kNames[] = {"Disabled", "", "Brush", "Bitmap", "BitmapList", "Gradient"};
    return std::string("{") + kNames[static_cast<int>(style_)] + "}";
}
