#include "system/ReportVariables.h"

#include "support/AsciiCase.h"

#include <algorithm>

namespace crashreport {

void TQzReportVariables::Set(const std::string& name, const std::string& value)
{
    auto it = std::find_if(variables_.begin(), variables_.end(),
                           [&](const auto& v) { return EqualsIgnoringAsciiCase(v.first, name); });
    if (value.empty()) {
        if (it != variables_.end())
            variables_.erase(it);
    } else if (it != variables_.end()) {
        it->second = value;
    } else {
        variables_.emplace_back(name, value);
    }
}

std::optional<std::string> TQzReportVariables::Find(const std::string& name) const
{
    for (const auto& [key, value] : variables_)
        if (EqualsIgnoringAsciiCase(key, name))
            return value;
    return std::nullopt;
}

EnvLookup TQzReportVariables::Lookup(EnvLookup environment) const
{
    return [this, environment = std::move(environment)](const std::string& name) {
        if (std::optional<std::string> own = Find(name))
            return *own;
        return environment ? environment(name) : std::string();
    };
}

std::string TQzReportVariables::Expand(std::string_view text, const EnvLookup& environment) const
{
    return ExpandEnvVars(text, Lookup(environment));
}

} // namespace crashreport
