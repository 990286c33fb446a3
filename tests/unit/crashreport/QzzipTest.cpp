// Zip archives of the report's attachments and the clean-up of kept copies.
#include "delivery/Qzzip.h"
#include "unit/crashreport/ZipReproducers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sstream>

using namespace crashreport;
namespace fs = std::filesystem;

class QzzipFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        Folder = fs::temp_directory_path() /
                 ("qzzip-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(Folder);
        fs::create_directories(Folder);
    }
    void TearDown() override { fs::remove_all(Folder); }
    std::string Path(const std::string& name) const { return (Folder / name).string(); }
    std::string Write(const std::string& name, const std::string& content) const
    {
        std::ofstream(Path(name), std::ios::binary) << content;
        return Path(name);
    }
    static std::string Read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // The bytes of an unencrypted archive of the entries, written as the reporter writes them.
    std::string ArchiveOf(const std::vector<std::pair<std::string, std::string>>& entries) const
    {
        auto archive = TZipArchive::Create(Path("made.zip"));
        for (const auto& [name, content] : entries)
            EXPECT_TRUE(archive->AddEntry(name, content, DosDateTime(2026, 1, 2, 3, 4, 5), ""));
        EXPECT_TRUE(archive->Close());
        return Read(Path("made.zip"));
    }
    static std::uint32_t Get32(const std::string& bytes, std::size_t at)
    {
        std::uint32_t value = 0;
        for (int i = 3; i >= 0; --i)
            value = value << 8 | static_cast<std::uint8_t>(bytes[at + i]);
        return value;
    }
    static void Put(std::string& bytes, std::size_t at, int width, std::uint32_t value)
    {
        for (int i = 0; i < width; ++i)
            bytes[at + i] = static_cast<char>(value >> (8 * i));
    }
    // Where the end record and the first central record start.
    static std::size_t EndRecord(const std::string& bytes) { return bytes.size() - 22; }
    static std::size_t CentralRecord(const std::string& bytes) { return Get32(bytes, EndRecord(bytes) + 16); }
    fs::path Folder;
};

TEST_F(QzzipFiles, RoundTripWithTimesAndPasswords)
{
    std::string log;
    for (int i = 0; i < 2000; ++i)
        log += "report line " + std::to_string(i) + "\r\n";
    const std::string logPath = Write("Monitor.txt", log);
    const std::string shot = Write("Screenshot.png", std::string("\x89PNG\0\1\2", 7));
    fs::last_write_time(logPath, fs::last_write_time(logPath) - std::chrono::hours(30));

    for (const std::string password : {"", "secret"}) {
        const std::string archive = Path("BugReport.zip");
        {
            TZipWriter writer(archive, password);
            EXPECT_TRUE(writer.AddFile(logPath, "Monitor.txt"));
            EXPECT_FALSE(writer.AddFile(Path("missing.txt"), "missing.txt"));
            EXPECT_TRUE(writer.AddFile(shot, "Screenshot.png"));
        }
        std::vector<TZipEntry> entries;
        ASSERT_TRUE(ReadZipArchive(Read(archive), password, entries));
        ASSERT_EQ(entries.size(), 2u);
        EXPECT_EQ(entries[0].Name, "Monitor.txt");
        EXPECT_EQ(entries[0].Content, log);
        EXPECT_EQ(entries[1].Content, std::string("\x89PNG\0\1\2", 7));
        EXPECT_EQ(entries[0].Encrypted, !password.empty());
        EXPECT_TRUE(entries[0].Intact && entries[1].Intact);
        EXPECT_EQ(entries[0].DosTime, FileDosDateTime(logPath));
        EXPECT_NE(entries[0].DosTime, entries[1].DosTime);
        EXPECT_LT(Read(archive).size(), log.size() / 3); // deflated

        if (!password.empty()) {
            ASSERT_TRUE(ReadZipArchive(Read(archive), "wrong", entries));
            EXPECT_FALSE(entries[0].Intact);
            EXPECT_FALSE(ExtractZipFiles(archive, Folder.string(), "wrong"));
        }
    }
}

TEST_F(QzzipFiles, CloseOrderAndExtraction)
{
    // Nothing added: closing answers false and leaves no archive to read.
    auto empty = TZipArchive::Create(Path("empty.zip"));
    ASSERT_TRUE(empty);
    EXPECT_FALSE(empty->Close());
    EXPECT_FALSE(ExtractZipFiles(Path("empty.zip"), Folder.string(), ""));
    EXPECT_FALSE(ExtractZipFiles(Path("none.zip"), Folder.string(), ""));

    // An existing archive of the name is replaced.
    Write("two.zip", "old bytes");
    auto archive = TZipArchive::Create(Path("two.zip"));
    ASSERT_TRUE(archive);
    EXPECT_TRUE(archive->AddEntry("a.txt", "first", DosDateTime(2026, 12, 13, 17, 5, 31), ""));
    EXPECT_TRUE(archive->AddEntry("sub/b.txt", "second", DosDateTime(1970, 1, 1, 0, 0, 0), ""));
    EXPECT_TRUE(archive->AddEntry("c.txt", "", DosDateTime(2026, 1, 2, 3, 4, 5), ""));
    EXPECT_TRUE(archive->Close());
    EXPECT_FALSE(archive->AddEntry("late.txt", "x", 0, ""));

    std::vector<TZipEntry> entries;
    ASSERT_TRUE(ReadZipArchive(Read(Path("two.zip")), "", entries));
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].DosTime, (46u << 25 | 12u << 21 | 13u << 16 | 17u << 11 | 5u << 5 | 15u));
    EXPECT_EQ(entries[1].DosTime, (1u << 21 | 1u << 16)); // before 1980: 1980
    EXPECT_TRUE(entries[2].Intact);

    // The entry in a missing sub-folder is skipped; the others arrive.
    fs::create_directories(Folder / "out");
    EXPECT_TRUE(ExtractZipFiles(Path("two.zip"), (Folder / "out").string() + "  ", ""));
    EXPECT_EQ(Read(Path("out/a.txt")), "first");
    EXPECT_TRUE(fs::exists(Folder / "out" / "c.txt"));
    EXPECT_FALSE(fs::exists(Folder / "out" / "sub"));

    std::string damaged = Read(Path("two.zip"));
    damaged[40] ^= 0x55; // inside the first entry's data
    std::vector<TZipEntry> broken;
    ASSERT_TRUE(ReadZipArchive(damaged, "", broken));
    EXPECT_FALSE(broken[0].Intact);
    EXPECT_FALSE(ReadZipArchive("no archive at all, just text", "", broken));
}

TEST_F(QzzipFiles, KeepsTenNewestReporterCopiesOnly)
{
    for (int i = 10; i <= 20; ++i)
        Write("BugReport__PC1__202612" + std::to_string(i) + "120000.zip", "x");
    Write("bugreport__PC1__20261221120000.ZIP", "x"); // the newest, in other case
    for (const char* other : {"Archive.zip", "aaa.zip", "BugReport__PC1.txt"})
        Write(other, "x");
    KeepNewestZipFiles(Folder.string());
    std::set<std::string> left;
    for (const auto& item : fs::directory_iterator(Folder))
        left.insert(item.path().filename().string());
    // Twelve copies: the two smallest names go, case ignored.
    EXPECT_EQ(left.size(), 13u);
    EXPECT_FALSE(left.count("BugReport__PC1__20261210120000.zip"));
    EXPECT_FALSE(left.count("BugReport__PC1__20261211120000.zip"));
    EXPECT_TRUE(left.count("BugReport__PC1__20261212120000.zip"));
    EXPECT_TRUE(left.count("bugreport__PC1__20261221120000.ZIP"));
    for (const char* other : {"Archive.zip", "aaa.zip", "BugReport__PC1.txt"})
        EXPECT_TRUE(left.count(other)) << other;

    EXPECT_TRUE(OldZipCopies({"BugReport1.zip", "Other.zip"}).empty());
}

TEST_F(QzzipFiles, DeclaredSizesThePackedDataCannotGiveFailCleanly)
{
    const std::string text = "hello, hello, hello";
    std::mt19937 random(7);
    std::string noise(256 * 1024, '\0'); // does not compress: its packed size allows over 256 MiB
    for (char& c : noise)
        c = static_cast<char>(random());
    const std::string small = ArchiveOf({{"a.txt", text}});
    const std::string large = ArchiveOf({{"n.bin", noise}});
    struct Case {
        const char* what;
        const std::string& archive;
        std::uint32_t size;
        bool read, intact;
    } cases[] = {
        {"the true size", small, 19, true, true},
        {"4 GiB from a few packed bytes", small, 0xFFFFFFFF, false, false},
        {"over 1032 bytes per packed byte", small, 64 * 1024, false, false},
        {"beyond the reader's limit", large, 200u << 20, false, false},
        {"one byte more than the data", small, 20, true, false},
        {"one byte less than the data", small, 18, true, false},
    };
    for (const Case& c : cases) {
        std::string forged = c.archive;
        Put(forged, CentralRecord(forged) + 24, 4, c.size);
        std::vector<TZipEntry> entries;
        ASSERT_EQ(ReadZipArchive(forged, "", entries), c.read) << c.what;
        if (!c.read)
            continue;
        ASSERT_EQ(entries.size(), 1u) << c.what;
        EXPECT_EQ(entries[0].Intact, c.intact) << c.what;
        EXPECT_EQ(ExtractZipFiles(Write("forged.zip", forged), Folder.string(), ""), c.intact) << c.what;
    }
}

// Central records may all name the same packed data: what the entries hold together has one
// bound for the whole archive, beyond each entry's own.
TEST_F(QzzipFiles, EntriesSharingTheirDataHaveOneBoundTogether)
{
    std::mt19937 random(11);
    std::string noise(1 << 20, '\0');
    for (char& c : noise)
        c = static_cast<char>(random());
    const std::string one = ArchiveOf({{"n.bin", noise}});
    const std::size_t central = CentralRecord(one);
    const std::string record = one.substr(central, EndRecord(one) - central);
    const auto repeated = [&](std::uint32_t count) {
        std::string archive = one.substr(0, central);
        for (std::uint32_t i = 0; i < count; ++i)
            archive += record;
        std::string end = one.substr(EndRecord(one));
        Put(end, 8, 2, count);
        Put(end, 10, 2, count);
        Put(end, 12, 4, static_cast<std::uint32_t>(count * record.size()));
        return archive + end;
    };
    std::vector<TZipEntry> entries;
    ASSERT_TRUE(ReadZipArchive(repeated(3), "", entries));
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_TRUE(entries[2].Intact);
    EXPECT_FALSE(ReadZipArchive(repeated(129), "", entries)) << "129 MiB from 1 MiB of data";
    EXPECT_TRUE(entries.empty());
}

TEST_F(QzzipFiles, OffsetsAndLengthsPastTheEndFailCleanly)
{
    const std::string archive = ArchiveOf({{"a.txt", "first"}});
    std::vector<TZipEntry> entries;
    ASSERT_TRUE(ReadZipArchive(archive, "", entries));
    enum Record { End, Central, Local };
    struct Case {
        const char* what;
        Record record;
        std::size_t field;
        int width;
        std::uint32_t value;
    } cases[] = {
        // Near 4 GiB, where a 32-bit sum of offset and length wraps to a small number.
        {"central directory at 0xFFFFFFF0", End, 16, 4, 0xFFFFFFF0},
        {"central directory at 0xFFFFFFFF", End, 16, 4, 0xFFFFFFFF},
        {"local header at 0xFFFFFFF0", Central, 42, 4, 0xFFFFFFF0},
        {"local header at 0xFFFFFFE6", Central, 42, 4, 0xFFFFFFE6},
        {"packed size 0xFFFFFFF0", Central, 20, 4, 0xFFFFFFF0},
        {"packed size just past the end", Central, 20, 4, static_cast<std::uint32_t>(archive.size())},
        {"central name past the end", Central, 28, 2, 0xFFFF},
        {"central extra field past the end", Central, 30, 2, 0xFFFF},
        {"central comment past the end", Central, 32, 2, 0xFFFF},
        {"local name past the end", Local, 26, 2, 0xFFFF},
        {"local extra field past the end", Local, 28, 2, 0xFFFF},
    };
    for (const Case& c : cases) {
        std::string forged = archive;
        const std::size_t base = c.record == End       ? EndRecord(forged)
                                 : c.record == Central ? CentralRecord(forged)
                                                       : 0;
        Put(forged, base + c.field, c.width, c.value);
        EXPECT_FALSE(ReadZipArchive(forged, "", entries)) << c.what;
        EXPECT_TRUE(entries.empty()) << c.what;
    }
}

TEST_F(QzzipFiles, EntriesThatWouldLeaveTheFolderAreNotUnpacked)
{
    const fs::path out = Folder / "out";
    const struct {
        const char* name;
        bool unpacked;
    } cases[] = {
        {"/abs.txt", false},         {"\\abs.txt", false},
        {"C:evil.txt", false},       {"c:\\evil.txt", false},
        {"../up.txt", false},        {"..\\up.txt", false},
        {"sub/../../up.txt", false}, {"sub\\..\\..\\up.txt", false},
        {"sub/..", false},           {"..", false},
        {"notes..txt", true},        {"..name.txt", true},
    };
    for (const auto& c : cases) {
        fs::remove_all(out);
        fs::create_directories(out);
        const std::string archive =
            Write("names.zip", ArchiveOf({{"first.txt", "first"}, {c.name, "payload"}}));
        EXPECT_EQ(ExtractZipFiles(archive, out.string(), ""), c.unpacked) << c.name;
        // A refused name leaves the folder untouched, the entries before it included.
        EXPECT_EQ(fs::exists(out / "first.txt"), c.unpacked) << c.name;
        if (c.unpacked) {
            EXPECT_EQ(Read((out / c.name).string()), "payload") << c.name;
        }
        for (const char* outside : {"up.txt", "abs.txt", "evil.txt"})
            EXPECT_FALSE(fs::exists(Folder / outside)) << c.name;
    }
}

TEST_F(QzzipFiles, ArchivesWithAForgedSizeOrOffsetFailWithoutRaising)
{
    std::vector<TZipEntry> entries;
    ASSERT_TRUE(ReadZipArchive(kZipOneEntry, "", entries));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_TRUE(entries[0].Intact);
    EXPECT_EQ(entries[0].Content, "hello, hello");
    const fs::path out = Folder / "out";
    for (const ZipReproducer& archive : ZipRefusedArchives()) {
        EXPECT_FALSE(ReadZipArchive(archive.bytes, "", entries)) << archive.what;
        EXPECT_TRUE(entries.empty()) << archive.what;
        fs::create_directories(out);
        EXPECT_FALSE(ExtractZipFiles(Write("forged.zip", archive.bytes), out.string(), "")) << archive.what;
        EXPECT_TRUE(fs::is_empty(out)) << archive.what;
    }
}
