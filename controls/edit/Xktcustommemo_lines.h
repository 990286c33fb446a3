#pragma once

// The memo's lines (the paragraphs between CR LF breaks, counted from 0)
// as edits of its text: each operation gives the replacements that the memo
// then makes through its edit engine, so that they can be undone.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Replace `count` characters at the 1-based `start` by `text`.
struct TXKTTextEdit {
    std::int32_t start = 1;
    std::int32_t count = 0;
    std::string text;
};

void XKTApplyTextEdit(std::string& text, const TXKTTextEdit& edit);

// `GetLineParas`: the 1-based start of line `line` (after its LF) and its
// length without the line break; false when the text has fewer lines.
bool XKTLineParas(std::string_view text, std::int32_t line, std::int32_t& start, std::int32_t& length);
std::int32_t XKTLineCount(std::string_view text);
std::string XKTGetLine(std::string_view text, std::int32_t line);

// `SetLine`: the line's characters become `value`; nothing for a line the
// text does not have.
std::vector<TXKTTextEdit> XKTSetLineEdits(std::string_view text, std::int32_t line, std::string_view value);
// `InsertAtLine`: `value` becomes line `line`; past the last line it is
// appended as a new last line; an empty text takes it alone.
std::vector<TXKTTextEdit> XKTInsertLineEdits(std::string_view text, std::int32_t line,
                                             std::string_view value);
// `DeleteLine`: the line goes together with one of its line breaks.
std::vector<TXKTTextEdit> XKTDeleteLineEdits(std::string_view text, std::int32_t line);
// `MoveLine`: line `from` ends up as line `to` of the result.
std::vector<TXKTTextEdit> XKTMoveLineEdits(std::string_view text, std::int32_t from, std::int32_t to);
// `ExchangeLines`: the two lines' texts are swapped.
std::vector<TXKTTextEdit> XKTExchangeLinesEdits(std::string_view text, std::int32_t a, std::int32_t b);
