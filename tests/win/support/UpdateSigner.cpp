#include "win/support/UpdateSigner.h"

#include "update/UpdateCrypto.h"

#include <stdexcept>
#include <vector>

std::string ToHex(const unsigned char* data, std::size_t length)
{
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (std::size_t i = 0; i < length; ++i) {
        text += digits[data[i] >> 4];
        text += digits[data[i] & 15];
    }
    return text;
}

UpdateSigner::UpdateSigner()
{
    if (BCryptOpenAlgorithmProvider(&algorithm_, BCRYPT_ECDSA_P256_ALGORITHM, nullptr, 0) < 0 ||
        BCryptGenerateKeyPair(algorithm_, &key_, 256, 0) < 0 || BCryptFinalizeKeyPair(key_, 0) < 0)
        throw std::runtime_error("cannot make a test key pair");
    std::vector<unsigned char> blob(sizeof(BCRYPT_ECCKEY_BLOB) + 64);
    ULONG size = 0;
    if (BCryptExportKey(key_, nullptr, BCRYPT_ECCPUBLIC_BLOB, blob.data(), static_cast<ULONG>(blob.size()),
                        &size, 0) < 0)
        throw std::runtime_error("cannot export the test key");
    publicKeyHex_ = "04" + ToHex(blob.data() + sizeof(BCRYPT_ECCKEY_BLOB), 64);
}

UpdateSigner::~UpdateSigner()
{
    if (key_)
        BCryptDestroyKey(key_);
    if (algorithm_)
        BCryptCloseAlgorithmProvider(algorithm_, 0);
}

std::string UpdateSigner::Sign(const std::string& description) const
{
    Sha256Digest digest = Sha256(description);
    unsigned char signature[64];
    ULONG size = 0;
    if (BCryptSignHash(key_, nullptr, digest.data(), static_cast<ULONG>(digest.size()), signature,
                       sizeof signature, &size, 0) < 0 ||
        size != sizeof signature)
        throw std::runtime_error("cannot sign");
    return description + "[Signature]\r\nEcdsaP256Sha256=" + ToHex(signature, sizeof signature) + "\r\n";
}
