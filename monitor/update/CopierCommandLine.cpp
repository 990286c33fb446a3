// The outside copier's command line.
#include "update/CopierCommandLine.h"

#include <stdexcept>

namespace {

const std::string& Checked(const std::string& path)
{
    for (char c : path)
        if (c == '"' || static_cast<unsigned char>(c) < 0x20)
            throw std::invalid_argument("Path not allowed on the copier's command line: \"" + path + "\"");
    return path;
}

} // namespace

std::string BuildCopierCommandLine(unsigned long processId, std::string_view programPath,
                                   const std::vector<std::string>& targets)
{
    // The program path and its restart switch share one pair of quotes.
    std::string line =
        "-id " + std::to_string(processId) + " -p \"" + Checked(std::string(programPath)) + " -u\"";
    for (const std::string& target : targets)
        line += " -f \"" + Checked(target) + "\"";
    return line;
}
