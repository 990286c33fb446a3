// INI values as the reporter reads and writes them: through a private-profile store, in the file
// a resolver names (the default INI folder, a usable working file), with numbers and flags as text.
#pragma once

#include "base/Qzcore.h"

#include <functional>
#include <string>

namespace crashreport {

// Completes the file name a call uses; false when no usable file can be had.
using QzIniFileResolver = std::function<bool(std::string& file)>;

class TQzIniAccess {
public:
    TQzIniAccess(IQzIniStore& store, QzIniFileResolver resolve) : store_(store), resolve_(std::move(resolve))
    {
    }

    // Without a usable file: the default.
    std::string ReadString(std::string file, const std::string& section, const std::string& key,
                           const std::string& defaultValue);
    // The default when the value is not a decimal number.
    int ReadInteger(const std::string& file, const std::string& section, const std::string& key,
                    int defaultValue);
    // True only for the number 1.
    bool ReadBool(const std::string& file, const std::string& section, const std::string& key,
                  bool defaultValue);

    // Without a usable file: nothing.
    void WriteString(std::string file, const std::string& section, const std::string& key,
                     const std::string& value);
    void WriteInteger(const std::string& file, const std::string& section, const std::string& key, int value);
    // Written as 0 or 1.
    void WriteBool(const std::string& file, const std::string& section, const std::string& key, bool value);

private:
    IQzIniStore& store_;
    QzIniFileResolver resolve_;
};

} // namespace crashreport
