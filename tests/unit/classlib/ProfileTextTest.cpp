/*
 * Checks how the bytes of a profile become ANSI text: ProfileMarkOf recognises a byte order mark,
 * DecodeProfileUnicode turns Unicode bytes into UTF-16, and ProfileTextInAnsi passes marked text
 * through a conversion supplied by the caller. Latin1 serves as that conversion, so the results do
 * not depend on the system's code page.
 */
#include "streams/IniFile.h"
#include "streams/ProfileText.h"
#include "unit/classlib/Latin1Text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Utf16(std::u16string_view text, bool bigEndian)
{
    // The mark comes first, then two bytes for each code unit in the same order: U+00E4 becomes E4
    // 00 in little endian and 00 E4 in big endian.
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (char16_t c : text) {
        const char high = static_cast<char>(c >> 8), low = static_cast<char>(c & 0xFF);
        bytes += bigEndian ? std::string{high, low} : std::string{low, high};
    }
    return bytes;
}

// One language file in every form the profile reader tells apart: each reads
// as the same document once in the ANSI code page.
TEST(ProfileText, AFileWithAByteOrderMarkReadsAsTheSameAnsiText)
{
    // One character is inside Latin-1 and one outside it: U+00E4 must arrive as the byte E4, and
    // U+20AC as "?".
    const std::u16string text = u"[Menu]\r\nFile1=&Datei\r\n[Monitor]\r\nMainForm=Ger\u00e4t \u20ac\r\n";
    const std::string ansi = Latin1(text);
    const struct {
        const char* name;
        std::string bytes;
        ProfileEncoding encoding;
        std::size_t mark;
    } cases[] = {
        {"ANSI", ansi, ProfileEncoding::Ansi, 0},
        {"UTF-8", "\xEF\xBB\xBF[Menu]\r\nFile1=&Datei\r\n[Monitor]\r\nMainForm=Ger\xC3\xA4t \xE2\x82\xAC\r\n",
         ProfileEncoding::Utf8, 3},
        {"UTF-16 LE", Utf16(text, false), ProfileEncoding::Utf16LE, 2},
        {"UTF-16 BE", Utf16(text, true), ProfileEncoding::Utf16BE, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ProfileMarkOf(c.bytes).encoding, c.encoding);
        EXPECT_EQ(ProfileMarkOf(c.bytes).length, c.mark);
        const IniDocument file(ProfileTextInAnsi(c.bytes, Latin1));
        EXPECT_EQ(file.ReadString("Menu", "File1", "-"), "&Datei");
        EXPECT_EQ(file.ReadString("Monitor", "MainForm", "-"), "Ger\xE4t ?");
    }
    // Without a mark the bytes are the text, whatever they hold.
    const std::string bytes("\xFE[A]\r\nx=\xFF\0y\r\n", 13);
    // A lone FE is no mark, so the conversion must not run; its fixed result would show up if it
    // did. The length 13 given above keeps the zero byte and what follows it.
    EXPECT_EQ(ProfileTextInAnsi(bytes, [](std::u16string_view) { return std::string("converted"); }), bytes);
}

TEST(ProfileText, IllFormedUnicodeGivesReplacementCharacters)
{
    // A sequence that starts well and is cut short gives one replacement for the part read: E2 82
    // before "z" is one U+FFFD. Where the second byte is already impossible after the first, as in
    // E0 80, ED A0 or F4 90, each byte is replaced by itself. The valid four-byte case becomes a
    // surrogate pair, and a last UTF-16 byte without a partner is dropped.
    const struct {
        const char* name;
        std::string body;
        ProfileEncoding encoding;
        std::u16string text;
    } cases[] = {
        {"a stray continuation byte", "a\x80z", ProfileEncoding::Utf8, u"a\uFFFDz"},
        {"a sequence cut by an ASCII byte", "a\xE2\x82z", ProfileEncoding::Utf8, u"a\uFFFDz"},
        {"a sequence cut at the end", "a\xF0\x9F\x98", ProfileEncoding::Utf8, u"a\uFFFD"},
        {"an overlong form", "\xC0\xAF", ProfileEncoding::Utf8, u"\uFFFD\uFFFD"},
        {"an overlong three-byte form", "\xE0\x80\xAF", ProfileEncoding::Utf8, u"\uFFFD\uFFFD\uFFFD"},
        {"an encoded surrogate", "\xED\xA0\x80", ProfileEncoding::Utf8, u"\uFFFD\uFFFD\uFFFD"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", ProfileEncoding::Utf8, u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"a four-byte sequence", "\xF0\x9F\x98\x80", ProfileEncoding::Utf8, u"\U0001F600"},
        {"the largest two-byte sequence", "\xDF\xBF", ProfileEncoding::Utf8, u"\u07FF"},
        {"an odd last byte of UTF-16", std::string("A\0B", 3), ProfileEncoding::Utf16LE, u"A"},
        {"no bytes", "", ProfileEncoding::Utf16BE, u""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecodeProfileUnicode(c.body, c.encoding), c.text) << c.name;
}

} // namespace
