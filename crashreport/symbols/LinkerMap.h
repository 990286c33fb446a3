// A linker map beside a module (GNU ld's -Map output) as the secondary source of names for a
// module without its own data: the units (input sections of code with the object they came
// from) and the procedures (the symbols the map lists in them, or the name of a function's own
// section), by offset from the module's base.
#pragma once

#include "symbols/AddressLookup.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace crashreport {

class TQzMapReader : public IQzDebugSource {
public:
    // Reads the map text; false with Error() for a text that is not a map or is malformed (the
    // reader then knows nothing).
    bool Parse(std::string_view text);
    // The same from a file; false without the file, or when it is larger than maxSize.
    bool LoadFile(const std::string& fileName, std::size_t maxSize = kMaxMapSize);
    const std::string& Error() const { return error_; }

    // The unit holding the offset and the procedure before it in that unit; only a procedure
    // name makes an answer. Unit and source name are the source file's name; no line.
    bool Locate(std::uint64_t offset, TQzSourceLocation& location) const override;

    struct TUnit {
        std::uint64_t start = 0, size = 0; // offsets from the image base
        std::string name;
    };
    struct TProcedure {
        std::uint64_t start = 0;
        std::string name; // "Class.Method" or "Function"
    };
    const std::vector<TUnit>& Units() const { return units_; }
    const std::vector<TProcedure>& Procedures() const { return procedures_; }

    static constexpr std::size_t kMaxMapSize = 64u << 20;

private:
    bool Fail(std::size_t lineNumber, const std::string& what);

    std::vector<TUnit> units_;           // sorted by start
    std::vector<TProcedure> procedures_; // sorted by start
    std::string error_;
};

// "Foo.cpp" of an object as the map names it: "dir/Foo.cpp.obj", "lib.a(Foo.cpp.obj)".
std::string MapUnitName(std::string_view object);

// The map of a module: its file name with the extension ".map".
std::string MapFileOf(const std::string& moduleFileName);

} // namespace crashreport
