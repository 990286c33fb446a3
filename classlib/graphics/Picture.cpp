/*
 * Owns one graphic and passes that graphic's change reports on as its own. Whatever replaces the
 * graphic goes through SetGraphic, which unhooks the old one, hooks the new one and reports the
 * change. The loading methods finish a new graphic before they hand it over, so an exception on
 * the way leaves the held one in place. A small class table links the stored class name, the
 * runtime type and the function that makes an empty graphic.
 */
#include "graphics/Picture.h"

#include "graphics/Bitmap.h"
#include "graphics/JpegImage.h"
#include "graphics/PictureData.h"
#include "streams/Stream.h"
#include "support/AsciiCase.h"
#include "support/Exceptions.h"

#include <sstream>
#include <typeinfo>

namespace {

// The graphic classes with a stored form: written under their name, read
// back by it.
struct GraphicClass {
    const char* name;
    const std::type_info& type;
    std::unique_ptr<TGraphic> (*make)();
};

template <class T>
std::unique_ptr<TGraphic> Make()
{
    return std::make_unique<T>();
}

// A class added here needs a default constructor, and its LoadFromStream must accept what its
// SaveToStream writes.
const GraphicClass kGraphicClasses[] = {
    {"TBitmap", typeid(TBitmap), Make<TBitmap>},
    {"TJPEGImage", typeid(TJPEGImage), Make<TJPEGImage>},
};

// Only these very classes: a derived one would come back as its base.
const GraphicClass* ClassOf(const TGraphic& graphic)
{
    for (const GraphicClass& type : kGraphicClasses)
        if (typeid(graphic) == type.type)
            return &type;
    return nullptr;
}

const GraphicClass* ClassNamed(std::string_view name)
{
    for (const GraphicClass& type : kGraphicClasses)
        if (EqualsIgnoringAsciiCase(type.name, name))
            return &type;
    return nullptr;
}

} // namespace

TPicture::~TPicture()
{
    // The callback captures this picture, so it is cut before the graphic is destroyed.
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
    // The reference returned here lasts until the graphic is next replaced.
    if (auto* bitmap = dynamic_cast<TBitmap*>(graphic_.get()))
        return *bitmap;
    auto bitmap = std::make_unique<TBitmap>();
    // Taken before the move, which leaves the local pointer null; the bitmap object itself does
    // not move.
    TBitmap& held = *bitmap;
    SetGraphic(std::move(bitmap));
    return held;
}

void TPicture::Assign(const TBitmap& bitmap)
{
    // The copy has no callback while it is filled, so the owner hears one change, from SetGraphic.
    auto copy = std::make_unique<TBitmap>();
    copy->Assign(bitmap);
    SetGraphic(std::move(copy));
}

void TPicture::Assign(const TPicture& source)
{
    if (&source == this)
        return;
    // The cast also accepts classes derived from TBitmap, which ClassOf would refuse; their copy
    // is a plain TBitmap.
    if (const auto* bitmap = dynamic_cast<const TBitmap*>(source.graphic_.get())) {
        Assign(*bitmap);
    } else if (source.graphic_ && ClassOf(*source.graphic_)) {
        // Other storable graphics are copied by writing and rereading their stored form. The
        // rewind is needed because writing leaves the position at the end, where ReadData would
        // find no bytes and clear the picture. An empty graphic writes nothing, so the copy then
        // holds none.
        TMemoryStream data;
        source.WriteData(data);
        data.SetPosition(0);
        ReadData(data);
    } else {
        SetGraphic(nullptr);
    }
}

void TPicture::LoadFromFile(const std::string& path)
{
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->LoadFromFile(path);
    SetGraphic(std::move(bitmap));
}

void TPicture::WriteData(TStream& stream) const
{
    if (!graphic_ || graphic_->Empty())
        return;
    const GraphicClass* type = ClassOf(*graphic_);
    if (type == nullptr)
        throw EWriteError("A picture of this graphic class cannot be stored");
    // The image is built in memory first, so a failure while saving it leaves the target stream
    // untouched.
    std::ostringstream image(std::ios::binary);
    graphic_->SaveToStream(image);
    stream.WriteBuffer(WritePictureData(type->name, image.str()));
}

void TPicture::ReadData(TStream& stream)
{
    // A position past the end gives a negative count, treated as no bytes.
    const std::int64_t left = stream.Size() - stream.Position();
    std::string bytes(left > 0 ? static_cast<std::size_t>(left) : 0, '\0');
    stream.ReadBuffer(bytes.data(), bytes.size());
    if (bytes.empty()) {
        SetGraphic(nullptr);
        return;
    }
    const PictureData data = ParsePictureData(bytes);
    const GraphicClass* type = ClassNamed(data.className);
    if (type == nullptr)
        throw EClassNotFound("Picture class " + data.className + " not found");
    std::unique_ptr<TGraphic> graphic = type->make();
    std::istringstream image(data.image, std::ios::binary);
    // Decoder and file format faults become a read error that names the class; exceptions not
    // derived from std::runtime_error pass through unchanged.
    try {
        graphic->LoadFromStream(image);
    } catch (const std::runtime_error& fault) {
        throw EReadError(std::string(type->name) + " picture: " + fault.what());
    }
    SetGraphic(std::move(graphic));
}

void TPicture::Changed()
{
    if (OnChange)
        OnChange();
}
