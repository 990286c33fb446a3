/*
 * Turns an object tree into the bytes TReader takes back: for each object a property block, then a
 * component block, each closed by an end tag. WriteObject, WriteProperties and WriteSubObject call
 * one another down the tree, and defined properties arrive through the object's DefineProperties,
 * which calls back into this writer. Inside a property block a name goes out only when its value
 * follows, because the reader takes the two as a pair.
 */
#include "persistence/FormWriter.h"

#include "persistence/Collection.h"
#include "persistence/Component.h"
#include "support/Exceptions.h"
#include "persistence/PropertyTable.h"
#include "streams/Stream.h"

#include <cstring>
#include <string>

void TWriter::WriteRoot(const TPersistent& root)
{
    // The array has no terminating zero, so sizeof gives exactly the four bytes that ReadRoot
    // compares.
    stream_.WriteBuffer(kFormSignature, sizeof kFormSignature);
    WriteObject(root);
}

void TWriter::WriteObject(const TPersistent& object)
{
    WriteProperties(object);
    WriteKind(TFormValueKind::fvEnd);
    if (const auto* component = dynamic_cast<const TComponent*>(&object)) {
        // Children go out in creation order, so one whose parent is an older sibling finds it when
        // read back. Unnamed children are passed over here and reach the stream only if
        // GetChildren reports them.
        for (const auto& child : component->Components())
            if (!child->Name().empty()) {
                WriteName(kClassMarker + std::string(child->ClassName()));
                WriteName(child->Name());
                // "@" stands for the component being written, an empty name for no parent;
                // otherwise the parent's own name is stored, which the reader looks up in the
                // owner.
                const TComponent* parent = child->ParentComponent();
                if (parent == component)
                    WriteName(kOwnerParent);
                else
                    WriteName(parent ? parent->Name() : std::string());
                WriteObject(*child);
            }
        component->GetChildren([this](TComponent& child) {
            WriteName(kChildMarker + std::string(child.ClassName()));
            WriteObject(child);
        });
    }
    // Written for plain objects too: their component block is empty, but ReadObject still expects
    // its end.
    WriteKind(TFormValueKind::fvEnd);
}

// Runs inside the property block that WriteObject closes, with the published properties first and
// the defined ones after them.
void TWriter::WriteProperties(const TPersistent& object)
{
    const TPropertyTable table = GetPropList(object.ClassType());
    for (const TPropInfo& info : table.Properties()) {
        if (info.Kind == TTypeKind::tkClass) {
            // Sub-objects the object owns, or a reference to a named component.
            auto* sub = std::get<TPersistent*>(info.Get(object));
            // Tested before the setter matters: a sub-object without a setter is still stored,
            // since the reader fills it in place.
            if (!sub || !info.Stored || (info.StoredTest && !info.StoredTest(object)))
                continue;
            if (!sub->Is<TComponent>()) {
                WriteSubObject(info.Name, *sub);
            } else if (info.Set && !static_cast<const TComponent*>(sub)->Name().empty()) {
                WriteName(info.Name);
                WriteIdent(static_cast<const TComponent*>(sub)->Name());
            }
            continue;
        }
        // Without a setter the reader would raise on the property, so it is not written at all.
        if (!info.Set || !IsStoredProp(object, info))
            continue;
        const TPropValue value = info.Get(object);
        switch (info.Kind) {
        case TTypeKind::tkString:
            if (std::get<std::string>(value).empty())
                continue;
            WriteName(info.Name);
            WriteString(std::get<std::string>(value));
            break;
        case TTypeKind::tkFloat:
            WriteName(info.Name);
            WriteFloat(std::get<double>(value));
            break;
        case TTypeKind::tkEnumeration: {
            const std::int64_t ordinal = std::get<std::int64_t>(value);
            WriteName(info.Name);
            // Names that are exactly False and True become a boolean tag. Otherwise an ordinal
            // within the table is stored by name: with Left, Top, Right, 2 becomes the ident
            // "Right". One outside it, such as 7, is kept as an integer.
            if (info.EnumNames.size() == 2 && info.EnumNames[0] == "False" && info.EnumNames[1] == "True")
                WriteBoolean(ordinal != 0);
            else if (ordinal >= 0 && ordinal < static_cast<std::int64_t>(info.EnumNames.size()))
                WriteIdent(info.EnumNames[static_cast<std::size_t>(ordinal)]);
            else
                WriteInteger(ordinal);
            break;
        }
        default:
            WriteName(info.Name);
            WriteInteger(std::get<std::int64_t>(value));
            break;
        }
    }
    // DefineProperties is not const, as the reader uses the same method to change the object; here
    // it calls back DefineProperty and DefineBinaryProperty.
    const_cast<TPersistent&>(object).DefineProperties(*this);
}

bool TWriter::WriteSubObject(std::string_view name, const TPersistent& object)
{
    // Written aside first: a sub-object with nothing to store is left out.
    TMemoryStream nested;
    // A second writer on the memory stream; it writes no signature, so its bytes can be copied
    // into stream_ as they are.
    TWriter writer(nested);
    std::size_t empty = 0;
    if (const auto* collection = dynamic_cast<const TCollection*>(&object)) {
        writer.WriteKind(TFormValueKind::fvCollection);
        for (int i = 0; i < collection->Count(); ++i) {
            writer.WriteKind(TFormValueKind::fvObject);
            writer.WriteObject(collection->Items(i));
        }
        writer.WriteKind(TFormValueKind::fvEnd);
        // An empty collection is its tag and one end tag. An item with nothing to store still
        // takes 3 bytes, so a collection of one such item has 5 bytes and is written, which keeps
        // the item count.
        empty = 2;
    } else {
        writer.WriteKind(TFormValueKind::fvObject);
        writer.WriteObject(object);
        // The object tag and the end tags of the two empty blocks.
        empty = 3;
    }
    // The name has not been written yet, so leaving the sub-object out leaves no trace in stream_.
    if (nested.Size() == static_cast<std::int64_t>(empty))
        return false;
    WriteName(name);
    stream_.WriteBuffer(nested.Memory(), static_cast<std::size_t>(nested.Size()));
    return true;
}

void TWriter::DefineProperty(const std::string& name, ReadProc /*reader*/, WriteProc writer, bool hasData)
{
    if (!hasData || !writer)
        return;
    // The callback must write one complete value: after it the reader expects the next name or the
    // end of the block.
    WriteName(name);
    writer(*this);
}

void TWriter::DefineBinaryProperty(const std::string& name, StreamProc /*reader*/, StreamProc writer,
                                   bool hasData)
{
    if (!hasData || !writer)
        return;
    // Collected first because the length goes before the bytes.
    TMemoryStream data;
    writer(data);
    WriteName(name);
    WriteBinary(data.Memory(), static_cast<std::size_t>(data.Size()));
}

void TWriter::WriteKind(TFormValueKind kind)
{
    const auto tag = static_cast<std::uint8_t>(kind);
    stream_.WriteBuffer(&tag, 1);
}

// The length has to fit one byte, and a marker character counts towards the 255. An empty name is
// a single zero byte, the same as the end tag, so it cannot serve as a property name.
void TWriter::WriteName(std::string_view name)
{
    if (name.size() > 255)
        throw EWriteError(RtlText::WriteError);
    const auto length = static_cast<std::uint8_t>(name.size());
    stream_.WriteBuffer(&length, 1);
    stream_.WriteBuffer(name);
}

namespace {

// Puts the lowest byte first, whatever the machine's byte order: hex 1234 goes out as 34 12.
template <class T>
void WriteLittleEndian(TStream& stream, T value)
{
    std::uint8_t bytes[sizeof(T)];
    auto bits = static_cast<std::uint64_t>(value);
    for (std::uint8_t& byte : bytes) {
        byte = static_cast<std::uint8_t>(bits);
        bits >>= 8;
    }
    stream.WriteBuffer(bytes, sizeof bytes);
}

} // namespace

// Picks the smallest tag that holds the value: 100 takes fvInt8, 200 is above 127 and takes
// fvInt16. A negative value keeps its bit pattern in the unsigned cast, so -2 is stored as the
// byte 254 and ReadInteger turns it back.
void TWriter::WriteInteger(std::int64_t value)
{
    if (value >= INT8_MIN && value <= INT8_MAX) {
        WriteKind(TFormValueKind::fvInt8);
        WriteLittleEndian(stream_, static_cast<std::uint8_t>(value));
    } else if (value >= INT16_MIN && value <= INT16_MAX) {
        WriteKind(TFormValueKind::fvInt16);
        WriteLittleEndian(stream_, static_cast<std::uint16_t>(value));
    } else if (value >= INT32_MIN && value <= INT32_MAX) {
        WriteKind(TFormValueKind::fvInt32);
        WriteLittleEndian(stream_, static_cast<std::uint32_t>(value));
    } else {
        WriteKind(TFormValueKind::fvInt64);
        WriteLittleEndian(stream_, static_cast<std::uint64_t>(value));
    }
}

void TWriter::WriteBoolean(bool value)
{
    WriteKind(value ? TFormValueKind::fvTrue : TFormValueKind::fvFalse);
}

void TWriter::WriteFloat(double value)
{
    std::uint64_t bits = 0;
    // The bits are copied, not converted, so the value comes back exactly.
    std::memcpy(&bits, &value, sizeof bits);
    WriteKind(TFormValueKind::fvDouble);
    WriteLittleEndian(stream_, bits);
}

void TWriter::WriteString(std::string_view value)
{
    // Checked before the tag goes out, so a refused string leaves nothing behind. "abc" is stored
    // as tag 7, the length bytes 3 0 0 0, then the three characters.
    if (value.size() > UINT32_MAX)
        throw EWriteError(RtlText::WriteError);
    WriteKind(TFormValueKind::fvString);
    WriteLittleEndian(stream_, static_cast<std::uint32_t>(value.size()));
    stream_.WriteBuffer(value);
}

// Uses the name form, so an ident is limited to 255 characters, unlike a string.
void TWriter::WriteIdent(std::string_view value)
{
    WriteKind(TFormValueKind::fvIdent);
    WriteName(value);
}

// Must be paired with WriteListEnd; the values between them carry their own tags, which is how the
// reader tells them from the end.
void TWriter::WriteListBegin()
{
    WriteKind(TFormValueKind::fvList);
}

void TWriter::WriteListEnd()
{
    WriteKind(TFormValueKind::fvEnd);
}

void TWriter::WriteBinary(const void* data, std::size_t size)
{
    if (size > UINT32_MAX)
        throw EWriteError(RtlText::WriteError);
    WriteKind(TFormValueKind::fvBinary);
    WriteLittleEndian(stream_, static_cast<std::uint32_t>(size));
    stream_.WriteBuffer(data, size);
}
