#include "StoredPassword.h"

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
    for (const Case& c : {Case{"adg", "abc"}, Case{"", ""}, Case{"{P}", "{Ny"},
                          Case{"{P}4750", "{Ny./+$"}, // not this protector's data
                          Case{"{P}XYZ1", "{NyRQP%"}}) { // not hexadecimal
        EXPECT_EQ(DecodeStoredPassword(c.stored, protector), c.plain) << c.stored;
    }
}

TEST(StoredPassword, Hex)
{
    EXPECT_EQ(HexEncode(std::string("\x00\x7F\xFF", 3)), "007FFF");
    EXPECT_EQ(HexDecode("007fFF"), std::string("\x00\x7F\xFF", 3));
    EXPECT_FALSE(HexDecode("0"));
    EXPECT_FALSE(HexDecode("0G"));
}

} // namespace
