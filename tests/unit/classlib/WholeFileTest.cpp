/*
 * Checks that a whole file is read into a string or a byte vector without change, and that a
 * missing or too large file gives no value instead of an empty one. The fixture gives each test an
 * empty folder of its own and removes it afterwards, and its Write makes the files that the tests
 * then read by path.
 */
#include "streams/WholeFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

class WholeFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The running test's name is part of the folder's name, so different tests of the fixture
        // do not share files.
        folder_ =
            fs::temp_directory_path() /
            ("wholefile-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // An aborted run never reaches TearDown, so leftovers are cleared here as well.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }
    std::string Write(const std::string& name, const std::string& content) const
    {
        const std::string path = (folder_ / name).string();
        // Binary mode keeps line ends untranslated. The unnamed stream is closed at the end of the
        // statement, so the file is complete before its path is returned.
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }

    fs::path folder_;
};

TEST_F(WholeFile, ReadsEveryByteAsWritten)
{
    // Line ends, a NUL, the old end-of-file mark and bytes above 0x7F pass untouched.
    std::string content("a\r\nb\nc\0d\x1A"
                        "e\xFF\x80",
                        12);
    content += std::string(70000, 'x'); // beyond one stream buffer
    const std::string path = Write("bytes.bin", content);

    EXPECT_EQ(ReadWholeFile(path), content);
    const auto bytes = ReadWholeFileBytes(path);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), content);
}

TEST_F(WholeFile, EmptyFileIsEmptyAndMissingFileIsNothing)
{
    const std::string empty = Write("empty.txt", "");
    EXPECT_EQ(ReadWholeFile(empty), std::string());
    EXPECT_EQ(ReadWholeFileBytes(empty), std::vector<std::uint8_t>());

    const std::string missing = (folder_ / "missing.txt").string();
    EXPECT_FALSE(ReadWholeFile(missing));
    EXPECT_FALSE(ReadWholeFileBytes(missing));
}

TEST_F(WholeFile, LimitRefusesOnlyALargerFile)
{
    const std::string longer(70000, 'x'); // beyond one read
    struct Case {
        std::string content;
        std::uint64_t limit;
        bool read;
    };
    // The limit itself is still allowed: 3 bytes pass a limit of 3 and fail a limit of 2.
    const Case cases[] = {
        {"", 0, true},         {"a", 0, false},        {"abc", 3, true},       {"abc", 2, false},
        {longer, 70000, true}, {longer, 69999, false}, {longer, 65536, false}, {longer, kAnyFileSize, true},
    };
    for (const Case& c : cases) {
        const std::string path = Write("limited.bin", c.content);
        // The start value is one that no row expects, so the call must set the fault on success
        // too.
        WholeFileFault fault = WholeFileFault::Unreadable;
        const auto text = ReadWholeFile(path, c.limit, &fault);
        EXPECT_EQ(text.has_value(), c.read) << c.content.size() << " bytes, limit " << c.limit;
        if (text) {
            EXPECT_EQ(*text, c.content);
        }
        EXPECT_EQ(fault, c.read ? WholeFileFault::None : WholeFileFault::TooLarge) << c.limit;
        EXPECT_EQ(ReadWholeFileBytes(path, c.limit).has_value(), c.read) << c.limit;
    }
    WholeFileFault fault = WholeFileFault::None;
    EXPECT_FALSE(ReadWholeFile((folder_ / "missing.txt").string(), 10, &fault));
    EXPECT_EQ(fault, WholeFileFault::CannotOpen);
}

} // namespace
