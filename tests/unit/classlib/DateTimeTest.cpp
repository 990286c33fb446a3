#include "text/DateTime.h"
#include "support/Exceptions.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(DateTime, DaysCountFromTheLastDaysOf1899)
{
    const struct {
        int year, month, day;
        double days;
    } cases[] = {
        {1899, 12, 30, 0},  {1899, 12, 31, 1},       {1899, 12, 29, -1},   {1900, 1, 1, 2},
        {1900, 3, 1, 61},   {2000, 1, 1, 36526},     {2000, 2, 29, 36585}, {2000, 3, 1, 36586},
        {1, 1, 1, -693593}, {9999, 12, 31, 2958465},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EncodeDate(c.year, c.month, c.day), c.days) << c.year << "-" << c.month << "-" << c.day;
        const TDateParts parts = DecodeDate(c.days);
        EXPECT_EQ(parts.Year, c.year);
        EXPECT_EQ(parts.Month, c.month);
        EXPECT_EQ(parts.Day, c.day);
    }
    EXPECT_EQ(DayOfWeek(EncodeDate(2026, 12, 13)), 1); // a Sunday
    EXPECT_EQ(DayOfWeek(EncodeDate(1899, 12, 30)), 7);
}

TEST(DateTime, EncodingRefusesDatesAndTimesThatDoNotExist)
{
    const auto encodeDate = [](int y, int m, int d) { return EncodeDate(y, m, d); };
    EXPECT_THROW(encodeDate(2001, 2, 29), EConvertError);
    EXPECT_THROW(encodeDate(1900, 2, 29), EConvertError);
    EXPECT_THROW(encodeDate(2000, 13, 1), EConvertError);
    EXPECT_THROW(encodeDate(0, 1, 1), EConvertError);
    EXPECT_THROW(encodeDate(2000, 4, 31), EConvertError);
    EXPECT_THROW(EncodeTime(24, 0, 0, 0), EConvertError);
    EXPECT_THROW(EncodeTime(0, 60, 0, 0), EConvertError);
    EXPECT_THROW(EncodeTime(0, 0, 0, 1000), EConvertError);
    const TTimeParts time = DecodeTime(EncodeTime(23, 59, 59, 999));
    EXPECT_EQ(time.Hour, 23);
    EXPECT_EQ(time.Min, 59);
    EXPECT_EQ(time.Sec, 59);
    EXPECT_EQ(time.MSec, 999);
}

TEST(DateTime, TextFormsUseTheClassLibraryLetters)
{
    const TDateTime morning = EncodeDate(2026, 12, 13) + EncodeTime(5, 7, 9, 45);
    const TDateTime evening = EncodeDate(2026, 3, 2) + EncodeTime(17, 30, 0, 0);
    const TDateTime midnight = EncodeDate(2026, 3, 2);
    const struct {
        const char* format;
        TDateTime value;
        const char* text;
    } cases[] = {
        {"yyyy-mm-dd hh:nn:ss", morning, "2026-12-13 05:07:09"},
        {"yyyymmddhhnnss", morning, "20261213050709"},
        {"d/m/yy", evening, "2/3/26"},
        {"dd.mm.yyyy", evening, "02.03.2026"},
        {"ddd, mmm d", morning, "Sun, Dec 13"},
        {"dddd mmmm", evening, "Monday March"},
        {"h:n:s.zzz", morning, "5:7:9.045"},
        {"hh:mm", evening, "17:30"},
        {"h:mm am/pm", evening, "5:30 pm"},
        {"h:mm AM/PM", morning, "5:07 AM"},
        {"h a/p", midnight, "12 a"},
        {"hh:nn ampm", evening, "05:30 PM"},
        {"'at' hh \"o'clock\"", evening, "at 17 o'clock"},
        {"c", morning, "12/13/2026 5:07:09 AM"},
        {"c", midnight, "3/2/2026"},
        {"ddddd t", evening, "3/2/2026 5:30 PM"},
        {"tt", evening, "5:30:00 PM"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatDateTime(c.format, c.value), c.text) << c.format;

    TFormatSettings german;
    german.DateSeparator = '.';
    german.ShortDateFormat = "dd/mm/yyyy";
    german.LongTimeFormat = "hh:nn:ss";
    EXPECT_EQ(DateToStr(evening, german), "02.03.2026");
    EXPECT_EQ(TimeToStr(evening, german), "17:30:00");
    EXPECT_EQ(DateTimeToStr(evening, german), "02.03.2026 17:30:00");
}

} // namespace

TEST(DateTime, TextFormsReadBack)
{
    TFormatSettings german;
    german.DateSeparator = '.';
    german.ShortDateFormat = "dd/mm/yyyy";
    german.LongTimeFormat = "hh:nn:ss";
    const TFormatSettings english;
    const TFormatSettings* all[] = {&english, &german};
    const TDateTime values[] = {EncodeDate(2026, 12, 13) + EncodeTime(5, 7, 9, 0),
                                EncodeDate(1999, 2, 28) + EncodeTime(17, 30, 0, 0), EncodeDate(2026, 3, 2),
                                EncodeDate(1900, 1, 1) + EncodeTime(23, 59, 59, 0)};
    for (const TFormatSettings* settings : all)
        for (TDateTime value : values) {
            const std::string text = DateTimeToStr(value, *settings);
            EXPECT_DOUBLE_EQ(StrToDateTime(text, *settings), value) << text;
            EXPECT_DOUBLE_EQ(StrToDate(DateToStr(value, *settings), *settings), std::floor(value)) << text;
            EXPECT_NEAR(StrToTime(TimeToStr(value, *settings), *settings), value - std::floor(value), 1e-9)
                << text;
        }

    const struct {
        const char* text;
        TDateTime value;
    } read[] = {
        {"2/3/26", EncodeDate(2026, 2, 3)},
        {"2/3/75", EncodeDate(1975, 2, 3)},
        {" 12/31/2026 ", EncodeDate(2026, 12, 31)},
        {"12 am", 0},
        {"12:15 PM", EncodeTime(12, 15, 0, 0)},
        {"7:08:09.250", EncodeTime(7, 8, 9, 250)},
        {"1/2/2003 13:14", EncodeDate(2003, 1, 2) + EncodeTime(13, 14, 0, 0)},
    };
    for (const auto& r : read)
        EXPECT_DOUBLE_EQ(StrToDateTime(r.text), r.value) << r.text;

    for (const char* bad : {"", "2/30/2026", "13/1/2026", "1/2", "1/2/3/4", "a/b/c", "1/2/2026 25:00",
                            "13:00 PM", "12:60", "1/2/2026 x"})
        EXPECT_THROW(StrToDateTime(bad), EConvertError) << bad;
    EXPECT_THROW(StrToDate("12:00"), EConvertError);
    EXPECT_THROW(StrToTime("1/2/2026"), EConvertError);
}
