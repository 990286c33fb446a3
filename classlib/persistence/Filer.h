#pragma once

// Form-property streaming: a control names the properties it stores beyond
// its published ones, each with a reader, a writer and whether it has data
// to write. The reader and the writer of form streams build on this filer.

#include <functional>
#include <string>

class TReader;
class TWriter;
class TStream;

class TFiler {
public:
    using ReadProc = std::function<void(TReader&)>;
    using WriteProc = std::function<void(TWriter&)>;
    using StreamProc = std::function<void(TStream&)>;

    TFiler() = default;
    TFiler(const TFiler&) = delete;
    TFiler& operator=(const TFiler&) = delete;
    virtual ~TFiler() = default;

    // A property in the stream's own value forms; `hasData` false: nothing is written.
    virtual void DefineProperty(const std::string& name, ReadProc reader, WriteProc writer, bool hasData) = 0;
    // A property stored as a block of bytes.
    virtual void DefineBinaryProperty(const std::string& name, StreamProc reader, StreamProc writer,
                                      bool hasData) = 0;
};
