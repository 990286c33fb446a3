#include "support/AsciiCase.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(AsciiCase, OnlyTheAsciiLettersFold)
{
    // Bytes above 0x7F are letters in some code pages ("\xC4" is an upper-case A with
    // diaeresis in 1252); they stay as they are in every direction.
    const std::string mixed = std::string("aZ09-_[`{@\xC4\xE4", 12);
    EXPECT_EQ(AsciiLowerCase(mixed), std::string("az09-_[`{@\xC4\xE4", 12));
    EXPECT_EQ(AsciiUpperCase(mixed), std::string("AZ09-_[`{@\xC4\xE4", 12));
    for (int c = 0; c < 256; ++c) {
        const char ch = static_cast<char>(c);
        const bool lower = c >= 'a' && c <= 'z', upper = c >= 'A' && c <= 'Z';
        EXPECT_EQ(AsciiUpper(ch), lower ? static_cast<char>(c - 32) : ch) << c;
        EXPECT_EQ(AsciiLower(ch), upper ? static_cast<char>(c + 32) : ch) << c;
    }
}

TEST(AsciiCase, EqualityIgnoresOnlyAsciiCase)
{
    EXPECT_TRUE(EqualsIgnoringAsciiCase("Content-Length", "content-LENGTH"));
    EXPECT_TRUE(EqualsIgnoringAsciiCase("", ""));
    EXPECT_FALSE(EqualsIgnoringAsciiCase("abc", "abcd"));
    EXPECT_FALSE(EqualsIgnoringAsciiCase("\xC4", "\xE4"));
    EXPECT_FALSE(EqualsIgnoringAsciiCase("[", "{"));
}

} // namespace
