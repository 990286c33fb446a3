#include "text/DateTime.h"

#include "support/AsciiCase.h"
#include "support/Exceptions.h"
#include "text/Format.h"

#include <cctype>
#include <optional>
#include <vector>

namespace {

std::string_view Trim(std::string_view text)
{
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

struct Number {
    int value;
    std::size_t digits;
};

// Unsigned numbers separated by `separator` (1 to 4 digits each); none on
// anything else.
std::optional<std::vector<Number>> Numbers(std::string_view text, char separator)
{
    std::vector<Number> numbers;
    std::size_t i = 0;
    for (;;) {
        const std::size_t start = i;
        int value = 0;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) && i - start < 4)
            value = value * 10 + (text[i++] - '0');
        if (i == start)
            return std::nullopt;
        numbers.push_back(Number{value, i - start});
        if (i == text.size())
            return numbers;
        if (text[i] != separator)
            return std::nullopt;
        ++i;
    }
}

// The order of day, month and year in a date format: 'd', 'm', 'y'.
std::string DateOrder(const std::string& format)
{
    std::string order;
    for (char c : format) {
        const char lower = AsciiLower(c);
        if ((lower == 'd' || lower == 'm' || lower == 'y') && order.find(lower) == std::string::npos)
            order += lower;
    }
    return order.size() == 3 ? order : std::string("mdy");
}

std::optional<TDateTime> ParseDate(std::string_view text, const TFormatSettings& settings)
{
    const auto numbers = Numbers(Trim(text), settings.DateSeparator);
    if (!numbers || numbers->size() != 3)
        return std::nullopt;
    const std::string order = DateOrder(settings.ShortDateFormat);
    int day = 0, month = 0, year = 0;
    bool shortYear = false;
    for (std::size_t i = 0; i < 3; ++i) {
        const int value = (*numbers)[i].value;
        switch (order[i]) {
        case 'd':
            day = value;
            break;
        case 'm':
            month = value;
            break;
        default:
            year = value;
            shortYear = (*numbers)[i].digits <= 2;
            break;
        }
    }
    if (shortYear)
        year += year < 50 ? 2000 : 1900;
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
        return std::nullopt;
    return EncodeDate(year, month, day);
}

std::optional<TDateTime> ParseTime(std::string_view text, const TFormatSettings& settings)
{
    text = Trim(text);
    int addHours = 0;
    bool twelveHour = false;
    for (const std::string* marker : {&settings.TimeAMString, &settings.TimePMString}) {
        if (marker->empty() || text.size() < marker->size())
            continue;
        if (EqualsIgnoringAsciiCase(text.substr(text.size() - marker->size()), *marker)) {
            twelveHour = true;
            addHours = marker == &settings.TimePMString ? 12 : 0;
            text = Trim(text.substr(0, text.size() - marker->size()));
            break;
        }
    }
    int msec = 0;
    if (const std::size_t dot = text.find(settings.DecimalSeparator); dot != std::string_view::npos) {
        const auto fraction = Numbers(text.substr(dot + 1), '\0');
        if (!fraction || fraction->size() != 1)
            return std::nullopt;
        msec = fraction->front().value;
        text = text.substr(0, dot);
    }
    const auto numbers = Numbers(text, settings.TimeSeparator);
    if (!numbers || numbers->empty() || numbers->size() > 3)
        return std::nullopt;
    int hour = (*numbers)[0].value;
    const int min = numbers->size() > 1 ? (*numbers)[1].value : 0;
    const int sec = numbers->size() > 2 ? (*numbers)[2].value : 0;
    if (twelveHour) {
        if (hour < 1 || hour > 12)
            return std::nullopt;
        hour = hour % 12 + addHours;
    }
    if (hour > 23 || min > 59 || sec > 59 || msec > 999)
        return std::nullopt;
    return EncodeTime(hour, min, sec, msec);
}

} // namespace

TDateTime StrToDate(std::string_view text, const TFormatSettings& settings)
{
    if (const auto date = ParseDate(text, settings))
        return *date;
    throw EConvertError(Format(RtlText::InvalidDate, {std::string(text)}));
}

TDateTime StrToTime(std::string_view text, const TFormatSettings& settings)
{
    if (const auto time = ParseTime(text, settings))
        return *time;
    throw EConvertError(Format(RtlText::InvalidTime, {std::string(text)}));
}

TDateTime StrToDateTime(std::string_view text, const TFormatSettings& settings)
{
    const std::string_view trimmed = Trim(text);
    const std::size_t space = trimmed.find(' ');
    const std::string_view first = trimmed.substr(0, space);
    const std::string_view rest =
        space == std::string_view::npos ? std::string_view{} : trimmed.substr(space + 1);
    if (const auto date = ParseDate(first, settings)) {
        if (Trim(rest).empty())
            return *date;
        if (const auto time = ParseTime(rest, settings))
            return *date + *time;
    } else if (const auto time = ParseTime(trimmed, settings)) {
        return *time;
    }
    throw EConvertError(Format(RtlText::InvalidDate, {std::string(text)}));
}
