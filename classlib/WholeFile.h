#pragma once

// A file's whole content, read in binary mode.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Nothing when the file cannot be opened.
std::optional<std::string> ReadWholeFile(const std::string& path);
std::optional<std::vector<std::uint8_t>> ReadWholeFileBytes(const std::string& path);
