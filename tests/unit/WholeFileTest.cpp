#include "WholeFile.h"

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
        folder_ =
            fs::temp_directory_path() /
            ("wholefile-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }
    std::string Write(const std::string& name, const std::string& content) const
    {
        const std::string path = (folder_ / name).string();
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

} // namespace
