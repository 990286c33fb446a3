#pragma once

// String helpers of the control set on 8-bit strings: filling, trimming,
// counting and searching characters, backslashes of paths, coded strings
// (fields in one string split by a delimiter character), point and
// rectangle text, and a keyed byte scramble for stored values. Positions
// count from 1; 0 means "none".

#include "support/Geometry.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TStringList;

// The delimiter of the font, point and rectangle texts.
inline constexpr char IDS_DEFAULTDELIMITER = ',';

std::string XKTFillString(int count, char ch);
std::string XKTSpace(int count);
// `s` filled up to `length` with `ch` on the left / right; never cut.
std::string XKTAddCharL(std::string_view s, int length, char ch);
std::string XKTAddCharR(std::string_view s, int length, char ch);
std::string XKTAddSpaceL(std::string_view s, int length);
std::string XKTAddSpaceR(std::string_view s, int length);
std::string XKTAddZeroL(std::string_view s, int length);
std::string XKTAddZeroR(std::string_view s, int length);
// Without leading / trailing / both characters up to the space (control characters too).
std::string XKTTrimL(std::string_view s);
std::string XKTTrimR(std::string_view s);
std::string XKTTrim(std::string_view s);
// Empty or spaces only.
bool XKTEmpty(std::string_view s);

int XKTCount(std::string_view s, char ch);
// The position of the last `ch`.
int XKTBackPos(char ch, std::string_view s);
std::string XKTReplaceChar(std::string_view s, char oldChar, char newChar);
// The position of the first digit. With a lead-byte test of a double-byte
// code page the byte after a lead byte is never taken as a digit.
int XKTScanToNumber(std::string_view s, bool (*isLeadByte)(unsigned char) = nullptr);
// The text before the first `ch`; `s` when there is none.
std::string XKTGetFirstString(std::string_view s, char ch);
// At most 255 characters after the first `ch`; `s` when there is none.
std::string XKTGetSecondString(std::string_view s, char ch);
// With a final backslash (a blank text always gets one).
std::string XKTSlashAdd(std::string_view s);
// Without its final backslash.
std::string XKTSlashRemove(std::string_view s);

std::string XKTCodeString(const std::vector<std::string>& fields, char delimiter);
std::string XKTCodeInt(const std::vector<std::int32_t>& values, char delimiter);
// Delimiters + 1; 0 for the empty text.
int XKTGetCodedCount(std::string_view s, char delimiter);
// Field `index` (from 0); empty when there are fewer fields.
std::string XKTGetCodedString(std::string_view s, char delimiter, int index);
// Field `index` as an integer; -1 when it is empty; EConvertError when it is not a number.
std::int32_t XKTGetCodedInt(std::string_view s, char delimiter, int index);
// Replaces field `index`, adding the delimiters missing before it.
void XKTSetCodedString(std::string& s, std::string_view value, char delimiter, int index);

// The fields of `s` into `list` (cleared first): every delimiter closes a
// field; the text after the last one counts only when it is not empty.
// Nothing for a missing list or an empty text.
void XKTParseToStrList(std::string_view s, char delimiter, TStringList* list);
// The divisors of `n` in ascending order into `list`, in decimal.
void XKTGetDivider(TStringList* list, int n);

std::string XKTPointToString(const TPoint& point);
// x and y split at the first delimiter, each trimmed, 0 for a non-number;
// (0, 0) without a delimiter or with nothing after it.
TPoint XKTStringToPoint(std::string_view s);
std::string XKTRectToString(const TRect& rect);
// Exactly four fields (0 for a non-number), else (0, 0, 0, 0).
TRect XKTStringToRect(std::string_view s);

// The keyed scramble of stored values: each byte XOR the high byte of a
// running 16-bit key, which then steps with the scrambled byte. Decoding
// with the same key restores the text.
std::string XKTEncode(std::string_view s, std::uint16_t key);
std::string XKTDecode(std::string_view s, std::uint16_t key);
