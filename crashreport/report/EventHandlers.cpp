#include "report/EventHandlers.h"

#include "support/AsciiCase.h"
#include "base/Qzcore.h"
#include "report/Qzlogitem.h"

#include <algorithm>

namespace crashreport {

namespace {

// The part before the first "=", or "" for a line without one.
std::string NameOf(const std::string& line)
{
    const std::size_t equals = line.find('=');
    return equals == std::string::npos ? std::string() : line.substr(0, equals);
}

} // namespace

void TQzEventRegistry::Add(const TQuenzelLogHandlers* handlers)
{
    objects_.push_back(handlers);
}

void TQzEventRegistry::Remove(const TQuenzelLogHandlers* handlers)
{
    const auto found = std::find(objects_.begin(), objects_.end(), handlers);
    if (found != objects_.end())
        objects_.erase(found);
}

std::string CustomDataSection(const std::vector<std::string>& lines, const std::string& header, int section)
{
    if (lines.empty())
        return {};
    TLogItem log(section - 1);
    log.AddHeader(header);
    for (const std::string& line : lines) {
        const std::string name = NameOf(line);
        std::string value;
        if (!name.empty()) {
            const auto first = std::find_if(lines.begin(), lines.end(), [&](const std::string& other) {
                return EqualsIgnoringAsciiCase(NameOf(other), name);
            });
            value = first->substr(name.size() + 1);
        }
        log.AddItem(Trim(name), Trim(value), true);
    }
    return log.GetString();
}

void InsertAfterGeneralPart(std::string& report, std::size_t generalPartLength, const std::string& section)
{
    if (section.empty())
        return;
    const std::size_t at = std::min(report.size(), generalPartLength + 2);
    report.insert(at, section + "\r\n");
}

} // namespace crashreport
