#include "delivery/HtmlScraping.h"

#include "support/AsciiCase.h"
#include "base/Qzcore.h"

#include <cstdlib>
#include <utility>

namespace crashreport {

const std::vector<std::string> kInputEnd = {">", "/>"};
const std::vector<std::string> kTextAreaEnd = {"</textarea>", "/>"};
const std::vector<std::string> kOptionEnd = {"</option>"};
const std::vector<std::string> kSelectEnd = {"</select>"};
const std::vector<std::string> kAttributeEnd = {" ", ">", "/>"};

namespace {

constexpr int kBugCountLimit = 9999;

const std::pair<const char*, char> kEntities[] = {
    {"&Aacute;", '\xC1'}, {"&Eacute;", '\xC9'}, {"&Iacute;", '\xCD'}, {"&Oacute;", '\xD3'},
    {"&Uacute;", '\xDA'}, {"&Yacute;", '\xDD'}, {"&aacute;", '\xE1'}, {"&eacute;", '\xE9'},
    {"&iacute;", '\xED'}, {"&oacute;", '\xF3'}, {"&uacute;", '\xFA'}, {"&yacute;", '\xFD'},
    {"&Acirc;", '\xC2'},  {"&Ecirc;", '\xCA'},  {"&Icirc;", '\xCE'},  {"&Ocirc;", '\xD4'},
    {"&Ucirc;", '\xDB'},  {"&acirc;", '\xE2'},  {"&ecirc;", '\xEA'},  {"&icirc;", '\xEE'},
    {"&ocirc;", '\xF4'},  {"&ucirc;", '\xFB'},  {"&Agrave;", '\xC0'}, {"&Egrave;", '\xC8'},
    {"&Igrave;", '\xCC'}, {"&Ograve;", '\xD2'}, {"&Ugrave;", '\xD9'}, {"&agrave;", '\xE0'},
    {"&egrave;", '\xE8'}, {"&igrave;", '\xEC'}, {"&ograve;", '\xF2'}, {"&ugrave;", '\xF9'},
    {"&Auml;", '\xC4'},   {"&Euml;", '\xCB'},   {"&Iuml;", '\xCF'},   {"&Ouml;", '\xD6'},
    {"&auml;", '\xE4'},   {"&euml;", '\xEB'},   {"&iuml;", '\xEF'},   {"&ouml;", '\xF6'},
    {"&uuml;", '\xFC'},   {"&yuml;", '\xFF'},   {"&Atilde;", '\xC3'}, {"&atilde;", '\xE3'},
    {"&Otilde;", '\xD5'}, {"&otilde;", '\xF5'}, {"&aring;", '\xE5'},  {"&Aring;", '\xC5'},
    {"&Oslash;", '\xD8'}, {"&oslash;", '\xF8'}, {"&AElig;", '\xC6'},  {"&aelig;", '\xE6'},
    {"&Ntilde;", '\xD1'}, {"&ntilde;", '\xF1'}, {"&Ccedil;", '\xC7'}, {"&ccedil;", '\xE7'},
    {"&szlig;", '\xDF'},  {"&THORN;", '\xDE'},  {"&thorn;", '\xFE'},  {"&ETH;", '\xD0'},
    {"&eth;", '\xF0'},    {"&amp;", '&'},       {"&quot;", '"'},      {"&lt;", '<'},
    {"&gt;", '>'},        {"&nbsp;", ' '}};
static_assert(sizeof kEntities / sizeof kEntities[0] == 66);

bool StartsWithIgnoringCase(const std::string& text, std::size_t at, const std::string& prefix)
{
    return text.size() - at >= prefix.size() &&
           EqualsIgnoringAsciiCase(std::string_view(text).substr(at, prefix.size()), prefix);
}

std::string RemoveSpacesAroundEquals(std::string text)
{
    for (std::size_t at = text.find('='); at != std::string::npos; at = text.find('=', at + 1)) {
        std::size_t end = at + 1;
        while (end < text.size() && text[end] == ' ')
            ++end;
        text.erase(at + 1, end - at - 1);
        std::size_t begin = at;
        while (begin > 0 && text[begin - 1] == ' ')
            --begin;
        text.erase(begin, at - begin);
        at = begin;
    }
    return text;
}

std::string DecodeNumericEntities(const std::string& text)
{
    std::string out;
    std::size_t at = 0;
    while (true) {
        std::size_t found = text.find("&#", at);
        if (found == std::string::npos)
            break;
        std::size_t end = text.find(';', found + 2);
        const std::string digits =
            end == std::string::npos ? std::string() : text.substr(found + 2, end - found - 2);
        const bool number = !digits.empty() && digits.size() <= 3 &&
                            digits.find_first_not_of("0123456789") == std::string::npos &&
                            std::atoi(digits.c_str()) < 256;
        out += text.substr(at, found - at);
        if (number) {
            out += static_cast<char>(std::atoi(digits.c_str()));
            at = end + 1;
        } else {
            out += "&#";
            at = found + 2;
        }
    }
    return out + text.substr(at);
}

// The attribute's value, unquoted, read from `position`.
std::string Attribute(const std::string& content, const char* name, std::size_t& position)
{
    return Unquote(TagContent(content, name, kAttributeEnd, position));
}

// Each content of the tags beginning with `start`, until `visit` answers true.
template <class Visit>
void ForEachTag(const std::string& page, const std::string& start, const std::vector<std::string>& end,
                Visit visit)
{
    std::size_t position = 0;
    while (true) {
        const std::size_t before = position;
        std::string content = TagContent(page, start, end, position);
        if (position == before) // no further tag
            return;
        if (visit(content))
            return;
    }
}

std::string DropTrailingSlash(std::string content)
{
    if (!content.empty() && content.back() == '/')
        content.pop_back();
    return content;
}

// The selected option's value in a select's content; empty when none is selected.
std::string SelectedOption(const std::string& content)
{
    std::string value;
    ForEachTag(content, "<option ", kOptionEnd, [&](const std::string& option) {
        if (AsciiLowerCase(option).find("selected") == std::string::npos)
            return false;
        std::size_t at = 0;
        value = Attribute(option, "value=", at);
        return true;
    });
    return value;
}

std::string OptionByTitle(const std::string& content, const std::string& title)
{
    std::string result;
    ForEachTag(content, "<option ", kOptionEnd, [&](const std::string& option) {
        std::size_t at = 0;
        const std::string value = Attribute(option, "value=", at);
        std::string text = option.substr(at);
        for (std::size_t amp = text.find('&'); amp != std::string::npos; amp = text.find('&', amp)) {
            const std::size_t space = text.find(' ', amp);
            text.erase(amp, space == std::string::npos ? std::string::npos : space - amp);
        }
        if (std::size_t close = text.find('>'); close != std::string::npos)
            text.erase(0, close + 1);
        if (!EqualsIgnoringAsciiCase(Trim(text), title))
            return false;
        result = value;
        return true;
    });
    return result;
}

// Visits the content of the first tag of that kind whose "name=" is `name`, from after the name.
template <class Visit>
bool FirstNamedTag(const std::string& page, const std::string& start, const std::vector<std::string>& end,
                   const std::string& name, Visit visit)
{
    bool found = false;
    ForEachTag(page, start, end, [&](const std::string& tag) {
        std::string content = DropTrailingSlash(tag);
        std::size_t at = 0;
        if (!EqualsIgnoringAsciiCase(Attribute(content, "name=", at), name))
            return false;
        found = visit(content, at);
        return true;
    });
    return found;
}

} // namespace

std::string TagContent(const std::string& page, const std::string& start,
                       const std::vector<std::string>& endMarkers, std::size_t& position)
{
    const std::size_t found = AsciiLowerCase(page).find(AsciiLowerCase(start), position);
    if (found == std::string::npos || start.empty())
        return {};
    const std::size_t begin = found + start.size();
    bool inTag = true, doubleQuote = false, singleQuote = false;
    std::size_t at = begin;
    for (; at < page.size(); ++at) {
        if ((!doubleQuote && !singleQuote) || !inTag) {
            bool end = false;
            for (const std::string& marker : endMarkers)
                end = end || StartsWithIgnoringCase(page, at, marker);
            if (end)
                break;
        }
        const char c = page[at];
        if (inTag) {
            if (c == '"')
                doubleQuote = !doubleQuote;
            else if (c == '\'')
                singleQuote = !singleQuote;
            else if (c == '>' && !doubleQuote && !singleQuote)
                inTag = false;
        } else if (c == '<') {
            inTag = true;
        }
    }
    position = at;
    return DecodeEntities(RemoveSpacesAroundEquals(Trim(page.substr(begin, at - begin))));
}

std::string DecodeEntities(const std::string& text)
{
    std::string out = text;
    for (const auto& [name, c] : kEntities)
        out = QuickStringReplace(out, name, std::string(1, c));
    return DecodeNumericEntities(out);
}

std::string Unquote(const std::string& text)
{
    std::string out = text;
    if (!out.empty() && (out.front() == '"' || out.front() == '\''))
        out.erase(0, 1);
    if (!out.empty() && (out.back() == '"' || out.back() == '\''))
        out.pop_back();
    return out;
}

bool InputValue(const std::string& page, const std::string& name, std::string& value)
{
    bool found = false;
    ForEachTag(page, "<input ", kInputEnd, [&](const std::string& tag) {
        const std::string content = DropTrailingSlash(tag);
        std::size_t at = 0;
        const std::string tagName = Attribute(content, "name=", at);
        if (at == 0)
            return false; // no name at all
        const std::string tagValue = Attribute(content, "value=", at);
        if (!EqualsIgnoringAsciiCase(tagName, name) || tagValue.empty())
            return false;
        value = tagValue;
        found = true;
        return true;
    });
    return found;
}

bool TextAreaContent(const std::string& page, const std::string& name, std::string& text)
{
    return FirstNamedTag(page, "<textarea ", kTextAreaEnd, name,
                         [&](const std::string& content, std::size_t) {
                             const std::size_t close = content.find('>');
                             if (close == std::string::npos)
                                 return false;
                             text = Trim(content.substr(close + 1));
                             return true;
                         });
}

bool SelectByTitle(const std::string& page, const std::string& name, const std::string& title,
                   std::string& value)
{
    return FirstNamedTag(page, "<select ", kSelectEnd, name, [&](const std::string& content, std::size_t at) {
        value = OptionByTitle(content.substr(at), title);
        return true;
    });
}

bool SelectDefault(const std::string& page, const std::string& name, std::string& value)
{
    return FirstNamedTag(page, "<select ", kSelectEnd, name, [&](const std::string& content, std::size_t at) {
        value = SelectedOption(content.substr(at));
        return true;
    });
}

std::string TextAfterMarker(const std::string& page, const std::string& marker, int occurrence)
{
    const std::string lower = AsciiLowerCase(page), lowerMarker = AsciiLowerCase(marker);
    if (lowerMarker.empty())
        return {};
    std::size_t at = 0, found = std::string::npos;
    for (int i = 0; i < occurrence; ++i) {
        found = lower.find(lowerMarker, at);
        if (found == std::string::npos)
            return {};
        at = found + lowerMarker.size();
    }
    const std::size_t end = lower.find_first_of(" \"&'<>\\", at);
    return lower.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

bool RaiseBugCount(const std::string& value, std::string& raised)
{
    raised = value;
    const std::size_t dash = value.find(" - ");
    if (dash == std::string::npos)
        return true;
    const std::size_t begin = dash + 3;
    const std::size_t close = value.find(']', begin);
    const std::size_t end = close == std::string::npos ? value.size() : close;
    const std::string digits = value.substr(begin, end - begin);
    const bool number =
        !digits.empty() && digits.size() <= 9 &&
        digits.find_first_not_of("0123456789", digits[0] == '-' ? 1 : 0) == std::string::npos &&
        digits != "-";
    if (!number)
        return true;
    const int count = std::atoi(digits.c_str());
    if (count >= kBugCountLimit)
        return false;
    raised = value.substr(0, begin) + std::to_string(count + 1) + value.substr(end);
    return true;
}

} // namespace crashreport
