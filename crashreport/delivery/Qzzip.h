// Zip archives of the report's attachments: entries deflated at level 9 with the DOS time of
// their file's last write, optionally under the traditional zip encryption (which only keeps
// casual readers out: it is no protection), and their reader.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace crashreport {

// DOS date in the high 16 bits, time in the low 16 (two-second steps); years before 1980 give 1980.
std::uint32_t DosDateTime(int year, int month, int day, int hour, int minute, int second);
// The file's last write in local time as a DOS value; 0 when it has none.
std::uint32_t FileDosDateTime(const std::string& path);

// An archive being written. Entries are written as they are added; closing writes the
// central directory.
class TZipArchive {
public:
    // Deletes any file of that name first; null when the archive cannot be created.
    static std::unique_ptr<TZipArchive> Create(const std::string& fileName);
    ~TZipArchive();
    TZipArchive(const TZipArchive&) = delete;
    TZipArchive& operator=(const TZipArchive&) = delete;

    // An empty password gives an unencrypted entry.
    bool AddEntry(const std::string& name, const std::string& content, std::uint32_t dosTime,
                  const std::string& password);
    // The whole file, under `name`, with its last-write time; false when it cannot be read.
    bool AddFile(const std::string& path, const std::string& name, const std::string& password);
    // True only when an entry was added and the central directory was written; an archive
    // without entries is left unfinished.
    bool Close();

private:
    explicit TZipArchive(std::FILE* file) : File(file) {}
    struct Entry {
        std::string Name;
        std::uint32_t DosTime, Crc, PackedSize, Size, Offset;
        std::uint16_t Flags;
    };
    std::FILE* File;
    std::vector<Entry> Entries;
    bool Failed = false;
    bool Closed = false;
};

// The archive "BugReport.zip" of a report: every added file carries the writer's password;
// destroying the writer closes the archive.
class TZipWriter {
public:
    TZipWriter(const std::string& fileName, const std::string& password);
    ~TZipWriter();
    TZipWriter(const TZipWriter&) = delete;
    TZipWriter& operator=(const TZipWriter&) = delete;
    bool AddFile(const std::string& path, const std::string& name);

private:
    std::unique_ptr<TZipArchive> Archive;
    std::string Password;
};

struct TZipEntry {
    std::string Name;
    std::uint32_t DosTime = 0;
    bool Encrypted = false;
    bool Intact = false; // inflated and decrypted with a matching CRC
    std::string Content;
};

// Reads every entry of archive bytes; false when they are no archive, a record lies past their
// end, or an entry declares a size its packed data cannot give.
bool ReadZipArchive(const std::string& bytes, const std::string& password, std::vector<TZipEntry>& entries);

// Unpacks every entry into `folder`: an entry whose file cannot be created (a missing sub-folder)
// is skipped; a damaged entry or a wrong password ends with false, as does an archive without entries.
// An entry name that would leave the folder (absolute, with a drive or a ".." step) refuses the
// archive before any file is written.
bool ExtractZipFiles(const std::string& archive, const std::string& folder, const std::string& password);

// Of the reporter's compressed copies ("BugReport*.zip", any case) sorted by name without regard
// to case, those before the last 10; other names are never chosen.
std::vector<std::string> OldZipCopies(const std::vector<std::string>& names);
// Deletes the old compressed copies of the folder.
void KeepNewestZipFiles(const std::string& folder);

class TZipExtractor {
public:
    TZipExtractor(const std::string& archive, const std::string& folder)
    {
        ExtractZipFiles(archive, folder, "");
    }
};

} // namespace crashreport
