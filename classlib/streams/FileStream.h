#pragma once

// File streams over the system's file handles, with the sharing the
// program needs (a growing download is read while it is written).

#include "streams/Stream.h"
#include "support/WinHandles.h"

#include <cstdint>
#include <string>

enum class FileMode {
    Create,        // create or truncate, exclusive
    OpenRead,      // read, others may read and write
    OpenReadWrite, // read and write, exclusive
    Append,        // write at the end, created when missing; others may read
};

class TFileStream : public TStream {
    CLASSLIB_CLASS(TFileStream, TStream)
public:
    // EFCreateError (Create) or EFOpenError when the file cannot be opened.
    TFileStream(const std::string& path, FileMode mode);

    std::size_t Read(void* buffer, std::size_t count) override;
    std::size_t Write(const void* buffer, std::size_t count) override;
    std::int64_t Seek(std::int64_t offset, TSeekOrigin origin = TSeekOrigin::soBeginning) override;
    std::int64_t Size() const override;
    void SetSize(std::int64_t size) override;

    const std::string& FileName() const { return path_; }

private:
    std::string path_;
    FileHandle file_;
};

// Creates the file empty, or empties it. False when that fails.
bool TruncateFile(const std::string& path);
// Opens the file for appending, writes the text and closes it again. False
// when the file cannot be opened or written.
bool AppendToFile(const std::string& path, const std::string& text);
