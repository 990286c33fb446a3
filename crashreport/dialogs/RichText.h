// The report's plain-text parts as coloured rich text for the detailed dialog's read-only
// pages: the general part, the assembler and the CPU section.
#pragma once

#include <string>
#include <string_view>

namespace crashreport {

// What a document's header and size mark name: the user's ANSI code page, language and
// character set, the fixed-pitch face and its size in points.
struct TQzRichTextStyle {
    int codePage = 1252;
    int language = 1033;
    int charSet = 0;
    std::string face = "Lucida Console";
    int points = 8;
};

// Backslashes doubled, braces after a backslash, each CRLF as "\par" and CRLF.
std::string EscapeRichText(std::string_view text);

// First line in colour 1 and bold, section titles bold in colour 3, rules in colour 3, item
// lines with their number in colour 5, label in colour 2 and value in colour 4.
std::string GeneralRichText(std::string_view text, const TQzRichTextStyle& style);
// Of lines with `digits`-digit addresses (8 or 16): addresses in colour 5, the mnemonic bold in
// colour 4, the operands in colour 7, comments from ";" in colour 6.
std::string AssemblerRichText(std::string_view text, const TQzRichTextStyle& style, int digits);
// The CPU section of `digits`-digit addresses (8 or 16). `stackTabTwips`: the tab stop of the
// stack and memory-dump headings, the width of their stack column's dashes in twips.
std::string CpuRichText(std::string_view text, const TQzRichTextStyle& style, int digits, int stackTabTwips);

} // namespace crashreport
