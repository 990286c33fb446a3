/*
 * Supplies the shared state of image lists, the current index and the default pixel format, and
 * leaves drawing to derived kinds. The drawing and query methods all end in one helper that
 * raises, so a kind overrides those it supports. Assigning settings extends the container's own
 * step.
 */
#include "lists/Xktcont_imageList.h"

#include "support/Exceptions.h"
#include "text/Format.h"
#include "persistence/PropertyTable.h"

namespace {

// Being noreturn, it lets the methods below that have a result end without a return statement.
[[noreturn]] void Abstract()
{
    throw EAbstractError(RtlText::AbstractError);
}

} // namespace

TXKTCustomImageList::TXKTCustomImageList(TComponent* owner, std::string name, TXKTListItemClassType kind)
    : TXKTCustomContainer(owner, std::move(name), kind)
{
}

void TXKTCustomImageList::SetIndex(int value)
{
    // An unchanged value leaves before the bounds check, so setting 0 on a new, empty list does
    // not raise.
    if (value == index_)
        return;
    // With three entries 2 passes and 3 raises; the raise comes before the store, so the old index
    // stays.
    if (value >= GetCount())
        throw EInvalidGraphicOperation(Format(RtlText::ListIndexError, {value}));
    index_ = value;
}

void TXKTCustomImageList::AssignSettings(const TXKTCustomContainer& source)
{
    TXKTCustomContainer::AssignSettings(source);
    // Assign also accepts sources by class, so the cast decides whether there is a pixel format to
    // take. The current index is not copied.
    if (const auto* list = dynamic_cast<const TXKTCustomImageList*>(&source))
        defaultPixelFormat_ = list->defaultPixelFormat_;
}

TCanvas* TXKTCustomImageList::BmpCanvas(int)
{
    Abstract();
}
RECT TXKTCustomImageList::ItemRect(int, int)
{
    Abstract();
}
int TXKTCustomImageList::Dimensions(int, int)
{
    Abstract();
}
int TXKTCustomImageList::ItemCount(int)
{
    Abstract();
}
bool TXKTCustomImageList::IsValidItem(int, int)
{
    Abstract();
}
void TXKTCustomImageList::GetBitmapItem(int, int, TBitmap*)
{
    Abstract();
}
bool TXKTCustomImageList::Masked(int)
{
    Abstract();
}
HPALETTE TXKTCustomImageList::Palette(int)
{
    Abstract();
}
TColor TXKTCustomImageList::TransparentColor(int, int)
{
    Abstract();
}
TColor TXKTCustomImageList::GetColorAtPoint(POINT, int, int)
{
    Abstract();
}
void TXKTCustomImageList::Draw(TCanvas&, int, int, int, int)
{
    Abstract();
}
RECT TXKTCustomImageList::DrawExt(TCanvas&, const RECT&, std::uint16_t, int, int)
{
    Abstract();
}
void TXKTCustomImageList::ClipDraw(TCanvas&, const RECT&, std::uint16_t, int, TColor, int, int)
{
    Abstract();
}

void TXKTCustomImageList::PublishDefaults(TPropertyTable& table)
{
    using L = TXKTCustomImageList;
    // The value lives in the base container, which does not publish it itself; kinds that call
    // this method do.
    table.Property("DefaultCompressed", &L::DefaultCompressed, &L::SetDefaultCompressed).Default = 0;
    table
        .Enumeration("DefaultPixelFormat", &L::DefaultPixelFormat, &L::SetDefaultPixelFormat,
                     {"spfDefault", "spfMono", "spf4bit", "spf8bit"})
        .Default = 0;
}
