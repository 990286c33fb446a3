// The options stream in a file.
#include "QzcoreOptions.h"

#include "AnsiText.h"
#include "Exceptions.h"
#include "Format.h"
#include "WholeFile.h"
#include "WinHandles.h"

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
    WholeFileFault fault;
    const std::optional<std::vector<std::uint8_t>> bytes =
        ReadWholeFileBytes(fileName, kMaxOptionsFile, &fault);
    if (!bytes) {
        if (fault == WholeFileFault::CannotOpen)
            throw EFOpenError(Format(RtlText::FOpenError, {fileName}));
        throw EReadError(RtlText::ReadError);
    }
    LoadFromStream(bytes->data(), bytes->size(), version);
}

} // namespace crashreport
