// The checks of downloads against known answers: SHA-256 test vectors, and a
// signature made by a standard command-line tool (ECDSA P-256, r and s).
#include "update/UpdateCrypto.h"
#include "update/UpdateDescription.h"

#include <gtest/gtest.h>

namespace {

// The decoded result is dereferenced unchecked, so the text must be well-formed hex, as the
// literals here are.
std::vector<std::uint8_t> Hex(std::string_view text)
{
    return *DecodeHex(text);
}

TEST(UpdateCrypto, Sha256MatchesTheStandardVectors)
{
    const Sha256Digest abc = Sha256("abc");
    EXPECT_EQ(std::vector<std::uint8_t>(abc.begin(), abc.end()),
              Hex("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));
    const Sha256Digest empty = Sha256("");
    EXPECT_EQ(std::vector<std::uint8_t>(empty.begin(), empty.end()),
              Hex("e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"));
}

const char kToolKey[] = "0424e4eae18afffe262f8fb6045399fd6fc14c750c33fd46584febb7c6f22fc2ee"
                        "d0d9456494ff86aee48ed8eb07492f361f1fbe205c3acf32a06d1ad56da9add7";
// The raw 64 bytes of r and then s, 32 each, with no DER wrapping around them.
const char kToolSignature[] = "9a0a0820cc1f0f3a390bbe2b60b6d6705f85b2589adcb1ff23d39f314de38ba3"
                              "e6ca3e9a1ccacdb09ab41a877eb609ba3f12fc60ceb04ba81f342439e5a17d8f";
// The newline is part of what was signed, so trimming it would break the signature.
const char kToolMessage[] = "signed by a standard tool\n";

TEST(UpdateCrypto, AcceptsASignatureOfAStandardToolAndNothingElse)
{
    EXPECT_TRUE(VerifyEcdsaP256Sha256(Hex(kToolKey), kToolMessage, Hex(kToolSignature)));
    // Same length as the signed message: only the last byte differs, '!' in place of the newline.
    EXPECT_FALSE(VerifyEcdsaP256Sha256(Hex(kToolKey), "signed by a standard tool!", Hex(kToolSignature)));

    std::vector<std::uint8_t> signature = Hex(kToolSignature);
    // One flipped bit inside r. The length stays right, so the refusal has to come from the
    // signature check itself.
    signature[10] ^= 1;
    EXPECT_FALSE(VerifyEcdsaP256Sha256(Hex(kToolKey), kToolMessage, signature));
    std::vector<std::uint8_t> otherPoint = Hex(kToolKey);
    otherPoint[64] ^= 1; // no longer on the curve
    EXPECT_FALSE(VerifyEcdsaP256Sha256(otherPoint, kToolMessage, Hex(kToolSignature)));
    // Without the leading 04, the mark of an uncompressed point, 64 bytes of X and Y remain, and
    // the key must be refused in that form.
    std::vector<std::uint8_t> coordinatesOnly = Hex(kToolKey);
    coordinatesOnly.erase(coordinatesOnly.begin());
    EXPECT_FALSE(VerifyEcdsaP256Sha256(coordinatesOnly, kToolMessage, Hex(kToolSignature)));
    EXPECT_FALSE(VerifyEcdsaP256Sha256(Hex(kToolKey), kToolMessage, {}));
}

} // namespace
