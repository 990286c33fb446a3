#pragma once

// Dates and times as the class library keeps them: a TDateTime counts days
// since 30 December 1899, the fraction is the time of day. Text forms use the
// class library's letters: d dd ddd dddd ddddd dddddd, m mm mmm mmmm, yy yyyy,
// h hh, n nn, s ss, z zzz, am/pm a/p ampm, c t tt, "/" and ":" for the
// separators, 'quoted' or "quoted" text. Letters ignore case; m after h or
// hh means minutes.

#include "text/FormatSettings.h"

#include <string>
#include <string_view>

using TDateTime = double;

struct TDateParts {
    int Year = 0;
    int Month = 0;
    int Day = 0;
};

struct TTimeParts {
    int Hour = 0;
    int Min = 0;
    int Sec = 0;
    int MSec = 0;
};

bool IsLeapYear(int year);
int DaysInMonth(int year, int month);
// EConvertError ("Invalid argument to date encode") outside 1/1/1 .. 12/31/9999.
TDateTime EncodeDate(int year, int month, int day);
// EConvertError ("Invalid argument to time encode") outside 0:00:00.000 .. 23:59:59.999.
TDateTime EncodeTime(int hour, int min, int sec, int msec);
TDateParts DecodeDate(TDateTime value);
TTimeParts DecodeTime(TDateTime value);
// 1 for Sunday .. 7 for Saturday.
int DayOfWeek(TDateTime value);

std::string FormatDateTime(std::string_view format, TDateTime value, const TFormatSettings& settings = {});
std::string DateToStr(TDateTime value, const TFormatSettings& settings = {});
std::string TimeToStr(TDateTime value, const TFormatSettings& settings = {});
std::string DateTimeToStr(TDateTime value, const TFormatSettings& settings = {});

// The text forms read back: a date of three numbers in the order of
// ShortDateFormat (a year below 100 is taken in 1950 .. 2049), a time of
// hours, minutes and seconds (with milliseconds after the decimal
// separator, AM or PM after it), a date and a time after a blank.
// EConvertError "'x' is not a valid date" (or time) otherwise.
TDateTime StrToDate(std::string_view text, const TFormatSettings& settings = {});
TDateTime StrToTime(std::string_view text, const TFormatSettings& settings = {});
TDateTime StrToDateTime(std::string_view text, const TFormatSettings& settings = {});
