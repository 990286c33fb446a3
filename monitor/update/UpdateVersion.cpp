// Version texts of the updater.
#include "update/UpdateVersion.h"

#include "streams/IniFile.h"

#include <string>

namespace {

int ToNumber(std::string_view text)
{
    int value = 0;
    return ParseIniInteger(text, value) ? value : 0;
}

} // namespace

tVersion TranslateVersion(std::string_view text)
{
    tVersion version;
    std::size_t next = 0;
    std::size_t dot;
    while ((dot = text.find('.')) != std::string_view::npos) {
        const std::string_view part = text.substr(0, dot);
        if (next < version.parts.size()) {
            if (part != "*")
                version.parts[next] = ToNumber(part);
            ++next;
        }
        text.remove_prefix(dot + 1);
    }
    if (!text.empty() && next < version.parts.size() && text.find('*') == std::string_view::npos)
        version.parts[next] = ToNumber(text);
    return version;
}

bool UpdateNeeded(const tVersion& current, const tVersion& candidate)
{
    return candidate.parts > current.parts;
}

bool VersionMatchesMask(const tVersion& version, const tVersion& mask)
{
    for (std::size_t i = 0; i < mask.parts.size(); ++i)
        if (mask.parts[i] != -1 && mask.parts[i] != version.parts[i])
            return false;
    return true;
}
