#include "streams/FileStream.h"

#include "text/AnsiText.h"
#include "support/Exceptions.h"
#include "text/Format.h"

#include <algorithm>

namespace {

// ReadFile and WriteFile move at most this much per call.
constexpr std::size_t kMaxStep = 0x40000000;

} // namespace

TFileStream::TFileStream(const std::string& path, FileMode mode) : path_(path)
{
    DWORD access = GENERIC_READ;
    DWORD share = 0;
    DWORD disposition = OPEN_EXISTING;
    switch (mode) {
    case FileMode::Create:
        access = GENERIC_READ | GENERIC_WRITE;
        disposition = CREATE_ALWAYS;
        break;
    case FileMode::OpenRead:
        share = FILE_SHARE_READ | FILE_SHARE_WRITE;
        break;
    case FileMode::OpenReadWrite:
        access = GENERIC_READ | GENERIC_WRITE;
        break;
    case FileMode::Append:
        access = GENERIC_WRITE;
        share = FILE_SHARE_READ;
        disposition = OPEN_ALWAYS;
        break;
    }
    file_.Reset(CreateFileW(ToWide(path).c_str(), access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL,
                            nullptr));
    if (!file_) {
        if (mode == FileMode::Create)
            throw EFCreateError(Format(RtlText::FCreateError, {path}));
        throw EFOpenError(Format(RtlText::FOpenError, {path}));
    }
    if (mode == FileMode::Append)
        Seek(0, TSeekOrigin::soEnd);
}

std::size_t TFileStream::Read(void* buffer, std::size_t count)
{
    std::size_t total = 0;
    while (total < count) {
        const auto step = static_cast<DWORD>(std::min(count - total, kMaxStep));
        DWORD done = 0;
        if (!ReadFile(file_.Get(), static_cast<char*>(buffer) + total, step, &done, nullptr) || done == 0)
            break;
        total += done;
        if (done < step)
            break;
    }
    return total;
}

std::size_t TFileStream::Write(const void* buffer, std::size_t count)
{
    std::size_t total = 0;
    while (total < count) {
        const auto step = static_cast<DWORD>(std::min(count - total, kMaxStep));
        DWORD done = 0;
        if (!WriteFile(file_.Get(), static_cast<const char*>(buffer) + total, step, &done, nullptr) ||
            done == 0)
            break;
        total += done;
    }
    return total;
}

std::int64_t TFileStream::Seek(std::int64_t offset, TSeekOrigin origin)
{
    LARGE_INTEGER to{};
    to.QuadPart = offset;
    LARGE_INTEGER position{};
    const DWORD method = origin == TSeekOrigin::soBeginning ? FILE_BEGIN
                         : origin == TSeekOrigin::soCurrent ? FILE_CURRENT
                                                            : FILE_END;
    if (!SetFilePointerEx(file_.Get(), to, &position, method)) {
        // Before the start: the position stays; answer it.
        SetFilePointerEx(file_.Get(), LARGE_INTEGER{}, &position, FILE_CURRENT);
    }
    return position.QuadPart;
}

std::int64_t TFileStream::Size() const
{
    LARGE_INTEGER size{};
    GetFileSizeEx(file_.Get(), &size);
    return size.QuadPart;
}

void TFileStream::SetSize(std::int64_t size)
{
    const std::int64_t position = Position();
    Seek(size, TSeekOrigin::soBeginning);
    const bool done = SetEndOfFile(file_.Get()) != 0;
    Seek(std::min(position, size), TSeekOrigin::soBeginning);
    if (!done)
        throw EWriteError(RtlText::WriteError);
}

bool TruncateFile(const std::string& path)
{
    try {
        TFileStream file(path, FileMode::Create);
        return true;
    } catch (const EStreamError&) {
        return false;
    }
}

bool AppendToFile(const std::string& path, const std::string& text)
{
    try {
        TFileStream file(path, FileMode::Append);
        file.WriteBuffer(text);
        return true;
    } catch (const EStreamError&) {
        return false;
    }
}
