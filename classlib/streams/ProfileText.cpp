/*
 * Turns the bytes of an INI file into ANSI text. The mark at the start picks the encoding: without
 * one the bytes pass through unchanged, otherwise the rest is decoded to UTF-16 and handed to the
 * caller's converter. Malformed UTF-8 raises no error here; it becomes replacement characters and
 * decoding goes on after it.
 */
#include "streams/ProfileText.h"

#include <cstdint>

namespace {

constexpr char16_t kReplacement = 0xFFFD;

void Append(std::u16string& text, std::uint32_t codePoint)
{
    if (codePoint < 0x10000) {
        text.push_back(static_cast<char16_t>(codePoint));
        return;
    }
    // Past 16 bits a surrogate pair is needed. U+1F600 leaves 0xF600 here: its upper ten bits,
    // 0x3D, give 0xD83D and its lower ten, 0x200, give 0xDE00.
    codePoint -= 0x10000;
    text.push_back(static_cast<char16_t>(0xD800 + (codePoint >> 10)));
    text.push_back(static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF)));
}

// UTF-8, an ill-formed part (its longest start of a valid sequence, or one byte) as U+FFFD.
std::u16string DecodeUtf8(std::string_view bytes)
{
    std::u16string text;
    // Enough for the whole result, since no sequence yields more UTF-16 units than it has bytes;
    // four bytes give at most two.
    text.reserve(bytes.size());
    std::size_t at = 0;
    while (at < bytes.size()) {
        const auto lead = static_cast<std::uint8_t>(bytes[at++]);
        if (lead < 0x80) {
            text.push_back(lead);
            continue;
        }
        int following = 0;
        std::uint8_t low = 0x80, high = 0xBF; // range of the second byte
        std::uint32_t codePoint = 0;
        // 0xC0 and 0xC1 could only start overlong forms, so they end in the last branch together
        // with stray continuation bytes.
        if (lead >= 0xC2 && lead <= 0xDF) {
            following = 1;
            codePoint = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            following = 2;
            codePoint = lead & 0x0F;
            if (lead == 0xE0)
                low = 0xA0; // no overlong forms
            else if (lead == 0xED)
                high = 0x9F; // no surrogates
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            following = 3;
            codePoint = lead & 0x07;
            if (lead == 0xF0)
                low = 0x90;
            else if (lead == 0xF4)
                high = 0x8F; // nothing beyond U+10FFFF
        } else {
            text.push_back(kReplacement);
            continue;
        }
        bool whole = true;
        for (int n = 0; n < following; ++n) {
            // The byte that breaks the sequence starts the next one.
            const auto next = at < bytes.size() ? static_cast<std::uint8_t>(bytes[at]) : std::uint8_t{0};
            // A failing byte is not consumed: E2 82 41 gives one U+FFFD, and 41 is then read
            // afresh as "A".
            whole = at < bytes.size() && next >= low && next <= high;
            if (!whole)
                break;
            // Each continuation byte adds six bits: E2 82 AC goes from 0x02 to 0x82 to 0x20AC.
            codePoint = (codePoint << 6) | (next & 0x3F);
            ++at;
            // The narrowed range applies to the second byte alone; later ones may be anything from
            // 0x80 to 0xBF.
            low = 0x80;
            high = 0xBF;
        }
        if (whole)
            Append(text, codePoint);
        else
            text.push_back(kReplacement);
    }
    return text;
}

std::u16string DecodeUtf16(std::string_view bytes, bool bigEndian)
{
    std::u16string text(bytes.size() / 2, u'\0');
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto first = static_cast<std::uint8_t>(bytes[2 * i]);
        const auto second = static_cast<std::uint8_t>(bytes[2 * i + 1]);
        text[i] = static_cast<char16_t>(bigEndian ? (first << 8) | second : (second << 8) | first);
    }
    return text;
}

} // namespace

ProfileMark ProfileMarkOf(std::string_view bytes)
{
    // substr stops at the end of the input, so a file shorter than a mark simply compares unequal.
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
        return {ProfileEncoding::Utf8, 3};
    if (bytes.substr(0, 2) == "\xFF\xFE")
        return {ProfileEncoding::Utf16LE, 2};
    if (bytes.substr(0, 2) == "\xFE\xFF")
        return {ProfileEncoding::Utf16BE, 2};
    return {};
}

std::u16string DecodeProfileUnicode(std::string_view body, ProfileEncoding encoding)
{
    switch (encoding) {
    case ProfileEncoding::Utf8:
        return DecodeUtf8(body);
    case ProfileEncoding::Utf16LE:
    case ProfileEncoding::Utf16BE:
        return DecodeUtf16(body, encoding == ProfileEncoding::Utf16BE);
    // Converting from the ANSI code page is not done here, so this encoding gives an empty text;
    // ProfileTextInAnsi returns before it would ask.
    case ProfileEncoding::Ansi:
        break;
    }
    return {};
}

std::string ProfileTextInAnsi(std::string_view bytes, const ToAnsiText& toAnsi)
{
    const ProfileMark mark = ProfileMarkOf(bytes);
    if (mark.encoding == ProfileEncoding::Ansi)
        return std::string(bytes);
    return toAnsi(DecodeProfileUnicode(bytes.substr(mark.length), mark.encoding));
}
