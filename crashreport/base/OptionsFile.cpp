// The options stream in a file.
#include "base/ModuleOptions.h"

#include "text/AnsiText.h"
#include "support/Exceptions.h"
#include "text/Format.h"
#include "support/WinHandles.h"

#include <windows.h>

namespace crashreport {

namespace {

// No options stream comes near this; a larger file is not read into memory.
constexpr std::uint64_t kMaxOptionsFile = 16 * 1024 * 1024;

} // namespace

void TQuenzelModuleOptions::SaveToFile(const std::string& fileName) const
{
    const std::vector<std::uint8_t> stream = SaveToStream();
    FileHandle file(CreateFileW(ToWide(fileName).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file)
        throw EFCreateError(Format(RtlText::FCreateError, {fileName}));
    DWORD written = 0;
    if (!WriteFile(file.Get(), stream.data(), static_cast<DWORD>(stream.size()), &written, nullptr) ||
        written != stream.size())
        throw EWriteError(RtlText::WriteError);
}

void TQuenzelModuleOptions::LoadFromFile(const std::string& fileName, int version)
{
    FileHandle file(CreateFileW(ToWide(fileName).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file)
        throw EFOpenError(Format(RtlText::FOpenError, {fileName}));
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.Get(), &size) || static_cast<std::uint64_t>(size.QuadPart) > kMaxOptionsFile)
        throw EReadError(RtlText::ReadError);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size.QuadPart));
    DWORD read = 0;
    if (!bytes.empty() &&
        (!ReadFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) ||
         read != bytes.size()))
        throw EReadError(RtlText::ReadError);
    LoadFromStream(bytes.data(), bytes.size(), version);
}

} // namespace crashreport
