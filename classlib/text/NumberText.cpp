#include "text/NumberText.h"

#include "text/DecimalDigits.h"
#include "support/Exceptions.h"
#include "text/Format.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

std::string ExponentText(int exponent, int minDigits, bool plusSign)
{
    std::string text = exponent < 0 ? "-" : plusSign ? "+" : "";
    std::string digits = std::to_string(exponent < 0 ? -exponent : exponent);
    if (static_cast<int>(digits.size()) < minDigits)
        digits.insert(0, minDigits - digits.size(), '0');
    return text + digits;
}

bool ParseInt64(std::string_view text, std::int64_t& value)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    int base = 10;
    if (i < text.size() && text[i] == '$') {
        base = 16;
        ++i;
    } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    if (i == text.size())
        return false;
    std::uint64_t magnitude = 0;
    const char* first = text.data() + i;
    const char* last = text.data() + text.size();
    const auto [end, error] = std::from_chars(first, last, magnitude, base);
    if (error != std::errc() || end != last)
        return false;
    const std::uint64_t limit = negative ? std::uint64_t(1) << 63 : (std::uint64_t(1) << 63) - 1;
    // Hexadecimal may spell the two's complement of a negative number.
    if (base == 16 && !negative) {
        value = static_cast<std::int64_t>(magnitude);
        return true;
    }
    if (magnitude > limit)
        return false;
    value = negative ? static_cast<std::int64_t>(0 - magnitude) : static_cast<std::int64_t>(magnitude);
    return true;
}

} // namespace

std::string IntToStr(std::int64_t value)
{
    return std::to_string(value);
}

std::string UpperHex(std::uint64_t value, int minDigits)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    char buffer[16];
    char* start = buffer + sizeof buffer;
    do {
        *--start = kDigits[value & 15];
        value >>= 4;
    } while (value != 0);
    std::string text(start, buffer + sizeof buffer);
    if (static_cast<int>(text.size()) < minDigits)
        text.insert(0, static_cast<std::size_t>(minDigits) - text.size(), '0');
    return text;
}

std::string IntToHex(std::int64_t value, int digits)
{
    const bool fits32 = value >= std::numeric_limits<std::int32_t>::min() &&
                        value <= std::numeric_limits<std::int32_t>::max();
    return UpperHex(fits32 ? static_cast<std::uint32_t>(value) : static_cast<std::uint64_t>(value), digits);
}

std::int64_t StrToInt64(std::string_view text)
{
    std::int64_t value = 0;
    if (!ParseInt64(text, value))
        throw EConvertError(Format(RtlText::InvalidInteger, {text}));
    return value;
}

int StrToInt(std::string_view text)
{
    std::int64_t value = 0;
    if (!ParseInt64(text, value))
        throw EConvertError(Format(RtlText::InvalidInteger, {text}));
    // Hexadecimal of 32 bits spells a negative number.
    if (value > std::numeric_limits<std::int32_t>::max() &&
        value <= std::numeric_limits<std::uint32_t>::max() &&
        text.find_first_of("$xX") != std::string_view::npos)
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        throw EConvertError(Format(RtlText::InvalidInteger, {text}));
    return static_cast<int>(value);
}

int StrToIntDef(std::string_view text, int defaultValue)
{
    try {
        return StrToInt(text);
    } catch (const EConvertError&) {
        return defaultValue;
    }
}

std::string FloatToStrF(double value, TFloatFormat format, int precision, int digits,
                        const TFormatSettings& settings)
{
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value < 0 ? "-INF" : "INF";
    DecimalDigits decimal(value);
    switch (format) {
    case TFloatFormat::ffGeneral: {
        decimal.RoundToSignificant(precision < 1 ? 1 : precision);
        if (decimal.IsZero())
            return "0";
        const int exponent = decimal.Exponent();
        if (exponent > precision || exponent < -3) {
            std::string text = decimal.Negative() ? "-" : "";
            text += decimal.Digits()[0];
            if (decimal.Digits().size() > 1)
                text += settings.DecimalSeparator + decimal.Digits().substr(1);
            return text + "E" + ExponentText(exponent - 1, digits, false);
        }
        const int decimals = std::max(0, static_cast<int>(decimal.Digits().size()) - exponent);
        return decimal.Fixed(decimals, settings.DecimalSeparator, 0);
    }
    case TFloatFormat::ffExponent: {
        precision = precision < 1 ? 1 : precision;
        decimal.RoundToSignificant(precision);
        std::string mantissa = decimal.Digits();
        mantissa.resize(precision, '0');
        std::string text = decimal.Negative() && !decimal.IsZero() ? "-" : "";
        text += mantissa[0];
        if (precision > 1)
            text += settings.DecimalSeparator + mantissa.substr(1);
        return text + "E" + ExponentText(decimal.IsZero() ? 0 : decimal.Exponent() - 1, digits, true);
    }
    case TFloatFormat::ffFixed:
        return decimal.Fixed(digits, settings.DecimalSeparator, 0);
    case TFloatFormat::ffNumber:
        return decimal.Fixed(digits, settings.DecimalSeparator, settings.ThousandSeparator);
    }
    return {};
}

std::string FloatToStr(double value, const TFormatSettings& settings)
{
    return FloatToStrF(value, TFloatFormat::ffGeneral, 15, 0, settings);
}

double StrToFloat(std::string_view text, const TFormatSettings& settings)
{
    std::string plain(text);
    std::size_t start = plain.find_first_not_of(" \t");
    std::size_t end = plain.find_last_not_of(" \t");
    if (start == std::string::npos)
        throw EConvertError(Format(RtlText::InvalidFloat, {text}));
    plain = plain.substr(start, end - start + 1);
    for (char& c : plain)
        if (c == settings.DecimalSeparator)
            c = '.';
    const char* first = plain.data();
    if (*first == '+')
        ++first;
    double value = 0;
    const auto [stop, error] = std::from_chars(first, plain.data() + plain.size(), value);
    if (error != std::errc() || stop != plain.data() + plain.size())
        throw EConvertError(Format(RtlText::InvalidFloat, {text}));
    return value;
}
