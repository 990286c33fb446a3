#include "settings/PasswordScramble.h"

#include <gtest/gtest.h>

namespace {

struct ScrambleCase {
    std::string plain;
    std::string stored;
    friend void PrintTo(const ScrambleCase& c, std::ostream* out) { *out << testing::PrintToString(c.plain); }
};

class PasswordScrambleTable : public testing::TestWithParam<ScrambleCase> {};

TEST_P(PasswordScrambleTable, ScramblesAndRestores)
{
    const ScrambleCase& c = GetParam();
    EXPECT_EQ(ScramblePassword(c.plain), c.stored);
    EXPECT_EQ(UnscramblePassword(c.stored), c.plain);
}

INSTANTIATE_TEST_SUITE_P(Cases, PasswordScrambleTable,
                         testing::Values(ScrambleCase{"", ""}, ScrambleCase{"a", "a"},
                                         ScrambleCase{"aaaa", "aceg"},
                                         // Codes wrap modulo 256: 0xFF + 2 -> 0x01, 0xFE + 4 -> 0x02.
                                         ScrambleCase{"\x01\xFF\xFE", std::string("\x01\x01\x02", 3)},
                                         // Position 128 adds 256, which is no change.
                                         ScrambleCase{std::string(129, 'x'), [] {
                                                          std::string s(129, 'x');
                                                          for (int i = 0; i < 129; ++i)
                                                              s[i] = static_cast<char>(('x' + 2 * i) & 0xFF);
                                                          return s;
                                                      }()}));

TEST(PasswordScramble, KeepsEmbeddedZeroBytes)
{
    const std::string plain("a\0b", 3);
    const std::string stored = ScramblePassword(plain);
    ASSERT_EQ(stored.size(), 3u);
    EXPECT_EQ(stored[1], '\x02');
    EXPECT_EQ(UnscramblePassword(stored), plain);
}

} // namespace
