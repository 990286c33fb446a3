/*
 * Rebuilds an object tree from a form stream, reading forward and stepping back one byte where a
 * tag must be seen before it is consumed. ReadRoot checks the signature and calls ReadObject,
 * which takes a property block and then a component block, and is called again for nested objects.
 * Published properties go through the setters of the property table; other names are offered to
 * the object's DefineProperties, which calls back into this reader while pendingName_ holds the
 * name looked for. References by name wait in fixups_ until the root is read, so they may point
 * forward in the stream.
 */
#include "persistence/FormReader.h"

#include "support/AsciiCase.h"
#include "persistence/ClassRegistry.h"
#include "persistence/Collection.h"
#include "persistence/Component.h"
#include "support/Exceptions.h"
#include "text/Format.h"
#include "persistence/PropertyTable.h"
#include "streams/Stream.h"

#include <cstring>

namespace {

constexpr char kUnknownComponent[] = "Component %s does not exist";
constexpr char kOtherClass[] = "Component %s is a %s, the stream stores a %s";

// Null means that the name is not published, which sends ReadProperty on to the defined
// properties.
const TPropInfo* FindPublished(const TPropertyTable& table, std::string_view name)
{
    // From the most derived class up, as a class may publish a name again.
    const auto& properties = table.Properties();
    for (auto info = properties.rbegin(); info != properties.rend(); ++info)
        if (EqualsIgnoringAsciiCase(info->Name, name))
            return &*info;
    return nullptr;
}

} // namespace

// Does not return, so a value reader such as ReadInteger can end a branch here without a result.
void TReader::Malformed()
{
    throw EReadError(RtlText::ReadError);
}

void TReader::ReadRoot(TPersistent& root)
{
    char signature[sizeof kFormSignature];
    stream_.ReadBuffer(signature, sizeof signature);
    if (std::memcmp(signature, kFormSignature, sizeof signature) != 0)
        Malformed();
    // An earlier read that threw may have left entries whose objects no longer exist.
    fixups_.clear();
    // Fixups are resolved inside the loading bracket, so Loaded runs with the references already
    // set.
    if (auto* component = dynamic_cast<TComponent*>(&root))
        component->Load([&] {
            ReadObject(root);
            ResolveFixups(root);
        });
    else {
        ReadObject(root);
        ResolveFixups(root);
    }
}

// A target is the root itself or a component that the root's FindComponent knows. A root that is
// no component has no names to offer, so a single fixup is then enough to raise.
void TReader::ResolveFixups(TPersistent& root)
{
    auto* owner = dynamic_cast<TComponent*>(&root);
    for (const Fixup& fixup : fixups_) {
        TComponent* target = nullptr;
        if (owner != nullptr)
            target = owner->Name() == fixup.name ? owner : owner->FindComponent(fixup.name);
        if (target == nullptr)
            throw EReadError(Format(kUnknownComponent, {fixup.name}));
        // The cast gives the value the same TPersistent* type that the getters of class properties
        // return.
        fixup.set(*fixup.object, static_cast<TPersistent*>(target));
    }
    fixups_.clear();
}

void TReader::ReadObject(TPersistent& object)
{
    // Components nest by ownership; a stream cannot nest them without end.
    if (depth_ >= kMaxDepth)
        Malformed();
    // The root enters at depth 0, so 64 objects can be nested and a 65th is refused. The count
    // goes up only after that check, and Leave takes it down again on return and on an exception.
    ++depth_;
    struct Leave {
        int& depth;
        ~Leave() { --depth; }
    } leave{depth_};

    // The end tag is a zero byte, which ReadName takes for a name of length 0; that is how both
    // loops stop.
    for (;;) {
        std::string name = ReadName();
        if (name.empty())
            break;
        ReadProperty(object, name);
    }
    auto* component = dynamic_cast<TComponent*>(&object);
    bool first = true;
    for (;;) {
        std::string name = ReadName();
        if (name.empty())
            break;
        // For "@TItem" the class name passed on is "TItem". `first` is true for one unnamed child
        // per component block.
        if (name.front() == kChildMarker && component) {
            TComponent* child =
                component->CreateStreamedChild(std::string_view(name).substr(1), classes_, first);
            first = false;
            if (!child)
                throw EReadError(Format(RtlText::ClassNotFound, {name.substr(1)}));
            ReadObject(*child);
            continue;
        }
        if (name.front() == kClassMarker && component) {
            // Three names in a row, in the order WriteObject puts them: "#TButton", "OkButton",
            // "@" is a TButton called OkButton whose parent is the component being read. All three
            // must be consumed to reach the object that follows.
            const std::string className = name.substr(1);
            const std::string childName = ReadName();
            const std::string parentName = ReadName();
            ReadObject(FindOrCreate(*component, className, childName, parentName));
            continue;
        }
        TComponent* child = component ? component->FindComponent(name) : nullptr;
        if (!child)
            throw EReadError(Format(kUnknownComponent, {name}));
        ReadObject(*child);
    }
}

TComponent& TReader::FindOrCreate(TComponent& owner, const std::string& className, const std::string& name,
                                  const std::string& parentName)
{
    if (name.empty())
        Malformed();
    // A component that is already there keeps its parent: parentName is not looked at. A
    // descendant of the stored class passes the test as well.
    if (TComponent* existing = owner.FindComponent(name)) {
        // Read into only what is a component of the stored class.
        if (!existing->InheritsFrom(className))
            throw EReadError(Format(kOtherClass, {name, std::string(existing->ClassName()), className}));
        return *existing;
    }
    if (!classes_ || !classes_->Find(className))
        throw EClassNotFound(Format(RtlText::ClassNotFound, {className}));
    // The parent is looked up at once, not through a fixup, so it must exist before its child is
    // created. An empty name means no parent.
    TComponent* parent = nullptr;
    if (parentName == kOwnerParent)
        parent = &owner;
    else if (!parentName.empty()) {
        parent = owner.FindComponent(parentName);
        if (!parent && owner.Name() == parentName)
            parent = &owner;
        if (!parent)
            throw EReadError(Format(kUnknownComponent, {parentName}));
    }
    return classes_->Create(className, owner, parent, name);
}

void TReader::ReadProperty(TPersistent& object, const std::string& name)
{
    // Held in a local because info points into it for the rest of the method.
    const TPropertyTable table = GetPropList(object.ClassType());
    const TPropInfo* info = FindPublished(table, name);
    if (!info) {
        // DefineProperties offers its properties one by one, and the one with the pending name
        // reads the value. pendingName_ is reset on both ways out, as it points at the caller's
        // string. If none took the value, the start of the next name is unknown, so reading cannot
        // go on.
        pendingName_ = &name;
        pendingDone_ = false;
        try {
            object.DefineProperties(*this);
        } catch (...) {
            pendingName_ = nullptr;
            throw;
        }
        pendingName_ = nullptr;
        if (!pendingDone_)
            throw EReadError(Format(RtlText::UnknownProperty, {name}));
        return;
    }
    // An ident in place of an object names a component that may not have been read yet. The fixup
    // keeps the object's address, so the object must live until ResolveFixups.
    if (info->Kind == TTypeKind::tkClass && info->Set && NextValue() == TFormValueKind::fvIdent) {
        // A reference: set when the whole root is read.
        fixups_.push_back(Fixup{&object, info->Set, ReadIdent()});
        return;
    }
    if (info->Kind == TTypeKind::tkClass) {
        // The sub-object is filled in place: it must already exist, and no setter is needed. That
        // is why the read-only test comes after this branch.
        auto* sub = std::get<TPersistent*>(info->Get(object));
        if (!sub || sub->Is<TComponent>())
            Malformed();
        ReadSubObject(*sub);
        return;
    }
    if (!info->Set)
        throw EReadError(RtlText::ReadOnlyProperty);
    switch (info->Kind) {
    case TTypeKind::tkString:
        info->Set(object, ReadString());
        break;
    case TTypeKind::tkFloat:
        info->Set(object, ReadFloat());
        break;
    case TTypeKind::tkEnumeration: {
        // WriteProperties stores an enumeration in one of three forms. With the names Left, Top,
        // Right the ident "top" gives 1; the boolean tags give 0 or 1; an integer is the ordinal
        // itself. An ident that matches no name leaves -1 and raises.
        std::int64_t ordinal = 0;
        switch (NextValue()) {
        case TFormValueKind::fvIdent: {
            const std::string ident = ReadIdent();
            ordinal = -1;
            for (std::size_t i = 0; i < info->EnumNames.size(); ++i)
                if (EqualsIgnoringAsciiCase(info->EnumNames[i], ident))
                    ordinal = static_cast<std::int64_t>(i);
            if (ordinal < 0)
                throw EReadError(RtlText::InvalidPropertyValue);
            break;
        }
        case TFormValueKind::fvFalse:
        case TFormValueKind::fvTrue:
            ordinal = ReadBoolean() ? 1 : 0;
            break;
        default:
            ordinal = ReadInteger();
            break;
        }
        info->Set(object, ordinal);
        break;
    }
    default:
        info->Set(object, ReadInteger());
        break;
    }
}

// The stored tag must agree with the object: fvCollection for a collection, fvObject for anything
// else.
void TReader::ReadSubObject(TPersistent& object)
{
    const TFormValueKind kind = ReadKind();
    auto* collection = dynamic_cast<TCollection*>(&object);
    if (kind == TFormValueKind::fvObject && !collection) {
        ReadObject(object);
        return;
    }
    if (kind != TFormValueKind::fvCollection || !collection)
        Malformed();
    // EndUpdate has to match BeginUpdate on the error path too. The old items go before the first
    // new one is added, so a failed read leaves the items added so far.
    collection->BeginUpdate();
    try {
        collection->Clear();
        while (!EndOfList()) {
            ExpectKind(TFormValueKind::fvObject);
            ReadObject(collection->Add());
        }
    } catch (...) {
        collection->EndUpdate();
        throw;
    }
    collection->EndUpdate();
}

void TReader::DefineProperty(const std::string& name, ReadProc reader, WriteProc /*writer*/, bool /*hasData*/)
{
    if (!pendingName_ || pendingDone_ || !reader || !EqualsIgnoringAsciiCase(name, *pendingName_))
        return;
    // Set before the reader runs, so a second declaration of the same name does not read from the
    // stream again.
    pendingDone_ = true;
    reader(*this);
}

void TReader::DefineBinaryProperty(const std::string& name, StreamProc reader, StreamProc /*writer*/,
                                   bool /*hasData*/)
{
    if (!pendingName_ || pendingDone_ || !reader || !EqualsIgnoringAsciiCase(name, *pendingName_))
        return;
    // Taking the whole block first also leaves stream_ just after the value when the reader uses
    // only part of it.
    pendingDone_ = true;
    // The reader sees the value's bytes alone: it cannot read past them.
    const std::string bytes = ReadBinary();
    TMemoryStream data;
    data.WriteBuffer(bytes);
    // Writing moved the position to the end; the reader has to start at the first byte.
    data.SetPosition(0);
    reader(data);
}

TFormValueKind TReader::ReadKind()
{
    std::uint8_t tag = 0;
    stream_.ReadBuffer(&tag, 1);
    // fvCollection is the highest tag, 13, so 14 and above are refused and the cast yields a
    // declared kind.
    if (tag > static_cast<std::uint8_t>(TFormValueKind::fvCollection))
        Malformed();
    return static_cast<TFormValueKind>(tag);
}

// Reads the byte and steps back over it, so the stream must support seeking.
TFormValueKind TReader::NextValue()
{
    const TFormValueKind kind = ReadKind();
    stream_.Seek(-1, TSeekOrigin::soCurrent);
    return kind;
}

// On false nothing is consumed. On true the end tag is gone, so a loop driven by this must not be
// followed by ReadListEnd.
bool TReader::EndOfList()
{
    if (NextValue() != TFormValueKind::fvEnd)
        return false;
    ReadKind();
    return true;
}

void TReader::ExpectKind(TFormValueKind kind)
{
    if (ReadKind() != kind)
        Malformed();
}

std::string TReader::ReadBytes(std::uint64_t count)
{
    // A negative remainder is tested before the cast, which would turn it into a huge count. With
    // 10 bytes left, a length of 4000000000 is refused here.
    const std::int64_t left = stream_.Size() - stream_.Position();
    if (left < 0 || count > static_cast<std::uint64_t>(left))
        Malformed();
    std::string bytes(static_cast<std::size_t>(count), '\0');
    stream_.ReadBuffer(bytes.data(), bytes.size());
    return bytes;
}

std::string TReader::ReadName()
{
    std::uint8_t length = 0;
    stream_.ReadBuffer(&length, 1);
    return ReadBytes(length);
}

namespace {

// The lowest byte is stored first, so the loop starts at the last one: hex 34 12 gives 12, then
// 1234, whatever the machine's byte order.
template <class T>
T ReadLittleEndian(TStream& stream)
{
    std::uint8_t bytes[sizeof(T)];
    stream.ReadBuffer(bytes, sizeof bytes);
    std::uint64_t bits = 0;
    for (std::size_t i = sizeof(T); i-- > 0;)
        bits = (bits << 8) | bytes[i];
    return static_cast<T>(bits);
}

} // namespace

std::int64_t TReader::ReadInteger()
{
    switch (ReadKind()) {
    case TFormValueKind::fvInt8:
        // The signed cast restores the sign before widening: the byte 254 becomes -2. The wider
        // cases do the same.
        return static_cast<std::int8_t>(ReadLittleEndian<std::uint8_t>(stream_));
    case TFormValueKind::fvInt16:
        return static_cast<std::int16_t>(ReadLittleEndian<std::uint16_t>(stream_));
    case TFormValueKind::fvInt32:
        return static_cast<std::int32_t>(ReadLittleEndian<std::uint32_t>(stream_));
    case TFormValueKind::fvInt64:
        return static_cast<std::int64_t>(ReadLittleEndian<std::uint64_t>(stream_));
    default:
        Malformed();
    }
}

bool TReader::ReadBoolean()
{
    switch (ReadKind()) {
    case TFormValueKind::fvFalse:
        return false;
    case TFormValueKind::fvTrue:
        return true;
    default:
        Malformed();
    }
}

double TReader::ReadFloat()
{
    // Integer tags are accepted too: fvInt8 with 5 reads as 5.0.
    if (NextValue() != TFormValueKind::fvDouble)
        return static_cast<double>(ReadInteger());
    ReadKind();
    const auto bits = ReadLittleEndian<std::uint64_t>(stream_);
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

std::string TReader::ReadString()
{
    ExpectKind(TFormValueKind::fvString);
    return ReadBytes(ReadLittleEndian<std::uint32_t>(stream_));
}

std::string TReader::ReadIdent()
{
    ExpectKind(TFormValueKind::fvIdent);
    return ReadName();
}

void TReader::ReadListBegin()
{
    ExpectKind(TFormValueKind::fvList);
}

void TReader::ReadListEnd()
{
    ExpectKind(TFormValueKind::fvEnd);
}

// Laid out like a string but under its own tag; ReadString refuses it.
std::string TReader::ReadBinary()
{
    ExpectKind(TFormValueKind::fvBinary);
    return ReadBytes(ReadLittleEndian<std::uint32_t>(stream_));
}
