// Checksums, Base64 and the name cipher of the crash reporter.
#include "base/Qzbase64.h"
#include "base/Qzencrypt.h"
#include "base/Qzhash.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace crashreport;

namespace {

// Writes the high half of a byte before the low half, in lower case, to match the usual printed
// form of a digest: 0xd4 becomes "d4".
std::string Hex(const Md5Digest& d)
{
    static const char* digits = "0123456789abcdef";
    std::string s;
    for (auto b : d) {
        s += digits[b >> 4];
        s += digits[b & 15];
    }
    return s;
}

} // namespace

TEST(Qzhash, CheckValues)
{
    // The nine digits are the customary check input for CRC algorithms, so a wrong polynomial, bit
    // order or start value shows up here at once.
    EXPECT_EQ(GetCRC32("123456789", 9), 0xCBF43926u);
    // A null pointer gives 0 even with a length of 9, so the length must not be trusted before the
    // pointer has been tested.
    EXPECT_EQ(GetCRC32(nullptr, 9), 0u);
    EXPECT_EQ(GetCRC16("123456789"), 0x31C3);
    EXPECT_EQ(GetCRC16(""), 0);
}

TEST(Qzhash, Md5OfRfc1321Suite)
{
    struct Case {
        std::string input;
        const char* digest;
    };
    // MD5 appends one byte 0x80 and an 8-byte length, then works in blocks of 64. With 55 bytes
    // that makes exactly 64, one block; with 56 it makes 65, so a second block is needed. The
    // 80-digit input covers a full block followed by a partial one.
    const Case cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
        {std::string(55, 'a'), "ef1772b6dff9a122358552954ad0df65"}, // padding fits the last block
        {std::string(56, 'a'), "3b0c8ac703f828b04c6c197006d17218"}, // padding needs one more block
    };
    for (const Case& c : cases) {
        Md5Digest d;
        GetMD5(d, c.input.data(), c.input.size());
        EXPECT_EQ(Hex(d), c.digest) << c.input.size() << " bytes";
    }
}

TEST(Qzbase64, EncodeDecodeAndSizes)
{
    EXPECT_EQ(Base64EncodeString("abc"), "YWJj");
    EXPECT_EQ(Base64EncodeString("a"), "YQ==");
    EXPECT_EQ(Base64EncodeString("ab"), "YWI=");
    // Six characters are no whole number of groups, so the size is 0. Four characters stand for 3
    // bytes less one for each trailing "=", giving 1 and 2 in the next two lines.
    EXPECT_EQ(CalcDecodedSize("YWJjZA", 6), 0u);
    EXPECT_EQ(CalcDecodedSize("YQ==", 4), 1u);
    EXPECT_EQ(CalcDecodedSize("YWI=", 4), 2u);
    // Four bytes need two groups of three, the second one padded, hence 8 characters.
    EXPECT_EQ(CalcEncodedSize(4), 8u);
    EXPECT_EQ(Base64DecodeString("YWJj"), "abc");
    EXPECT_EQ(Base64DecodeString("YQ=="), "a");
    EXPECT_EQ(Base64DecodeString("YWI="), "ab");
    EXPECT_EQ(Base64DecodeString("YWJ"), ""); // not a multiple of 4
    // Every byte value takes part, zero included, so neither direction may treat the data as a
    // zero-terminated string. The 256 bytes are 85 groups and one byte over, so the padding is
    // exercised as well.
    std::string all;
    for (int i = 0; i < 256; ++i)
        all += static_cast<char>(i);
    EXPECT_EQ(Base64DecodeString(Base64EncodeString(all)), all);
}

// The size comes from the end of the text: eight characters without trailing padding promise 6
// bytes. Decoding stops after "a", so the string keeps its 6 characters and the five that were not
// decoded read as dots.
TEST(Qzbase64, PaddingInsideTheTextNeverWritesPastTheSize)
{
    // "=" in the third place of the first group: decoding ends there.
    EXPECT_EQ(Base64DecodeString("YQ==YWJj"), std::string("a") + std::string(5, '.'));
}

TEST(Qzencrypt, RoundTripAndChaining)
{
    // One cipher object serves several calls below, and their results are compared with each
    // other. That works only because a call does not carry its chaining state over to the next
    // one.
    TQzCipher cipher;
    cipher.InitKey("secret");
    const std::string plain = "Hello, world!"; // 13 bytes: one block and 5 more
    // The output is exactly as long as the input. The cipher adds no padding, so the caller
    // provides buffers of equal size.
    std::string enc(plain.size(), '\0'), dec(plain.size(), '\0');
    cipher.Encrypt(plain.data(), enc.data(), plain.size());
    EXPECT_NE(enc, plain);
    cipher.Decrypt(enc.data(), dec.data(), enc.size());
    EXPECT_EQ(dec, plain);

    // The first block depends on all of its 8 input bytes.
    std::string changed = plain;
    // Flipping one bit in the last byte of the block must already change the first output byte,
    // which shows that the block is mixed as a whole.
    changed[7] ^= 1;
    std::string enc2(plain.size(), '\0');
    cipher.Encrypt(changed.data(), enc2.data(), changed.size());
    EXPECT_NE(enc.substr(0, 8), enc2.substr(0, 8));
    EXPECT_NE(enc[0], enc2[0]);
    // The last 5 only on their own bytes and the first block's output.
    std::string tailChanged = plain;
    // Byte 10 lies in the tail, which is covered byte by byte instead of as a block. The outputs
    // therefore agree before and after that place, and only byte 10 may differ.
    tailChanged[10] ^= 1;
    std::string enc3(plain.size(), '\0');
    cipher.Encrypt(tailChanged.data(), enc3.data(), tailChanged.size());
    EXPECT_EQ(enc.substr(0, 10), enc3.substr(0, 10));
    EXPECT_EQ(enc.substr(11), enc3.substr(11));

    // In place.
    std::string inPlace = plain;
    // Source and target are the same buffer, so an input byte must be read before its place is
    // overwritten, and the chaining may not look back at input that is already gone.
    cipher.Encrypt(inPlace.data(), inPlace.data(), inPlace.size());
    EXPECT_EQ(inPlace, enc);
}

// Answers computed apart from this code (cipher_vectors.py beside this file): two blocks with
// a tail, one block under the empty phrase, and the 4-byte check word alone.
TEST(Qzencrypt, KnownAnswers)
{
    // A round trip would still pass if both directions changed in the same way. Fixed answers pin
    // the output itself, so a change that alters it is noticed here.
    struct Case {
        const char* phrase;
        std::string plain;
        std::string cipherHex;
    } cases[] = {
        {"s3cret", "Hello, World!", "75192205b94636ad53ef40c4f4"},
        {"", std::string(8, '\0'), "30be7fa3ad6ef24f"},
        {"s3cret", "QZLD", "bb306571"},
    };
    auto hex = [](const std::string& bytes) {
        static const char digits[] = "0123456789abcdef";
        std::string text;
        // The bytes are read as unsigned because a plain char may be signed, and values from 0x80
        // up would then index before the start of the digits.
        for (unsigned char c : bytes)
            text += std::string{digits[c >> 4], digits[c & 15]};
        return text;
    };
    for (const auto& c : cases) {
        TQzCipher cipher;
        cipher.InitKey(c.phrase);
        std::string enc(c.plain.size(), '\0'), dec(c.plain.size(), '\0');
        cipher.Encrypt(c.plain.data(), enc.data(), c.plain.size());
        EXPECT_EQ(hex(enc), c.cipherHex) << c.phrase << " " << c.plain;
        cipher.Decrypt(enc.data(), dec.data(), enc.size());
        EXPECT_EQ(dec, c.plain) << c.phrase;
    }
}

// Four bytes are less than one block, so only the treatment of the tail applies. It undoes itself
// when applied twice, so Encrypt and Decrypt give the same result for one input.
TEST(Qzencrypt, ShortInputIsTheSameOperationBothWays)
{
    TQzCipher cipher;
    cipher.InitKey("");
    const unsigned char word[4] = {0x10, 0xAB, 0x0F, 0x10};
    unsigned char a[4], b[4];
    cipher.Encrypt(word, a, 4);
    cipher.Decrypt(word, b, 4);
    EXPECT_EQ(0, std::memcmp(a, b, 4));
}

// A wrong key still yields ten bytes of output, so the difference shows only in the text. A caller
// who must know whether the key fits has to compare with something known.
TEST(Qzencrypt, WrongKeyDoesNotDecipher)
{
    TQzCipher right, wrong;
    right.InitKey("right");
    wrong.InitKey("wrong");
    const std::string plain = "Player.cpp";
    std::string enc(plain.size(), '\0'), dec(plain.size(), '\0');
    right.Encrypt(plain.data(), enc.data(), plain.size());
    wrong.Decrypt(enc.data(), dec.data(), enc.size());
    EXPECT_NE(dec, plain);
}
