#pragma once

// Password protection for the current user through the system's data
// protection (CryptProtectData).

#include "settings/StoredPassword.h"

class DpapiProtector : public PasswordProtector {
public:
    std::optional<std::string> Protect(std::string_view plain) const override;
    std::optional<std::string> Unprotect(std::string_view data) const override;
};
