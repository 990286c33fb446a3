#include "text/DateTime.h"

#include "support/AsciiCase.h"
#include "support/Exceptions.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace {

constexpr std::int64_t kMSecsPerDay = 24 * 60 * 60 * 1000;

// Days from 1 March of year 0 of the proleptic Gregorian calendar, shifted so
// that 30 December 1899 is day 0.
constexpr std::int64_t kDayZero = 693899;

std::int64_t DaysFromCivil(int year, int month, int day)
{
    year -= month <= 2;
    const std::int64_t era = year / 400;
    const std::int64_t yearOfEra = year - era * 400;
    const std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - kDayZero;
}

TDateParts CivilFromDays(std::int64_t days)
{
    days += kDayZero;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const std::int64_t dayOfEra = days - era * 146097;
    const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t mp = (5 * dayOfYear + 2) / 153;
    TDateParts parts;
    parts.Day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
    parts.Month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    parts.Year = static_cast<int>(yearOfEra + era * 400 + (parts.Month <= 2));
    return parts;
}

// Whole days and milliseconds of the day: the date counts toward zero, the
// time is the fraction's magnitude, as the class library splits them.
void Split(TDateTime value, std::int64_t& days, std::int64_t& msecs)
{
    days = static_cast<std::int64_t>(std::trunc(value));
    msecs = static_cast<std::int64_t>(std::llround(std::fabs(value - std::trunc(value)) * kMSecsPerDay));
    if (msecs >= kMSecsPerDay) {
        msecs -= kMSecsPerDay;
        days += value < 0 ? -1 : 1;
    }
}

std::string TwoDigits(int value)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02d", value);
    return buffer;
}

bool StartsWithIgnoringCase(std::string_view text, std::size_t at, std::string_view prefix)
{
    return text.size() - at >= prefix.size() &&
           EqualsIgnoringAsciiCase(text.substr(at, prefix.size()), prefix);
}

// True when the format has an am/pm specifier outside quotes.
bool UsesTwelveHours(std::string_view format)
{
    char quote = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (StartsWithIgnoringCase(format, i, "am/pm") || StartsWithIgnoringCase(format, i, "a/p") ||
                   StartsWithIgnoringCase(format, i, "ampm")) {
            return true;
        }
    }
    return false;
}

class DateTimeWriter {
public:
    DateTimeWriter(TDateTime value, const TFormatSettings& settings) : settings_(settings)
    {
        std::int64_t days = 0;
        std::int64_t msecs = 0;
        Split(value, days, msecs);
        date_ = CivilFromDays(days);
        time_.Hour = static_cast<int>(msecs / 3600000);
        time_.Min = static_cast<int>(msecs / 60000 % 60);
        time_.Sec = static_cast<int>(msecs / 1000 % 60);
        time_.MSec = static_cast<int>(msecs % 1000);
        dayOfWeek_ = static_cast<int>(((days + 6) % 7 + 7) % 7); // day 0 was a Saturday
        timeOfDay_ = msecs;
    }

    void Write(std::string_view format, int depth = 0)
    {
        // Nested short forms ("c" holds the short date format) go two levels deep at most.
        if (depth > 2)
            return;
        const bool twelveHours = UsesTwelveHours(format);
        bool afterHour = false;
        std::size_t i = 0;
        while (i < format.size()) {
            const char c = format[i];
            const char lower = AsciiLower(c);
            const std::size_t run = RunLength(format, i);
            bool hour = false;
            if (c == '\'' || c == '"') {
                const std::size_t end = format.find(c, i + 1);
                out_ += format.substr(i + 1,
                                      end == std::string_view::npos ? std::string_view::npos : end - i - 1);
                i = end == std::string_view::npos ? format.size() : end + 1;
                continue;
            }
            if (lower == 'a') {
                WriteAmPm(format, i);
                continue;
            }
            switch (lower) {
            case 'c':
                Write(settings_.ShortDateFormat, depth + 1);
                if (timeOfDay_ != 0) {
                    out_ += ' ';
                    Write(settings_.LongTimeFormat, depth + 1);
                }
                i += 1;
                break;
            case 'd':
                WriteDay(std::min<std::size_t>(run, 6), depth);
                i += std::min<std::size_t>(run, 6);
                break;
            case 'm':
                if (afterHour) {
                    out_ += run >= 2 ? TwoDigits(time_.Min) : std::to_string(time_.Min);
                    i += std::min<std::size_t>(run, 2);
                } else {
                    WriteMonth(std::min<std::size_t>(run, 4));
                    i += std::min<std::size_t>(run, 4);
                }
                break;
            case 'y':
                out_ += run <= 2 ? TwoDigits(date_.Year % 100) : std::to_string(date_.Year);
                i += run;
                break;
            case 'h': {
                int shown = time_.Hour;
                if (twelveHours) {
                    shown %= 12;
                    if (shown == 0)
                        shown = 12;
                }
                out_ += run >= 2 ? TwoDigits(shown) : std::to_string(shown);
                i += std::min<std::size_t>(run, 2);
                hour = true;
                break;
            }
            case 'n':
                out_ += run >= 2 ? TwoDigits(time_.Min) : std::to_string(time_.Min);
                i += std::min<std::size_t>(run, 2);
                break;
            case 's':
                out_ += run >= 2 ? TwoDigits(time_.Sec) : std::to_string(time_.Sec);
                i += std::min<std::size_t>(run, 2);
                break;
            case 'z': {
                char buffer[16];
                std::snprintf(buffer, sizeof buffer, run >= 3 ? "%03d" : "%d", time_.MSec);
                out_ += buffer;
                i += std::min<std::size_t>(run, 3);
                break;
            }
            case 't':
                Write(run >= 2 ? settings_.LongTimeFormat : settings_.ShortTimeFormat, depth + 1);
                i += std::min<std::size_t>(run, 2);
                break;
            case '/':
                out_ += settings_.DateSeparator;
                ++i;
                break;
            case ':':
                out_ += settings_.TimeSeparator;
                ++i;
                break;
            default:
                out_ += c;
                ++i;
                break;
            }
            // Blanks and separators between "h" and "m" keep the minute meaning.
            if (hour)
                afterHour = true;
            else if (lower != ' ' && lower != ':' && lower != '/')
                afterHour = false;
        }
    }

    const std::string& Text() const { return out_; }

private:
    static std::size_t RunLength(std::string_view format, std::size_t at)
    {
        std::size_t end = at;
        while (end < format.size() && AsciiLower(format[end]) == AsciiLower(format[at]))
            ++end;
        return end - at;
    }

    void WriteDay(std::size_t count, int depth)
    {
        switch (count) {
        case 1:
            out_ += std::to_string(date_.Day);
            break;
        case 2:
            out_ += TwoDigits(date_.Day);
            break;
        case 3:
            out_ += settings_.ShortDayNames[dayOfWeek_];
            break;
        case 4:
            out_ += settings_.LongDayNames[dayOfWeek_];
            break;
        case 5:
            Write(settings_.ShortDateFormat, depth + 1);
            break;
        default:
            Write(settings_.LongDateFormat, depth + 1);
            break;
        }
    }

    void WriteMonth(std::size_t count)
    {
        switch (count) {
        case 1:
            out_ += std::to_string(date_.Month);
            break;
        case 2:
            out_ += TwoDigits(date_.Month);
            break;
        case 3:
            out_ += settings_.ShortMonthNames[date_.Month - 1];
            break;
        default:
            out_ += settings_.LongMonthNames[date_.Month - 1];
            break;
        }
    }

    // "am/pm" and "a/p" keep the letter case of the format; "ampm" uses the settings' texts.
    void WriteAmPm(std::string_view format, std::size_t& i)
    {
        const bool pm = time_.Hour >= 12;
        if (StartsWithIgnoringCase(format, i, "am/pm")) {
            out_ += format.substr(pm ? i + 3 : i, 2);
            i += 5;
        } else if (StartsWithIgnoringCase(format, i, "a/p")) {
            out_ += format[pm ? i + 2 : i];
            i += 3;
        } else if (StartsWithIgnoringCase(format, i, "ampm")) {
            out_ += pm ? settings_.TimePMString : settings_.TimeAMString;
            i += 4;
        } else {
            out_ += format[i];
            ++i;
        }
    }

    const TFormatSettings& settings_;
    TDateParts date_;
    TTimeParts time_;
    int dayOfWeek_ = 0; // 0 = Sunday
    std::int64_t timeOfDay_ = 0;
    std::string out_;
};

} // namespace

bool IsLeapYear(int year)
{
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int DaysInMonth(int year, int month)
{
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

TDateTime EncodeDate(int year, int month, int day)
{
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
        throw EConvertError(RtlText::DateEncodeError);
    return static_cast<TDateTime>(DaysFromCivil(year, month, day));
}

TDateTime EncodeTime(int hour, int min, int sec, int msec)
{
    if (hour < 0 || hour > 23 || min < 0 || min > 59 || sec < 0 || sec > 59 || msec < 0 || msec > 999)
        throw EConvertError(RtlText::TimeEncodeError);
    return ((hour * 3600000.0) + (min * 60000.0) + (sec * 1000.0) + msec) / kMSecsPerDay;
}

TDateParts DecodeDate(TDateTime value)
{
    std::int64_t days = 0;
    std::int64_t msecs = 0;
    Split(value, days, msecs);
    return CivilFromDays(days);
}

TTimeParts DecodeTime(TDateTime value)
{
    std::int64_t days = 0;
    std::int64_t msecs = 0;
    Split(value, days, msecs);
    return {static_cast<int>(msecs / 3600000), static_cast<int>(msecs / 60000 % 60),
            static_cast<int>(msecs / 1000 % 60), static_cast<int>(msecs % 1000)};
}

int DayOfWeek(TDateTime value)
{
    std::int64_t days = 0;
    std::int64_t msecs = 0;
    Split(value, days, msecs);
    return static_cast<int>(((days + 6) % 7 + 7) % 7) + 1;
}

std::string FormatDateTime(std::string_view format, TDateTime value, const TFormatSettings& settings)
{
    DateTimeWriter writer(value, settings);
    writer.Write(format.empty() ? std::string_view("c") : format);
    return writer.Text();
}

std::string DateToStr(TDateTime value, const TFormatSettings& settings)
{
    return FormatDateTime(settings.ShortDateFormat, value, settings);
}

std::string TimeToStr(TDateTime value, const TFormatSettings& settings)
{
    return FormatDateTime(settings.LongTimeFormat, value, settings);
}

std::string DateTimeToStr(TDateTime value, const TFormatSettings& settings)
{
    return FormatDateTime("c", value, settings);
}
