#pragma once

// The naming rules of the settings component: derived section names,
// numbered-list key suffixes, the entry limit, the INI file name, and the
// stored form of scrambled values.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// How section names are derived, and the section last used.
struct TXKTIniNaming {
    bool Common = true;
    bool NetUser = false;
    std::string User;
    // The derived name of the last non-empty section; empty at the start.
    std::string Remembered;

    // An empty or blank section is the remembered one ("Common" when none;
    // nothing is remembered then). Otherwise: the INI store prefixes
    // "<user>." unless Common (the logon user with NetUser, else User); the
    // registry store turns "#ROOT" into the empty section (the path key).
    // The result is remembered.
    std::string SectionName(std::string_view section, bool registry, std::string_view logonUser);
};

// "0", "1", ... or, with alpha, "A", "B", ...
std::string XKTIniCounterIdent(int index, bool alpha);
// MaxEntries after asking for `requested`: refused above 26 with alpha.
std::uint8_t XKTIniSetMaxEntries(std::uint8_t current, std::uint8_t requested, bool alpha);
// MaxEntries after AlphaCounter changed: capped at 26.
std::uint8_t XKTIniAlphaCap(std::uint8_t current);
// A name without extension (empty or blank) gets ".INI".
std::string XKTIniFileName(std::string_view name);

// "name=value" lines to write for a colour list: the lines with "=", each
// name once, with the value of its first line.
std::vector<std::pair<std::string, std::string>> XKTIniColorListEntries(
    const std::vector<std::string>& lines);

// Scrambled values may hold bytes an INI line or a registry string cannot
// keep. Stored form: a zero byte, CR, LF and the escape byte 0x10 anywhere,
// and blanks and quotes at either end, become 0x10 followed by the byte
// plus 0x40; every other byte is stored as it is.
std::string XKTIniStoredScramble(std::string_view scrambled);
// Back to the scrambled bytes; an escape byte without a valid follower stays as it is.
std::string XKTIniLoadedScramble(std::string_view stored);
