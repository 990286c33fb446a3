#pragma once

// File streams over the system's file handles, with the sharing the
// program needs (a growing download is read while it is written).

#include "WinHandles.h"

#include <cstdint>
#include <string>

enum class FileMode {
    Create,           // create or truncate, exclusive
    OpenRead,         // read, others may read and write
    OpenReadWrite,    // read and write, exclusive
    Append,           // write at the end, created when missing; others may read
};

class TFileStream {
public:
    // Throws std::runtime_error when the file cannot be opened.
    TFileStream(const std::string& path, FileMode mode);

    std::size_t Read(void* buffer, std::size_t count);
    void Write(const void* buffer, std::size_t count);
    void Write(const std::string& text) { Write(text.data(), text.size()); }
    std::int64_t Size() const;
    std::int64_t Position() const;
    void Seek(std::int64_t position);

private:
    std::string path_;
    FileHandle file_;
};

// Creates the file empty, or empties it. False when that fails.
bool TruncateFile(const std::string& path);
// Opens the file for appending, writes the text and closes it again. False
// when the file cannot be opened or written.
bool AppendToFile(const std::string& path, const std::string& text);
