#pragma once

// A key pair made for one test, to sign update descriptions as the maker would.

#include <windows.h>

#include <bcrypt.h>

#include <string>

class UpdateSigner {
public:
    UpdateSigner();
    ~UpdateSigner();
    UpdateSigner(const UpdateSigner&) = delete;
    UpdateSigner& operator=(const UpdateSigner&) = delete;

    // Hexadecimal of the uncompressed public point, as the updater's setting takes it.
    std::string PublicKeyHex() const { return publicKeyHex_; }
    // The description followed by its signature section.
    std::string Sign(const std::string& description) const;

private:
    BCRYPT_ALG_HANDLE algorithm_ = nullptr;
    BCRYPT_KEY_HANDLE key_ = nullptr;
    std::string publicKeyHex_;
};

std::string ToHex(const unsigned char* data, std::size_t length);
