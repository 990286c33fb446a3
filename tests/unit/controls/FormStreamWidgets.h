// The stored forms' test objects: a widget with a value of every kind, a
// sub-object, a collection and defined properties (a picture among them),
// and the stream form of a name. Shared by the form stream's unit tests and
// its fuzz harness.
#pragma once

#include "persistence/Collection.h"
#include "persistence/Component.h"
#include "persistence/Filer.h"
#include "persistence/FormReader.h"
#include "persistence/FormWriter.h"
#include "persistence/PropertyTable.h"
#include "streams/Stream.h"
#include "unit/classlib/StoredPicture.h"

#include <cstdint>
#include <string>
#include <vector>

// Builds a widget whose state covers the value kinds a stored form can hold, so that writing it
// and reading it back exercises each path. Every class publishes its properties through a table of
// getters, setters and defaults, while TWidget::DefineProperties adds those that need their own
// read and write code. Fill puts a widget into a known state away from its defaults, and N and
// kEnd spell out the bytes a test expects around names. Declared defaults repeat the members'
// initial values, so the two have to change together.
class TFacePart : public TPersistent {
    CLASSLIB_CLASS_PUBLISHED(TFacePart, TPersistent)
public:
    int Width() const { return width_; }
    void SetWidth(int width) { width_ = width; }

private:
    int width_ = 1;
};

inline void TFacePart::PublishProperties(TPropertyTable& table)
{
    table.Property("Width", &TFacePart::Width, &TFacePart::SetWidth).Default = 1;
}

class TRow : public TCollectionItem {
    CLASSLIB_CLASS_PUBLISHED(TRow, TCollectionItem)
public:
    const std::string& Text() const { return text_; }
    void SetText(const std::string& text) { text_ = text; }
    std::int64_t Size() const { return size_; }
    void SetSize(std::int64_t size) { size_ = size; }

private:
    std::string text_;
    std::int64_t size_ = 0;
};

inline void TRow::PublishProperties(TPropertyTable& table)
{
    table.Property("Text", &TRow::Text, &TRow::SetText);
    table.Property("Size", &TRow::Size, &TRow::SetSize).Default = 0;
}

// The order matters: PublishProperties lists the names in the same sequence and gives the default
// as the ordinal 0, which is shLight.
enum class TShade { shLight, shMedium, shDark };

// A component with a value of every kind, a sub-object, a collection and
// the defined properties of the control set: an identifier, an integer
// list, a binary block, a picture as the graphic list stores one and a
// read-only legacy flag.
class TWidget : public TComponent {
    CLASSLIB_CLASS_PUBLISHED(TWidget, TComponent)
public:
    using TComponent::TComponent;

    int Delta() const { return delta_; }
    void SetDelta(int value) { delta_ = value; }
    bool Active() const { return active_; }
    void SetActive(bool value) { active_ = value; }
    TShade Shade() const { return shade_; }
    void SetShade(TShade value) { shade_ = value; }
    double Ratio() const { return ratio_; }
    void SetRatio(double value) { ratio_ = value; }
    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& value) { caption_ = value; }
    std::int64_t Big() const { return big_; }
    void SetBig(std::int64_t value) { big_ = value; }
    TFacePart* Face() const { return &face_; }
    TCollection* Rows() const { return &rows_; }

    std::string ident;
    std::vector<std::int32_t> colors;
    std::string data;
    PictureData picture;
    bool legacyJump = false;
    int loadedCalls = 0;

    void DefineProperties(TFiler& filer) override
    {
        TComponent::DefineProperties(filer);
        // The last argument tells whether there is anything to write, so an empty ident leaves no
        // entry.
        filer.DefineProperty(
            "Internal", [this](TReader& reader) { ident = reader.ReadIdent(); },
            [this](TWriter& writer) { writer.WriteIdent(ident); }, !ident.empty());
        filer.DefineProperty(
            "ColorList",
            [this](TReader& reader) {
                reader.ReadListBegin();
                // Appends to colors without clearing it, so the result equals the stored list when
                // the widget starts with no colors.
                while (!reader.EndOfList())
                    colors.push_back(static_cast<std::int32_t>(reader.ReadInteger()));
            },
            [this](TWriter& writer) {
                writer.WriteListBegin();
                for (std::int32_t color : colors)
                    writer.WriteInteger(color);
                writer.WriteListEnd();
            },
            !colors.empty());
        filer.DefineBinaryProperty(
            "Data",
            [this](TStream& stream) {
                // The string must have its full length before the read, because ReadBuffer writes
                // straight into its characters.
                data.assign(static_cast<std::size_t>(stream.Size()), '\0');
                stream.ReadBuffer(data.data(), data.size());
            },
            [this](TStream& stream) { stream.WriteBuffer(data); }, !data.empty());
        // An empty class name stands for no picture.
        filer.DefineBinaryProperty(
            "Picture", [this](TStream& stream) { picture = ReadStoredPicture(stream); },
            [this](TStream& stream) { WriteStoredPicture(stream, picture); }, !picture.className.empty());
        // The empty writer goes with the false flag: there is nothing to call when writing, while
        // a stored value is still read.
        filer.DefineProperty(
            "UseAsJump", [this](TReader& reader) { legacyJump = reader.ReadBoolean(); }, {}, false);
    }

protected:
    void Loaded() override { ++loadedCalls; }

private:
    int delta_ = 5;
    bool active_ = true;
    TShade shade_ = TShade::shLight;
    double ratio_ = 0.5;
    std::string caption_;
    std::int64_t big_ = 0;
    // Mutable because the const getters Face and Rows hand out non-const pointers; both objects
    // stay part of the widget.
    mutable TFacePart face_;
    // Items are created as TRow, which the casts in Fill rely on.
    mutable TCollection rows_{TCollection::ItemsOf<TRow>()};
};

inline void TWidget::PublishProperties(TPropertyTable& table)
{
    table.Property("Delta", &TWidget::Delta, &TWidget::SetDelta).Default = 5;
    table.Property("Active", &TWidget::Active, &TWidget::SetActive).Default = 1;
    table.Enumeration("Shade", &TWidget::Shade, &TWidget::SetShade, {"shLight", "shMedium", "shDark"})
        .Default = 0;
    // The default is tested by a function here instead of an ordinal. The exact comparison works
    // because 0.5 has an exact binary form; Fill's 0.0 differs from it and counts as stored.
    table.Property("Ratio", &TWidget::Ratio, &TWidget::SetRatio).StoredTest = [](const TObject& object) {
        return static_cast<const TWidget&>(object).Ratio() != 0.5;
    };
    table.Property("Caption", &TWidget::Caption, &TWidget::SetCaption);
    table.Property("Big", &TWidget::Big, &TWidget::SetBig).Default = 0;
    table.SubObject("Face", &TWidget::Face);
    table.SubObject("Rows", &TWidget::Rows);
}

// The stream form of a name: its length byte, then its characters.
inline std::string N(const std::string& name)
{
    // The length has to fit one byte, so names may have at most 255 characters. "Child" becomes
    // the byte 5 and five letters.
    return std::string(1, static_cast<char>(name.size())) + name;
}

// Built from a count and a character, since the literal "\0" alone would give an empty string. It
// equals N("").
inline const std::string kEnd(1, '\0');

// A widget with every property away from its default and two owned children.
inline void Fill(TWidget& widget)
{
    // The numbers need different widths: -300 does not fit one byte, 70000 does not fit two, and 2
    // to the 40th does not fit four.
    widget.SetDelta(-300);
    widget.SetActive(false);
    widget.SetShade(TShade::shDark);
    widget.SetRatio(0.0);
    // The explicit length 15 keeps the text after the embedded zero, where a plain literal would
    // stop at 10 characters.
    widget.SetCaption(std::string("line\r\nwith\0zero", 15));
    widget.SetBig(std::int64_t{1} << 40);
    widget.Face()->SetWidth(70000);
    auto& first = static_cast<TRow&>(widget.Rows()->Add());
    first.SetText("one");
    // Each row leaves the other property at its initial value: the first has text and size 0, the
    // second no text and size -1.
    static_cast<TRow&>(widget.Rows()->Add()).SetSize(-1);
    widget.ident = "XKTIML30";
    // 127 and 128 lie on both sides of the signed byte limit.
    widget.colors = {0, 0xFF0000, -1, 127, 128};
    widget.data = std::string("\x00\x01\xFF", 3);
    widget.picture = SmallStoredBitmap();
    auto& child = TComponent::Create<TWidget>(widget, "Child");
    child.SetDelta(9);
    TComponent::Create<TWidget>(widget, ""); // unnamed: not stored
}
