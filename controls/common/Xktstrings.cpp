#include "common/Xktstrings.h"

#include "text/NumberText.h"
#include "persistence/StringList.h"

#include <algorithm>

namespace {

bool IsBlankChar(char c)
{
    return static_cast<unsigned char>(c) <= ' ';
}

std::string Scramble(std::string_view s, std::uint16_t key, bool encode)
{
    std::string result(s.size(), '\0');
    std::uint32_t k = key;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const auto in = static_cast<unsigned char>(s[i]);
        const auto out = static_cast<unsigned char>(in ^ (k >> 8));
        result[i] = static_cast<char>(out);
        k = ((k + (encode ? out : in)) * 77190u + 56051u) & 0xFFFFu;
    }
    return result;
}

} // namespace

std::string XKTFillString(int count, char ch)
{
    return count > 0 ? std::string(static_cast<std::size_t>(count), ch) : std::string();
}

std::string XKTSpace(int count)
{
    return XKTFillString(count, ' ');
}

std::string XKTAddCharL(std::string_view s, int length, char ch)
{
    return XKTFillString(length - static_cast<int>(s.size()), ch) + std::string(s);
}

std::string XKTAddCharR(std::string_view s, int length, char ch)
{
    return std::string(s) + XKTFillString(length - static_cast<int>(s.size()), ch);
}

std::string XKTAddSpaceL(std::string_view s, int length)
{
    return XKTAddCharL(s, length, ' ');
}

std::string XKTAddSpaceR(std::string_view s, int length)
{
    return XKTAddCharR(s, length, ' ');
}

std::string XKTAddZeroL(std::string_view s, int length)
{
    return XKTAddCharL(s, length, '0');
}

std::string XKTAddZeroR(std::string_view s, int length)
{
    return XKTAddCharR(s, length, '0');
}

std::string XKTTrimL(std::string_view s)
{
    std::size_t first = 0;
    while (first < s.size() && IsBlankChar(s[first]))
        ++first;
    return std::string(s.substr(first));
}

std::string XKTTrimR(std::string_view s)
{
    std::size_t end = s.size();
    while (end > 0 && IsBlankChar(s[end - 1]))
        --end;
    return std::string(s.substr(0, end));
}

std::string XKTTrim(std::string_view s)
{
    return XKTTrimL(XKTTrimR(s));
}

bool XKTEmpty(std::string_view s)
{
    return std::all_of(s.begin(), s.end(), [](char c) { return c == ' '; });
}

int XKTCount(std::string_view s, char ch)
{
    return static_cast<int>(std::count(s.begin(), s.end(), ch));
}

int XKTBackPos(char ch, std::string_view s)
{
    const std::size_t found = s.rfind(ch);
    return found == std::string_view::npos ? 0 : static_cast<int>(found) + 1;
}

std::string XKTReplaceChar(std::string_view s, char oldChar, char newChar)
{
    std::string result(s);
    std::replace(result.begin(), result.end(), oldChar, newChar);
    return result;
}

int XKTScanToNumber(std::string_view s, bool (*isLeadByte)(unsigned char))
{
    for (std::size_t i = 0; i < s.size(); ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c >= '0' && c <= '9')
            return static_cast<int>(i) + 1;
        if (isLeadByte && isLeadByte(c))
            ++i;
    }
    return 0;
}

std::string XKTGetFirstString(std::string_view s, char ch)
{
    const std::size_t found = s.find(ch);
    return std::string(found == std::string_view::npos ? s : s.substr(0, found));
}

std::string XKTGetSecondString(std::string_view s, char ch)
{
    const std::size_t found = s.find(ch);
    return std::string(found == std::string_view::npos ? s : s.substr(found + 1, 255));
}

std::string XKTSlashAdd(std::string_view s)
{
    if (!XKTEmpty(s) && s.back() == '\\')
        return std::string(s);
    return std::string(s) + '\\';
}

std::string XKTSlashRemove(std::string_view s)
{
    if (XKTEmpty(s) || s.back() != '\\')
        return std::string(s);
    return std::string(s.substr(0, s.size() - 1));
}

std::string XKTCodeString(const std::vector<std::string>& fields, char delimiter)
{
    std::string result;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0)
            result += delimiter;
        result += fields[i];
    }
    return result;
}

std::string XKTCodeInt(const std::vector<std::int32_t>& values, char delimiter)
{
    std::vector<std::string> fields;
    for (std::int32_t value : values)
        fields.push_back(std::to_string(value));
    return XKTCodeString(fields, delimiter);
}

int XKTGetCodedCount(std::string_view s, char delimiter)
{
    return s.empty() ? 0 : XKTCount(s, delimiter) + 1;
}

std::string XKTGetCodedString(std::string_view s, char delimiter, int index)
{
    if (index < 0)
        return {};
    std::size_t start = 0;
    for (int passed = 0; passed < index; ++passed) {
        const std::size_t found = s.find(delimiter, start);
        if (found == std::string_view::npos)
            return {};
        start = found + 1;
    }
    const std::size_t end = s.find(delimiter, start);
    return std::string(s.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
}

std::int32_t XKTGetCodedInt(std::string_view s, char delimiter, int index)
{
    const std::string field = XKTGetCodedString(s, delimiter, index);
    return field.empty() ? -1 : StrToInt(field);
}

void XKTSetCodedString(std::string& s, std::string_view value, char delimiter, int index)
{
    std::size_t pos = 0;
    int passed = 0;
    while (passed < index && pos < s.size()) {
        if (s[pos] == delimiter)
            ++passed;
        ++pos;
    }
    std::size_t start = pos;
    std::size_t end = pos;
    if (passed < index) {
        s.append(static_cast<std::size_t>(index - passed), delimiter);
        start = end = s.size();
    } else {
        while (end < s.size() && s[end] != delimiter)
            ++end;
    }
    s.replace(start, end - start, value);
}

void XKTParseToStrList(std::string_view s, char delimiter, TStringList* list)
{
    if (!list || s.empty())
        return;
    list->Clear();
    std::size_t start = 0;
    for (std::size_t found; (found = s.find(delimiter, start)) != std::string_view::npos; start = found + 1)
        list->Add(std::string(s.substr(start, found - start)));
    if (start < s.size())
        list->Add(std::string(s.substr(start)));
}

void XKTGetDivider(TStringList* list, int n)
{
    if (!list)
        return;
    list->Clear();
    list->SetDuplicates(TDuplicates::dupIgnore);
    list->SetSorted(true);
    const int half = n / 2;
    for (int k = 1; k - 1 < half; ++k) {
        if (n % k != 0)
            continue;
        list->Add(XKTAddSpaceL(std::to_string(k), 6));
        list->Add(XKTAddSpaceL(std::to_string(n / k), 6));
        if (k >= n / k)
            break;
    }
    list->SetSorted(false);
    for (int i = 0; i < list->Count(); ++i)
        list->Put(i, XKTTrimL(list->Get(i)));
}

std::string XKTPointToString(const TPoint& point)
{
    return XKTCodeInt({point.X, point.Y}, IDS_DEFAULTDELIMITER);
}

TPoint XKTStringToPoint(std::string_view s)
{
    const std::size_t found = s.find(IDS_DEFAULTDELIMITER);
    if (found == std::string_view::npos || found + 1 == s.size())
        return {};
    return {StrToIntDef(XKTTrim(s.substr(0, found)), 0), StrToIntDef(XKTTrim(s.substr(found + 1)), 0)};
}

std::string XKTRectToString(const TRect& rect)
{
    return XKTCodeInt({rect.Left, rect.Top, rect.Right, rect.Bottom}, IDS_DEFAULTDELIMITER);
}

TRect XKTStringToRect(std::string_view s)
{
    if (XKTGetCodedCount(s, IDS_DEFAULTDELIMITER) != 4)
        return {};
    auto field = [s](int index) { return StrToIntDef(XKTGetCodedString(s, IDS_DEFAULTDELIMITER, index), 0); };
    return {field(0), field(1), field(2), field(3)};
}

std::string XKTEncode(std::string_view s, std::uint16_t key)
{
    return Scramble(s, key, true);
}

std::string XKTDecode(std::string_view s, std::uint16_t key)
{
    return Scramble(s, key, false);
}
