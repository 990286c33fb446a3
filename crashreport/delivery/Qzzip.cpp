#include "delivery/Qzzip.h"

#include "support/AsciiCase.h"
#include "streams/WholeFile.h"

#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <new>
#include <random>

namespace crashreport {

namespace {

constexpr std::uint32_t kLocalSignature = 0x04034B50;
constexpr std::uint32_t kCentralSignature = 0x02014B50;
constexpr std::uint32_t kEndSignature = 0x06054B50;

void Put16(std::string& out, std::uint32_t value)
{
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>((value >> 8) & 0xFF));
}

void Put32(std::string& out, std::uint32_t value)
{
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

std::uint32_t Get16(const std::string& in, std::size_t at)
{
    return static_cast<std::uint8_t>(in[at]) | static_cast<std::uint8_t>(in[at + 1]) << 8;
}

std::uint32_t Get32(const std::string& in, std::size_t at)
{
    return Get16(in, at) | Get16(in, at + 2) << 16;
}

// The traditional zip encryption's three keys.
class TZipCipher {
public:
    explicit TZipCipher(const std::string& password)
    {
        for (char c : password)
            Update(static_cast<std::uint8_t>(c));
    }
    std::uint8_t Encrypt(std::uint8_t plain)
    {
        std::uint8_t cipher = plain ^ Stream();
        Update(plain);
        return cipher;
    }
    std::uint8_t Decrypt(std::uint8_t cipher)
    {
        std::uint8_t plain = cipher ^ Stream();
        Update(plain);
        return plain;
    }

private:
    static std::uint32_t Crc(std::uint32_t crc, std::uint8_t byte)
    {
        return static_cast<std::uint32_t>(get_crc_table()[(crc ^ byte) & 0xFF]) ^ (crc >> 8);
    }
    std::uint8_t Stream() const
    {
        std::uint32_t temp = (Keys[2] | 2) & 0xFFFF;
        return static_cast<std::uint8_t>((temp * (temp ^ 1)) >> 8);
    }
    void Update(std::uint8_t byte)
    {
        Keys[0] = Crc(Keys[0], byte);
        Keys[1] = (Keys[1] + (Keys[0] & 0xFF)) * 134775813 + 1;
        Keys[2] = Crc(Keys[2], static_cast<std::uint8_t>(Keys[1] >> 24));
    }
    std::uint32_t Keys[3] = {0x12345678, 0x23456789, 0x34567890};
};

// Raw deflate (no zlib header) at level 9, window bits -15, memory level 8.
bool Deflate(const std::string& in, std::string& out)
{
    z_stream zs{};
    if (deflateInit2(&zs, 9, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return false;
    out.resize(deflateBound(&zs, static_cast<uLong>(in.size())));
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    zs.avail_in = static_cast<uInt>(in.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = static_cast<uInt>(out.size());
    int rc = deflate(&zs, Z_FINISH);
    out.resize(zs.total_out);
    deflateEnd(&zs);
    return rc == Z_STREAM_END;
}

// A packed byte inflates to at most 1032 bytes; a declared size beyond that, or beyond what a
// 32-bit program can hold, is not one the packed data can give.
constexpr std::uint64_t kMaxInflation = 1032;
constexpr std::uint64_t kMaxEntrySize = 128 * 1024 * 1024;

// What all entries of one archive may hold together: entries may share their packed data, so
// each one's own bound is not enough.
constexpr std::uint64_t kMaxArchiveContent = kMaxEntrySize;

bool PossibleInflatedSize(std::uint64_t packedSize, std::uint64_t size)
{
    return size <= kMaxEntrySize && size <= packedSize * kMaxInflation + 64;
}

// The output grows with the inflated data, never beyond one byte past the declared size.
bool Inflate(const std::string& in, std::size_t size, std::string& out)
{
    z_stream zs{};
    if (inflateInit2(&zs, -15) != Z_OK)
        return false;
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    zs.avail_in = static_cast<uInt>(in.size());
    const std::size_t limit = size + 1; // room for one byte more shows a longer stream
    std::size_t done = 0;
    int rc = Z_OK;
    try {
        out.clear();
        while (rc == Z_OK && done < limit) {
            out.resize(std::min(limit, std::max<std::size_t>(2 * out.size(), 64 * 1024)));
            zs.next_out = reinterpret_cast<Bytef*>(out.data() + done);
            zs.avail_out = static_cast<uInt>(out.size() - done);
            rc = inflate(&zs, Z_NO_FLUSH);
            done = out.size() - zs.avail_out;
        }
        out.resize(done);
    } catch (const std::bad_alloc&) {
        rc = Z_MEM_ERROR;
    }
    inflateEnd(&zs);
    return rc == Z_STREAM_END && done == size;
}

// True when `length` bytes from `offset` lie within `total`; no sum here can wrap.
bool Inside(std::size_t total, std::uint64_t offset, std::uint64_t length)
{
    return length <= total && offset <= total - length;
}

// A name that stays inside the folder it is unpacked to: relative, without a drive, no ".." step.
bool IsSafeEntryName(const std::string& name)
{
    if (!name.empty() && (name[0] == '/' || name[0] == '\\'))
        return false;
    if (name.size() >= 2 && std::isalpha(static_cast<unsigned char>(name[0])) && name[1] == ':')
        return false;
    for (std::size_t start = 0;;) {
        const std::size_t stop = name.find_first_of("/\\", start);
        if (name.compare(start, stop == std::string::npos ? std::string::npos : stop - start, "..") == 0)
            return false;
        if (stop == std::string::npos)
            return true;
        start = stop + 1;
    }
}

std::uint32_t Crc32(const std::string& data)
{
    return static_cast<std::uint32_t>(
        crc32(0L, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())));
}

} // namespace

std::uint32_t DosDateTime(int year, int month, int day, int hour, int minute, int second)
{
    if (year < 1980)
        year = 1980;
    std::uint32_t date = static_cast<std::uint32_t>(((year - 1980) << 9) | (month << 5) | day);
    std::uint32_t time = static_cast<std::uint32_t>((hour << 11) | (minute << 5) | (second / 2));
    return date << 16 | time;
}

std::uint32_t FileDosDateTime(const std::string& path)
{
    std::error_code error;
    auto written = std::filesystem::last_write_time(path, error);
    if (error)
        return 0;
    auto system = std::chrono::file_clock::to_sys(written);
    std::time_t seconds = std::chrono::system_clock::to_time_t(
        std::chrono::time_point_cast<std::chrono::system_clock::duration>(system));
    std::tm local{};
#ifdef _WIN32
    if (localtime_s(&local, &seconds) != 0)
        return 0;
#else
    if (!localtime_r(&seconds, &local))
        return 0;
#endif
    return DosDateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                       local.tm_sec);
}

std::unique_ptr<TZipArchive> TZipArchive::Create(const std::string& fileName)
{
    std::error_code error;
    std::filesystem::remove(fileName, error);
    std::FILE* file = std::fopen(fileName.c_str(), "wb");
    if (!file)
        return nullptr;
    return std::unique_ptr<TZipArchive>(new TZipArchive(file));
}

TZipArchive::~TZipArchive()
{
    if (File)
        std::fclose(File);
}

bool TZipArchive::AddEntry(const std::string& name, const std::string& content, std::uint32_t dosTime,
                           const std::string& password)
{
    if (!File || Closed)
        return false;
    std::string packed;
    if (!Deflate(content, packed))
        return false;
    Entry entry{name, dosTime, Crc32(content), 0, static_cast<std::uint32_t>(content.size()), 0, 0};
    if (!password.empty()) {
        // Twelve random bytes, the last one the check byte: the CRC's high byte.
        TZipCipher cipher(password);
        std::random_device random;
        std::string header(12, '\0');
        for (std::size_t i = 0; i < 11; ++i)
            header[i] = static_cast<char>(random() & 0xFF);
        header[11] = static_cast<char>(entry.Crc >> 24);
        for (char& c : header)
            c = static_cast<char>(cipher.Encrypt(static_cast<std::uint8_t>(c)));
        for (char& c : packed)
            c = static_cast<char>(cipher.Encrypt(static_cast<std::uint8_t>(c)));
        packed.insert(0, header);
        entry.Flags = 1;
    }
    entry.PackedSize = static_cast<std::uint32_t>(packed.size());
    long offset = std::ftell(File);
    if (offset < 0)
        return false;
    entry.Offset = static_cast<std::uint32_t>(offset);

    std::string header;
    Put32(header, kLocalSignature);
    Put16(header, 20);
    Put16(header, entry.Flags);
    Put16(header, Z_DEFLATED);
    Put32(header, entry.DosTime);
    Put32(header, entry.Crc);
    Put32(header, entry.PackedSize);
    Put32(header, entry.Size);
    Put16(header, static_cast<std::uint32_t>(name.size()));
    Put16(header, 0);
    header += name;
    if (std::fwrite(header.data(), 1, header.size(), File) != header.size() ||
        std::fwrite(packed.data(), 1, packed.size(), File) != packed.size()) {
        Failed = true;
        return false;
    }
    Entries.push_back(std::move(entry));
    return true;
}

bool TZipArchive::AddFile(const std::string& path, const std::string& name, const std::string& password)
{
    const std::optional<std::string> content = ReadWholeFile(path);
    if (!content)
        return false;
    return AddEntry(name, *content, FileDosDateTime(path), password);
}

bool TZipArchive::Close()
{
    if (Closed || Entries.empty() || Failed)
        return false;
    long start = std::ftell(File);
    if (start < 0)
        return false;
    std::string directory;
    for (const Entry& entry : Entries) {
        Put32(directory, kCentralSignature);
        Put16(directory, 20);
        Put16(directory, 20);
        Put16(directory, entry.Flags);
        Put16(directory, Z_DEFLATED);
        Put32(directory, entry.DosTime);
        Put32(directory, entry.Crc);
        Put32(directory, entry.PackedSize);
        Put32(directory, entry.Size);
        Put16(directory, static_cast<std::uint32_t>(entry.Name.size()));
        Put16(directory, 0); // extra
        Put16(directory, 0); // comment
        Put16(directory, 0); // disk
        Put16(directory, 0); // internal attributes
        Put32(directory, 0); // external attributes
        Put32(directory, entry.Offset);
        directory += entry.Name;
    }
    std::string end;
    Put32(end, kEndSignature);
    Put16(end, 0);
    Put16(end, 0);
    Put16(end, static_cast<std::uint32_t>(Entries.size()));
    Put16(end, static_cast<std::uint32_t>(Entries.size()));
    Put32(end, static_cast<std::uint32_t>(directory.size()));
    Put32(end, static_cast<std::uint32_t>(start));
    Put16(end, 0);
    directory += end;
    bool written = std::fwrite(directory.data(), 1, directory.size(), File) == directory.size();
    written = std::fclose(File) == 0 && written;
    File = nullptr;
    Closed = true;
    return written;
}

TZipWriter::TZipWriter(const std::string& fileName, const std::string& password)
    : Archive(TZipArchive::Create(fileName)), Password(password)
{
}

TZipWriter::~TZipWriter()
{
    if (Archive)
        Archive->Close();
}

bool TZipWriter::AddFile(const std::string& path, const std::string& name)
{
    return Archive && Archive->AddFile(path, name, Password);
}

namespace {

// What the entries of the central directory at `at` would hold together stays within the
// archive's bound; looked at before any entry is read.
bool WithinArchiveBound(const std::string& bytes, std::uint64_t at, std::uint32_t count)
{
    std::uint64_t total = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        if (!Inside(bytes.size(), at, 46))
            return false;
        const auto record = static_cast<std::size_t>(at);
        const bool deflated = Get16(bytes, record + 10) == Z_DEFLATED;
        total += deflated ? Get32(bytes, record + 24) : Get32(bytes, record + 20);
        if (total > kMaxArchiveContent)
            return false;
        at += 46 + static_cast<std::uint64_t>(Get16(bytes, record + 28)) + Get16(bytes, record + 30) +
              Get16(bytes, record + 32);
    }
    return true;
}

bool ReadEntries(const std::string& bytes, const std::string& password, std::vector<TZipEntry>& entries)
{
    if (bytes.size() < 22)
        return false;
    std::size_t end = bytes.size() - 22;
    while (Get32(bytes, end) != kEndSignature) {
        if (end == 0 || bytes.size() - end > 22 + 0xFFFF)
            return false;
        --end;
    }
    std::uint32_t count = Get16(bytes, end + 10);
    std::uint64_t at = Get32(bytes, end + 16);
    if (!WithinArchiveBound(bytes, at, count))
        return false;
    for (std::uint32_t i = 0; i < count; ++i) {
        if (!Inside(bytes.size(), at, 46) || Get32(bytes, static_cast<std::size_t>(at)) != kCentralSignature)
            return false;
        const auto record = static_cast<std::size_t>(at);
        TZipEntry entry;
        std::uint32_t flags = Get16(bytes, record + 8);
        std::uint32_t method = Get16(bytes, record + 10);
        entry.DosTime = Get32(bytes, record + 12);
        std::uint32_t crc = Get32(bytes, record + 16);
        std::uint64_t packedSize = Get32(bytes, record + 20);
        std::uint64_t size = Get32(bytes, record + 24);
        std::uint64_t nameSize = Get16(bytes, record + 28);
        std::uint64_t skip = nameSize + Get16(bytes, record + 30) + Get16(bytes, record + 32);
        std::uint64_t local = Get32(bytes, record + 42);
        if (!Inside(bytes.size(), at, 46 + skip))
            return false;
        entry.Name = bytes.substr(record + 46, static_cast<std::size_t>(nameSize));
        at += 46 + skip;

        if (!Inside(bytes.size(), local, 30) ||
            Get32(bytes, static_cast<std::size_t>(local)) != kLocalSignature)
            return false;
        std::uint64_t data = local + 30 + Get16(bytes, static_cast<std::size_t>(local) + 26) +
                             Get16(bytes, static_cast<std::size_t>(local) + 28);
        if (!Inside(bytes.size(), data, packedSize))
            return false;
        if (method == Z_DEFLATED && !PossibleInflatedSize(packedSize, size))
            return false;
        std::string packed =
            bytes.substr(static_cast<std::size_t>(data), static_cast<std::size_t>(packedSize));
        entry.Encrypted = (flags & 1) != 0;
        bool readable = true;
        if (entry.Encrypted) {
            TZipCipher cipher(password);
            for (char& c : packed)
                c = static_cast<char>(cipher.Decrypt(static_cast<std::uint8_t>(c)));
            readable = packed.size() >= 12 && static_cast<std::uint8_t>(packed[11]) == (crc >> 24);
            packed.erase(0, std::min<std::size_t>(12, packed.size()));
        }
        if (readable) {
            if (method == Z_DEFLATED)
                readable = Inflate(packed, static_cast<std::size_t>(size), entry.Content);
            else if (method == 0)
                entry.Content = packed;
            else
                readable = false;
        }
        entry.Intact = readable && entry.Content.size() == size && Crc32(entry.Content) == crc;
        entries.push_back(std::move(entry));
    }
    return true;
}

} // namespace

bool ReadZipArchive(const std::string& bytes, const std::string& password, std::vector<TZipEntry>& entries)
{
    entries.clear();
    try {
        if (ReadEntries(bytes, password, entries))
            return true;
    } catch (const std::bad_alloc&) {
    }
    entries.clear();
    return false;
}

bool ExtractZipFiles(const std::string& archive, const std::string& folder, const std::string& password)
{
    const std::optional<std::string> bytes = ReadWholeFile(archive);
    std::vector<TZipEntry> entries;
    if (!bytes || !ReadZipArchive(*bytes, password, entries) || entries.empty())
        return false;
    std::string target = folder;
    while (!target.empty() && target.back() == ' ')
        target.pop_back();
    while (!target.empty() && target.front() == ' ')
        target.erase(0, 1);
    if (target.empty() || (target.back() != '\\' && target.back() != '/'))
        target += '\\';
    // Every name is checked before the first file is written.
    for (const TZipEntry& entry : entries)
        if (!IsSafeEntryName(entry.Name))
            return false;
    for (const TZipEntry& entry : entries) {
        if (!entry.Intact)
            return false;
        std::string path = target + entry.Name;
#ifndef _WIN32
        for (char& c : path)
            if (c == '\\')
                c = '/';
#endif
        std::FILE* file = std::fopen(path.c_str(), "wb");
        if (!file)
            continue;
        bool written =
            std::fwrite(entry.Content.data(), 1, entry.Content.size(), file) == entry.Content.size();
        written = std::fclose(file) == 0 && written;
        if (!written)
            return false;
    }
    return true;
}

std::vector<std::string> OldZipCopies(const std::vector<std::string>& names)
{
    constexpr std::size_t kKept = 10;
    std::vector<std::string> copies;
    for (const std::string& name : names) {
        std::string lower = AsciiLowerCase(name);
        if (lower.size() >= 13 && lower.compare(0, 9, "bugreport") == 0 &&
            lower.compare(lower.size() - 4, 4, ".zip") == 0)
            copies.push_back(name);
    }
    std::sort(copies.begin(), copies.end(), [](const std::string& a, const std::string& b) {
        return AsciiLowerCase(a) < AsciiLowerCase(b);
    });
    if (copies.size() <= kKept)
        return {};
    copies.resize(copies.size() - kKept);
    return copies;
}

void KeepNewestZipFiles(const std::string& folder)
{
    std::error_code error;
    std::vector<std::string> names;
    for (const auto& item : std::filesystem::directory_iterator(folder, error))
        if (item.is_regular_file(error))
            names.push_back(item.path().filename().string());
    for (const std::string& name : OldZipCopies(names))
        std::filesystem::remove(std::filesystem::path(folder) / name, error);
}

} // namespace crashreport
