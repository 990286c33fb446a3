#pragma once

// Strings of a program's version resource, from its first translation.

#include <optional>
#include <string>

struct VersionStrings {
    std::string productName;
    std::string companyName;
    std::string legalCopyright;
    std::string fileVersion;
};

// The running program's own, or nothing when it has no version resource.
std::optional<VersionStrings> ReadOwnVersionStrings();
