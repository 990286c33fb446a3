// Number and date text: any text read as an integer, a float, a date, a time and a date with
// time, and used as the format of Format and FormatDateTime. EConvertError is the refusal; what
// is read is written and must read back.
#include "text/DateTime.h"
#include "support/Exceptions.h"
#include "text/Format.h"
#include "fuzz/FuzzDriver.h"
#include "text/NumberText.h"

#include <cmath>

std::vector<std::string> FuzzSeeds()
{
    const TDateTime when = EncodeDate(2026, 12, 14) + EncodeTime(9, 5, 3, 250);
    return {
        " -0x7FFFFFFF ",
        "$1F",
        IntToStr(-9223372036854775807LL - 1),
        FloatToStrF(-1234.5678e-12, TFloatFormat::ffExponent, 15, 3),
        DateTimeToStr(when),
        TimeToStr(when) + " PM",
        "%d %5.3s %-8x %.2f %e %g %n %u %p %% %1:s %*.*d",
        "dddd, d. mmmm yyyy hh:nn:ss.zzz am/pm \"text\" 'more' c t ddddd",
    };
}

void Fuzz(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const std::int64_t value = StrToInt64(text);
        if (StrToInt64(IntToStr(value)) != value)
            FuzzFail("an integer that does not read back");
    } catch (const EConvertError&) {
    }
    try {
        StrToInt(text);
    } catch (const EConvertError&) {
    }
    StrToIntDef(text, -1);
    try {
        const double value = StrToFloat(text);
        if (std::isfinite(value))
            StrToFloat(FloatToStr(value));
    } catch (const EConvertError&) {
    }
    for (TDateTime (*read)(std::string_view, const TFormatSettings&) :
         {&StrToDate, &StrToTime, &StrToDateTime}) {
        try {
            const TDateTime value = read(text, {});
            StrToDateTime(DateTimeToStr(value));
        } catch (const EConvertError&) {
        }
    }
    if (size <= 200) {
        try {
            Format(text, {42, "text", 2.5, -7, 3, 1234567.125, static_cast<const void*>(data), 'c'});
        } catch (const EConvertError&) {
        }
        FormatDateTime(text, 46370.3785);
    }
}
