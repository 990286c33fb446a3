#include "app/Xktinictrl_names.h"

#include "support/AsciiCase.h"

namespace {

constexpr char kEscape = '\x10';

bool Blank(std::string_view text)
{
    return text.find_first_not_of(" \t") == std::string_view::npos;
}

} // namespace

std::string TXKTIniNaming::SectionName(std::string_view section, bool registry, std::string_view logonUser)
{
    if (Blank(section))
        return Remembered.empty() ? "Common" : Remembered;
    std::string name;
    if (registry)
        name = section == "#ROOT" ? std::string() : std::string(section);
    else if (Common)
        name = std::string(section);
    else
        name = std::string(NetUser ? logonUser : std::string_view(User)) + "." + std::string(section);
    Remembered = name;
    return name;
}

std::string XKTIniCounterIdent(int index, bool alpha)
{
    if (alpha)
        return std::string(1, static_cast<char>('A' + index));
    return std::to_string(index);
}

std::uint8_t XKTIniSetMaxEntries(std::uint8_t current, std::uint8_t requested, bool alpha)
{
    if (alpha && requested > 26)
        return current;
    return requested;
}

std::uint8_t XKTIniAlphaCap(std::uint8_t current)
{
    return current > 26 ? 26 : current;
}

std::string XKTIniFileName(std::string_view name)
{
    const std::size_t slash = name.find_last_of("\\/:");
    const std::size_t dot = name.find_last_of('.');
    const bool hasDot = dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash);
    if (!hasDot || Blank(name.substr(dot + 1)))
        return std::string(hasDot ? name.substr(0, dot) : name) + ".INI";
    return std::string(name);
}

std::vector<std::pair<std::string, std::string>> XKTIniColorListEntries(const std::vector<std::string>& lines)
{
    std::vector<std::pair<std::string, std::string>> entries;
    for (const std::string& line : lines) {
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos)
            continue;
        std::string name = line.substr(0, equals);
        bool seen = false;
        for (const auto& entry : entries)
            seen = seen || EqualsIgnoringAsciiCase(entry.first, name);
        if (!seen)
            entries.emplace_back(std::move(name), line.substr(equals + 1));
    }
    return entries;
}

std::string XKTIniStoredScramble(std::string_view scrambled)
{
    std::string stored;
    stored.reserve(scrambled.size());
    for (std::size_t i = 0; i < scrambled.size(); ++i) {
        const char c = scrambled[i];
        const bool atEnd = i == 0 || i + 1 == scrambled.size();
        const bool unsafe = c == '\0' || c == '\r' || c == '\n' || c == kEscape ||
                            (atEnd && (c == ' ' || c == '\t' || c == '"' || c == '\''));
        if (unsafe) {
            stored += kEscape;
            stored += static_cast<char>(c + 0x40);
        } else {
            stored += c;
        }
    }
    return stored;
}

std::string XKTIniLoadedScramble(std::string_view stored)
{
    std::string scrambled;
    scrambled.reserve(stored.size());
    for (std::size_t i = 0; i < stored.size(); ++i) {
        const auto next = i + 1 < stored.size() ? static_cast<unsigned char>(stored[i + 1]) : 0u;
        if (stored[i] == kEscape && next >= 0x40 && next < 0x80) {
            scrambled += static_cast<char>(next - 0x40);
            ++i;
        } else {
            scrambled += stored[i];
        }
    }
    return scrambled;
}
