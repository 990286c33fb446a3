// The report's own variables ("_BugReport" and the others that texts name as %NAME%). They live
// in this table only and never in the process environment, where child processes would inherit
// them; the reporter's expansion reads the table first and the environment after it.
#pragma once

#include "base/Qzcore.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace crashreport {

class TQzReportVariables {
public:
    // Names compare ignoring ASCII case, as the environment's do; an empty value removes the variable.
    void Set(const std::string& name, const std::string& value);
    std::optional<std::string> Find(const std::string& name) const;
    void Clear() { variables_.clear(); }

    // The table first, then `environment`. The lookup refers to this table, which must outlive it.
    EnvLookup Lookup(EnvLookup environment) const;
    // %NAME% expanded through Lookup(environment).
    std::string Expand(std::string_view text, const EnvLookup& environment) const;

private:
    std::vector<std::pair<std::string, std::string>> variables_;
};

} // namespace crashreport
