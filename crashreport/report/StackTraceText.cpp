#include "report/StackTraceText.h"

#include <cstdio>
#include <cstring>

namespace crashreport {

namespace {

constexpr std::size_t kLineLimit = 255;
constexpr std::size_t kClassPartLimit = 65;

bool Chosen(TQuenzelDebugDetail detail, bool a, bool b)
{
    return detail == ddSourceCode || (b && detail >= ddUnitAndProcedure) || (a && detail >= ddProcedure) ||
           (a && b);
}

std::string FileNamePart(const std::string& path)
{
    const std::size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

std::string StackTraceLine(std::uint64_t value, const TQuenzelDebugInfo& info, bool procedureLine)
{
    char address[24];
    std::snprintf(address, sizeof address, " %08llX ", static_cast<unsigned long long>(value));
    std::string text = address;
    if (!info.moduleName.empty())
        text += "[" + FileNamePart(info.moduleName) + "] ";
    if (!info.unitName.empty())
        text += info.unitName + " ";
    if (!info.procedureName.empty()) {
        std::string classPart = info.className.empty() ? std::string() : info.className + ".";
        text += "- " + classPart.substr(0, kClassPartLimit) + info.procedureName + " ";
    }
    if (info.line != 0) {
        text += "(Line: " + std::to_string(info.line);
        if (procedureLine)
            text += "[" + std::to_string(info.procedureLine) + "]";
        text += ")";
    }
    return text.substr(0, kLineLimit);
}

std::size_t WriteStackTrace(const std::vector<std::uint64_t>& entries, char* buffer, bool choiceA,
                            bool choiceB, bool procedureLine, const TQzStackTraceSource& source)
{
    std::size_t length = 0, written = 0, next = 0;
    bool a = choiceA, b = choiceB;
    while (true) {
        const std::size_t budget = entries.size() - written;
        std::size_t lines = 0;
        for (std::size_t i = next; i < entries.size() && lines < budget; ++i) {
            const std::uint64_t value = entries[i];
            if (!source.readable(value))
                break;
            const TQuenzelDebugInfo info = source.lookup(value);
            if (!Chosen(info.detail, a, b))
                continue;
            const std::string text = "\r\n" + StackTraceLine(value, info, procedureLine);
            std::memcpy(buffer + length, text.data(), text.size());
            length += text.size();
            buffer[length] = '\0';
            ++lines;
            next = i + 1;
        }
        written += lines;
        if (written >= entries.size() || (a && b))
            break;
        if (!b)
            b = true;
        else
            a = true;
    }
    return length;
}

} // namespace crashreport
