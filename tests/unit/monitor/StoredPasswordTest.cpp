/*
 * Passwords go through EncodeStoredPassword and DecodeStoredPassword with a protector handed in,
 * so these tests need no protection from the system. Text made of {P} and hexadecimal digits is
 * unprotected; other text is read as the older scramble. The last protector test wraps a counting
 * one, whose counters show when the wrapper had to ask it.
 */
#include "settings/StoredPassword.h"

#include <gtest/gtest.h>

namespace {

// Stands in for the system's protection: a keyed XOR behind a marker.
class FakeProtector : public PasswordProtector {
public:
    std::optional<std::string> Protect(std::string_view plain) const override
    {
        std::string data = "FP";
        for (char c : plain)
            data += static_cast<char>(c ^ 0x5A);
        return data;
    }
    std::optional<std::string> Unprotect(std::string_view data) const override
    {
        // substr clamps its length, so a single byte compares unequal here instead of throwing.
        // Past this check there are at least two bytes, which substr(2) needs.
        if (data.substr(0, 2) != "FP")
            return std::nullopt;
        std::string plain;
        for (char c : data.substr(2))
            plain += static_cast<char>(c ^ 0x5A);
        return plain;
    }
};

TEST(StoredPassword, RoundTripOverAllByteValuesWithoutControlBytesInTheFile)
{
    const FakeProtector protector;
    std::string all;
    for (int c = 0; c < 256; ++c)
        all += static_cast<char>(c);
    for (const std::string& plain : {all, std::string(), std::string("abc"), std::string(1, '\0')}) {
        const auto stored = EncodeStoredPassword(plain, protector);
        ASSERT_TRUE(stored);
        // Where char is signed, bytes from 0x80 up are negative and fail the first comparison;
        // where it is unsigned, they fail the second.
        for (char c : *stored)
            ASSERT_TRUE(c > ' ' && c < 127) << "byte " << static_cast<int>(static_cast<unsigned char>(c));
        EXPECT_EQ(DecodeStoredPassword(*stored, protector), plain);
    }
}

TEST(StoredPassword, LegacyScrambledValuesStillLoad)
{
    const FakeProtector protector;
    struct Case {
        const char* stored;
        std::string plain;
    };
    // The scramble raises each character by twice its position: "adg" gives a-0, d-2, g-4, so
    // "abc". A bare {P}, or one followed by non-hexadecimal text, is unscrambled whole, marker
    // included.
    for (const Case& c : {Case{"adg", "abc"}, Case{"", ""}, Case{"{P}", "{Ny"},
                          Case{"{P}XYZ1", "{NyRQP%"}}) { // not hexadecimal
        EXPECT_EQ(DecodeStoredPassword(c.stored, protector), c.plain) << c.stored;
    }
}

// Protected for another account: nothing, never the scramble read from it.
TEST(StoredPassword, ProtectedDataThisUserCannotReadGivesNothing)
{
    const FakeProtector protector;
    // 47 50 is "GP", not the fake's "FP", so Unprotect fails and the decoder must pass that on.
    EXPECT_EQ(DecodeStoredPassword("{P}4750", protector), std::nullopt);
    EXPECT_EQ(DecodeStoredPassword("{P}00", protector), std::nullopt);
    EXPECT_EQ(DecodeStoredPassword("{P}4650", protector), std::string()); // "FP": an empty password
}

// Saving a long list asks the system once per password, not once per entry.
TEST(StoredPassword, TheRememberingProtectorAsksOncePerPasswordAndData)
{
    struct Counting : FakeProtector {
        std::optional<std::string> Protect(std::string_view plain) const override
        {
            ++protects;
            return FakeProtector::Protect(std::string(plain) +
                                          std::to_string(protects)); // never the same data twice
        }
        std::optional<std::string> Unprotect(std::string_view data) const override
        {
            ++unprotects;
            return FakeProtector::Unprotect(data);
        }
        mutable int protects = 0;
        mutable int unprotects = 0;
    } inner;
    const RememberingProtector remembering(inner);
    // The qualified call bypasses the counting override, so protects stays 0 here.
    const std::string read = *inner.FakeProtector::Protect("old");
    EXPECT_EQ(remembering.Unprotect(read), "old");
    EXPECT_EQ(remembering.Unprotect(read), "old");
    EXPECT_EQ(remembering.Protect("old"), read); // written back as it was read
    const auto data = remembering.Protect("new");
    EXPECT_EQ(remembering.Protect("new"), data);
    // Asking inner would give "new1", because the counter was appended before protecting.
    EXPECT_EQ(remembering.Unprotect(*data), "new"); // remembered, not asked
    EXPECT_EQ(remembering.Unprotect("bad"), std::nullopt);
    EXPECT_EQ(remembering.Unprotect("bad"), std::nullopt);
    EXPECT_EQ(inner.protects, 1);
    EXPECT_EQ(inner.unprotects, 3); // "bad" is asked again: it is not remembered
}

TEST(StoredPassword, Hex)
{
    // The explicit length keeps the leading zero byte, which would otherwise end the literal.
    EXPECT_EQ(HexEncode(std::string("\x00\x7F\xFF", 3)), "007FFF");
    EXPECT_EQ(HexDecode("007fFF"), std::string("\x00\x7F\xFF", 3));
    EXPECT_FALSE(HexDecode("0"));
    EXPECT_FALSE(HexDecode("0G"));
}

} // namespace
