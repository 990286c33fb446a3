#include "support/Exceptions.h"
#include "streams/FileStream.h"
#include "runtime/ModuleResources.h"
#include "win/support/TestFiles.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

namespace {

TEST(FileStreams, ExactReadsRaiseAtTheEndAndTheSizeCanBeCut)
{
    const std::string path = std::filesystem::path(ModuleFolder() + L"classlib_test_exact.bin").string();
    {
        TFileStream file(path, FileMode::Create);
        file.WriteBuffer("0123456789");
        file.SetSize(6);
        EXPECT_EQ(file.Size(), 6);
        EXPECT_EQ(file.Position(), 6);
        EXPECT_EQ(file.Seek(-2, TSeekOrigin::soEnd), 4);
        char buffer[8] = {};
        EXPECT_EQ(file.Read(buffer, 8), 2u);
        EXPECT_EQ(std::string(buffer, 2), "45");
        file.SetPosition(3);
        EXPECT_THROW(file.ReadBuffer(buffer, 4), EReadError);
        TMemoryStream copy;
        EXPECT_EQ(copy.CopyFrom(file, 0), 6);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(copy.Memory()), 6), "012345");
    }
    {
        TFileStream reader(path, FileMode::OpenRead);
        EXPECT_EQ(reader.Write("x", 1), 0u) << "a read-only file takes nothing";
        EXPECT_THROW(reader.WriteBuffer("x"), EWriteError);
    }
    EXPECT_THROW(TFileStream("Z:\\no\\such\\folder\\x.bin", FileMode::Create), EFCreateError);
    std::filesystem::remove(path);
}

TEST(ModuleResources, BitmapsOfAModuleAreFoundByIdentifier)
{
    // The system's check-box bitmap lives in user32.
    const TModuleResources user32(GetModuleHandleW(L"user32.dll"));
    const auto bitmap = user32.FindBitmap(32759);
    ASSERT_TRUE(bitmap);
    ASSERT_GE(bitmap->size(), sizeof(BITMAPINFOHEADER));
    BITMAPINFOHEADER header;
    std::memcpy(&header, bitmap->data(), sizeof header);
    EXPECT_EQ(header.biSize, sizeof(BITMAPINFOHEADER));
    EXPECT_GT(header.biWidth, 0);
    EXPECT_FALSE(user32.FindBitmap(1));
}

TEST(ModuleResources, StringsOfTheProgramAreFoundByIdentifier)
{
    const TModuleResources self(GetModuleHandleW(nullptr));
    EXPECT_EQ(self.LoadStr(63648), "&Cancel");
    EXPECT_EQ(self.LoadStr(63775), "Not enough timers available");
    EXPECT_FALSE(self.FindString(63649));
    EXPECT_EQ(self.LoadStr(63649), "");
}

} // namespace
