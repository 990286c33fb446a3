#pragma once

// TWriter: writes an object's published properties (sub-objects and
// collections nested), the properties it defines through DefineProperties,
// and, for a component, its named owned components (each with its class
// and its parent, so that a reader can create it), in the form-stream
// layout of FormValueKind.h. Values equal to their default are left out:
// ordinals equal to their declared default, empty strings, properties whose
// stored test says no, sub-objects with nothing to write.

#include "persistence/Filer.h"
#include "persistence/FormValueKind.h"

#include <cstdint>
#include <string_view>

class TPersistent;

class TWriter : public TFiler {
public:
    explicit TWriter(TStream& stream) : stream_(stream) {}

    // The signature and the root object.
    void WriteRoot(const TPersistent& root);
    // One object: its properties and its owned components.
    void WriteObject(const TPersistent& object);

    // Values, for the writers of defined properties (one value each, a list counting as one).
    void WriteInteger(std::int64_t value);
    void WriteBoolean(bool value);
    void WriteFloat(double value);
    void WriteString(std::string_view value);
    // A name of at most 255 characters (EWriteError beyond).
    void WriteIdent(std::string_view value);
    void WriteListBegin();
    void WriteListEnd();
    void WriteBinary(const void* data, std::size_t size);

    void DefineProperty(const std::string& name, ReadProc reader, WriteProc writer, bool hasData) override;
    void DefineBinaryProperty(const std::string& name, StreamProc reader, StreamProc writer,
                              bool hasData) override;

private:
    void WriteKind(TFormValueKind kind);
    void WriteName(std::string_view name);
    void WriteProperties(const TPersistent& object);
    // False when the sub-object had nothing to write (nothing is written then).
    bool WriteSubObject(std::string_view name, const TPersistent& object);

    TStream& stream_;
};
