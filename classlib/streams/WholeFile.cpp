#include "streams/WholeFile.h"

#include <fstream>

namespace {

template <class Bytes, class Path>
std::optional<Bytes> ReadAs(const Path& path, std::uint64_t limit, WholeFileFault* fault)
{
    WholeFileFault ignored;
    WholeFileFault& why = fault ? *fault : ignored;
    why = WholeFileFault::None;
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        why = WholeFileFault::CannotOpen;
        return std::nullopt;
    }
    // A file already too large is refused unread.
    const std::streamoff size = in.tellg();
    if (size > 0 && static_cast<std::uint64_t>(size) > limit) {
        why = WholeFileFault::TooLarge;
        return std::nullopt;
    }
    in.seekg(0);
    // To the end, rather than to the size asked for first: the file may grow or shrink meanwhile.
    Bytes bytes;
    char buffer[65536];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        const auto count = static_cast<std::size_t>(in.gcount());
        if (bytes.size() + count > limit) {
            why = WholeFileFault::TooLarge;
            return std::nullopt;
        }
        bytes.insert(bytes.end(), buffer, buffer + count);
    }
    if (in.bad()) {
        why = WholeFileFault::Unreadable;
        return std::nullopt;
    }
    return bytes;
}

} // namespace

std::optional<std::string> ReadWholeFile(const std::string& path, std::uint64_t limit, WholeFileFault* fault)
{
    return ReadAs<std::string>(path, limit, fault);
}

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path, std::uint64_t limit,
                                         WholeFileFault* fault)
{
    return ReadAs<std::string>(path, limit, fault);
}

std::optional<std::vector<std::uint8_t>> ReadWholeFileBytes(const std::string& path, std::uint64_t limit,
                                                            WholeFileFault* fault)
{
    return ReadAs<std::vector<std::uint8_t>>(path, limit, fault);
}

std::optional<std::vector<std::uint8_t>> ReadWholeFileBytes(const std::filesystem::path& path,
                                                            std::uint64_t limit, WholeFileFault* fault)
{
    return ReadAs<std::vector<std::uint8_t>>(path, limit, fault);
}
