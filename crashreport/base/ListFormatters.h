// Text formatters of the module and process lists.
#pragma once

#include <cstdint>
#include <string>

namespace crashreport {

// Folder part without its trailing backslash (a drive root keeps it); a leading "\??\" is removed.
std::string PathText(const std::string& fileName);
// Kilobytes rounded to the nearest (halves to even) and " Kb"; 0 gives an empty text.
std::string SizeText(std::uint64_t bytes);
// Up to and including the second "." and "x": 5.1.2600.0 gives 5.1.x.
std::string ShortVersion(const std::string& version);
std::string PriorityText(std::uint32_t priorityClass);
// The count, or "??" for 0.
std::string ThreadCountText(std::uint32_t count);
// Priority class of a snapshot entry's base priority (0-31).
std::uint32_t PriorityClassFromBase(int basePriority);
// The four parts joined by "."; 0.0.0.0 gives an empty text.
std::string VersionText(std::uint16_t major, std::uint16_t minor, std::uint16_t release, std::uint16_t build);

} // namespace crashreport
