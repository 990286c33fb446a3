#pragma once

// TReader: reads what TWriter wrote back into existing objects: published
// properties by name (sub-objects and collections nested; a collection is
// cleared and refilled), defined properties through the object's
// DefineProperties, owned components by name (a component the owner does
// not hold is created by its class through the reader's class registry and
// placed on its stored parent). A malformed stream (short,
// unknown tag, wrong value kind, unknown property or component, sizes beyond
// the stream) raises EReadError; nothing is read beyond the stream. Unnamed
// children a component streams are created through CreateStreamedChild;
// references to components are set by name once the root is read (an
// unknown name raises EReadError).

#include "persistence/Filer.h"
#include "persistence/FormValueKind.h"
#include "persistence/PropertyTable.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class TClassRegistry;
class TComponent;
class TPersistent;

class TReader : public TFiler {
public:
    // `classes`: the classes of the components the reader may create (not
    // owned; null: it creates none and reads into existing ones only).
    explicit TReader(TStream& stream, const TClassRegistry* classes = nullptr)
        : stream_(stream), classes_(classes)
    {
    }

    // Checks the signature and reads the root object; a component root is
    // read inside its loading bracket (Loaded follows for the whole tree).
    void ReadRoot(TPersistent& root);
    // One object: its properties and its owned components.
    void ReadObject(TPersistent& object);

    // The tag of the next value, not consumed.
    TFormValueKind NextValue();
    // True (and the end tag consumed) at the end of a list.
    bool EndOfList();

    // Values, for the readers of defined properties; EReadError for another kind.
    std::int64_t ReadInteger();
    bool ReadBoolean();
    double ReadFloat();
    std::string ReadString();
    std::string ReadIdent();
    void ReadListBegin();
    void ReadListEnd();
    // The bytes of a binary value.
    std::string ReadBinary();

    void DefineProperty(const std::string& name, ReadProc reader, WriteProc writer, bool hasData) override;
    void DefineBinaryProperty(const std::string& name, StreamProc reader, StreamProc writer,
                              bool hasData) override;

private:
    TFormValueKind ReadKind();
    void ExpectKind(TFormValueKind kind);
    std::string ReadName();
    // `count` bytes, refused before any allocation when the stream holds fewer.
    std::string ReadBytes(std::uint64_t count);
    void ReadProperty(TPersistent& object, const std::string& name);
    // The owned component of that name, or a new one of the class on the named parent.
    TComponent& FindOrCreate(TComponent& owner, const std::string& className, const std::string& name,
                             const std::string& parentName);
    void ReadSubObject(TPersistent& object);
    [[noreturn]] static void Malformed();

    // A component reference read before its component: resolved by name
    // within the root once the whole root is read.
    struct Fixup {
        TPersistent* object;
        std::function<void(TObject& object, const TPropValue& value)> set;
        std::string name;
    };
    void ResolveFixups(TPersistent& root);

    // Deeper nesting of objects is refused as malformed.
    static constexpr int kMaxDepth = 64;

    TStream& stream_;
    const TClassRegistry* classes_;
    int depth_ = 0;
    std::vector<Fixup> fixups_;
    // The defined property being looked for, and whether its reader ran.
    const std::string* pendingName_ = nullptr;
    bool pendingDone_ = false;
};
