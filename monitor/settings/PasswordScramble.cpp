#include "settings/PasswordScramble.h"

namespace {

std::string Shift(std::string_view text, int direction)
{
    std::string out(text);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const unsigned code = static_cast<unsigned char>(out[i]);
        out[i] = static_cast<char>((code + direction * 2 * static_cast<unsigned>(i)) & 0xFFu);
    }
    return out;
}

} // namespace

std::string ScramblePassword(std::string_view plain)
{
    return Shift(plain, +1);
}

std::string UnscramblePassword(std::string_view stored)
{
    return Shift(stored, -1);
}
