#include "FileStream.h"

#include "AnsiText.h"

#include <stdexcept>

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
    if (!file_)
        throw std::runtime_error("Cannot open file \"" + path + "\"");
    if (mode == FileMode::Append)
        SetFilePointerEx(file_.Get(), LARGE_INTEGER{}, nullptr, FILE_END);
}

std::size_t TFileStream::Read(void* buffer, std::size_t count)
{
    DWORD done = 0;
    if (!ReadFile(file_.Get(), buffer, static_cast<DWORD>(count), &done, nullptr))
        throw std::runtime_error("Cannot read file \"" + path_ + "\"");
    return done;
}

void TFileStream::Write(const void* buffer, std::size_t count)
{
    DWORD done = 0;
    if (!WriteFile(file_.Get(), buffer, static_cast<DWORD>(count), &done, nullptr) || done != count)
        throw std::runtime_error("Cannot write file \"" + path_ + "\"");
}

std::int64_t TFileStream::Size() const
{
    LARGE_INTEGER size{};
    GetFileSizeEx(file_.Get(), &size);
    return size.QuadPart;
}

std::int64_t TFileStream::Position() const
{
    LARGE_INTEGER position{};
    SetFilePointerEx(file_.Get(), LARGE_INTEGER{}, &position, FILE_CURRENT);
    return position.QuadPart;
}

void TFileStream::Seek(std::int64_t position)
{
    LARGE_INTEGER to{};
    to.QuadPart = position;
    SetFilePointerEx(file_.Get(), to, nullptr, FILE_BEGIN);
}

bool TruncateFile(const std::string& path)
{
    try {
        TFileStream file(path, FileMode::Create);
        return true;
    } catch (const std::runtime_error&) {
        return false;
    }
}

bool AppendToFile(const std::string& path, const std::string& text)
{
    try {
        TFileStream file(path, FileMode::Append);
        file.Write(text);
        return true;
    } catch (const std::runtime_error&) {
        return false;
    }
}
