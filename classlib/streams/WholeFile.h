#pragma once

// A file's whole content, read in binary mode.

#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <vector>

// Why a read gave nothing.
enum class WholeFileFault { None, CannotOpen, TooLarge, Unreadable };

inline constexpr std::uint64_t kAnyFileSize = std::numeric_limits<std::uint64_t>::max();

// Nothing when the file cannot be opened or read, or holds more than `limit` bytes; `fault`,
// when given, says which. A narrow path is opened as the C library opens it (on Windows in the
// ANSI code page), a filesystem path as it is (on Windows wide).
std::optional<std::string> ReadWholeFile(const std::string& path, std::uint64_t limit = kAnyFileSize,
                                         WholeFileFault* fault = nullptr);
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path,
                                         std::uint64_t limit = kAnyFileSize, WholeFileFault* fault = nullptr);
std::optional<std::vector<std::uint8_t>> ReadWholeFileBytes(const std::string& path,
                                                            std::uint64_t limit = kAnyFileSize,
                                                            WholeFileFault* fault = nullptr);
std::optional<std::vector<std::uint8_t>> ReadWholeFileBytes(const std::filesystem::path& path,
                                                            std::uint64_t limit = kAnyFileSize,
                                                            WholeFileFault* fault = nullptr);
