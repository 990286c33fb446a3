// Hashes and signature checks over the system's CNG provider.
#include "update/UpdateCrypto.h"

#include "support/WinHandles.h"

#include <bcrypt.h>

#include <algorithm>

#include <stdexcept>

namespace {

bool Succeeded(NTSTATUS status)
{
    return status >= 0;
}

BCryptAlgorithmHandle OpenAlgorithm(const wchar_t* name)
{
    BCRYPT_ALG_HANDLE handle = nullptr;
    const NTSTATUS status = BCryptOpenAlgorithmProvider(&handle, name, nullptr, 0);
    if (!Succeeded(status))
        throw std::runtime_error("Cryptography provider unavailable (status " + std::to_string(status) + ")");
    return BCryptAlgorithmHandle(handle);
}

// SHA-256 fed block by block.
class Sha256Hasher {
public:
    Sha256Hasher() : algorithm_(OpenAlgorithm(BCRYPT_SHA256_ALGORITHM))
    {
        BCRYPT_HASH_HANDLE handle = nullptr;
        if (!Succeeded(BCryptCreateHash(algorithm_.Get(), &handle, nullptr, 0, nullptr, 0, 0)))
            throw std::runtime_error("SHA-256 unavailable");
        hash_.Reset(handle);
    }

    void Add(const void* data, std::size_t length)
    {
        auto* bytes = static_cast<UCHAR*>(const_cast<void*>(data));
        while (length > 0) {
            const ULONG block = static_cast<ULONG>(std::min<std::size_t>(length, 1u << 30));
            if (!Succeeded(BCryptHashData(hash_.Get(), bytes, block, 0)))
                throw std::runtime_error("SHA-256 failed");
            bytes += block;
            length -= block;
        }
    }

    Sha256Digest Finish()
    {
        Sha256Digest digest{};
        if (!Succeeded(BCryptFinishHash(hash_.Get(), digest.data(), static_cast<ULONG>(digest.size()), 0)))
            throw std::runtime_error("SHA-256 failed");
        return digest;
    }

private:
    BCryptAlgorithmHandle algorithm_;
    BCryptHashHandle hash_;
};

} // namespace

Sha256Digest Sha256(std::string_view data)
{
    Sha256Hasher hasher;
    hasher.Add(data.data(), data.size());
    return hasher.Finish();
}

Sha256Digest Sha256OfFile(const std::string& path)
{
    const FileHandle file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!file)
        throw std::runtime_error("Cannot open " + path + " (error " + std::to_string(GetLastError()) + ")");
    Sha256Hasher hasher;
    std::vector<char> buffer(65536);
    for (;;) {
        DWORD count = 0;
        if (!ReadFile(file.Get(), buffer.data(), static_cast<DWORD>(buffer.size()), &count, nullptr))
            throw std::runtime_error("Cannot read " + path + " (error " + std::to_string(GetLastError()) +
                                     ")");
        if (count == 0)
            break;
        hasher.Add(buffer.data(), count);
    }
    return hasher.Finish();
}

bool VerifyEcdsaP256Sha256(const std::vector<std::uint8_t>& publicKey, std::string_view data,
                           const std::vector<std::uint8_t>& signature)
{
    constexpr std::size_t kCoordinate = 32;
    if (publicKey.size() != 1 + 2 * kCoordinate || publicKey[0] != 0x04 ||
        signature.size() != 2 * kCoordinate)
        return false;

    // The provider takes the point as a header followed by X and Y.
    std::vector<UCHAR> blob(sizeof(BCRYPT_ECCKEY_BLOB) + 2 * kCoordinate);
    BCRYPT_ECCKEY_BLOB header{BCRYPT_ECDSA_PUBLIC_P256_MAGIC, static_cast<ULONG>(kCoordinate)};
    std::copy_n(reinterpret_cast<const UCHAR*>(&header), sizeof header, blob.begin());
    std::copy(publicKey.begin() + 1, publicKey.end(), blob.begin() + sizeof header);

    const BCryptAlgorithmHandle algorithm = OpenAlgorithm(BCRYPT_ECDSA_P256_ALGORITHM);
    BCRYPT_KEY_HANDLE rawKey = nullptr;
    if (!Succeeded(BCryptImportKeyPair(algorithm.Get(), nullptr, BCRYPT_ECCPUBLIC_BLOB, &rawKey, blob.data(),
                                       static_cast<ULONG>(blob.size()), 0)))
        return false;
    const BCryptKeyHandle key(rawKey);

    Sha256Digest digest = Sha256(data);
    std::vector<UCHAR> signatureCopy(signature.begin(), signature.end());
    return Succeeded(BCryptVerifySignature(key.Get(), nullptr, digest.data(),
                                           static_cast<ULONG>(digest.size()), signatureCopy.data(),
                                           static_cast<ULONG>(signatureCopy.size()), 0));
}
