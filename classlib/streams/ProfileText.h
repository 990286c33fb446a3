#pragma once

// The text of an INI file as the system's profile reader takes it: by a
// byte-order mark at its start as UTF-8 or UTF-16 (little- or big-endian),
// else as text in the ANSI code page. Its ANSI calls hand the values back in
// the ANSI code page.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

enum class ProfileEncoding { Ansi, Utf8, Utf16LE, Utf16BE };

struct ProfileMark {
    ProfileEncoding encoding = ProfileEncoding::Ansi;
    std::size_t length = 0; // bytes of the mark
};

ProfileMark ProfileMarkOf(std::string_view bytes);

// The bytes after a mark of `encoding` (not Ansi) as UTF-16. Each ill-formed
// part of UTF-8 gives one U+FFFD; an odd last byte of UTF-16 is dropped.
std::u16string DecodeProfileUnicode(std::string_view body, ProfileEncoding encoding);

// Converts UTF-16 text into the ANSI code page.
using ToAnsiText = std::function<std::string(std::u16string_view)>;

// The file's text in the ANSI code page: a file without a mark as it is, one
// with a mark decoded and then converted by `toAnsi`.
std::string ProfileTextInAnsi(std::string_view bytes, const ToAnsiText& toAnsi);
