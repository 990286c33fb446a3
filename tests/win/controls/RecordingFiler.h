#pragma once

// A filer that records what an object defines beyond its published
// properties: each name with "+" when it has data to write, "-" when not.

#include "persistence/Filer.h"

#include <string>
#include <vector>

class RecordingFiler : public TFiler {
public:
    void DefineProperty(const std::string& name, ReadProc, WriteProc, bool hasData) override
    {
        names.push_back(name + (hasData ? "+" : "-"));
    }
    void DefineBinaryProperty(const std::string& name, StreamProc, StreamProc, bool hasData) override
    {
        names.push_back(name + (hasData ? "+" : "-"));
    }
    std::vector<std::string> names;
};
