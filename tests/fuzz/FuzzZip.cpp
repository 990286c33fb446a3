// The zip reader over any archive bytes, without and with a password.
#include "fuzz/FuzzDriver.h"
#include "delivery/Qzzip.h"
#include "unit/crashreport/ZipReproducers.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include <unistd.h>

using namespace crashreport;

namespace {

std::string ArchiveOf(const std::vector<std::pair<std::string, std::string>>& entries,
                      const std::string& password)
{
    const auto path =
        std::filesystem::temp_directory_path() / ("fuzz-zip-" + std::to_string(getpid()) + ".zip");
    auto archive = TZipArchive::Create(path.string());
    if (!archive)
        FuzzFail("cannot create a seed archive");
    for (const auto& [name, content] : entries)
        archive->AddEntry(name, content, DosDateTime(2026, 1, 2, 3, 4, 5), password);
    archive->Close();
    archive.reset();
    std::ifstream in(path, std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::filesystem::remove(path);
    return bytes;
}

} // namespace

std::vector<std::string> FuzzSeeds()
{
    const std::string text = "Exception at 0x00401000\r\nAccess violation reading 0x00000000\r\n";
    std::vector<std::string> seeds = {
        kZipOneEntry,
        ArchiveOf({{"bugreport.txt", text}}, ""),
        ArchiveOf({{"a.txt", "a"}, {"sub/b.log", std::string(300, 'b')}, {"empty", ""}}, ""),
        ArchiveOf({{"bugreport.txt", text}, {"screen.png", std::string("\x89PNG\r\n\x1a\n", 8)}}, "secret"),
    };
    for (const ZipReproducer& archive : ZipRefusedArchives())
        seeds.push_back(archive.bytes);
    return seeds;
}

void Fuzz(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    for (const char* password : {"", "secret"}) {
        std::vector<TZipEntry> entries;
        ReadZipArchive(bytes, password, entries);
    }
}
