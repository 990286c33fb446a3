#include "system/Clock.h"

#include "base/Qzcore.h"

#include "text/DateTime.h"

#include <windows.h>

namespace crashreport {

namespace {

double DateTimeOf(const SYSTEMTIME& t)
{
    return EncodeDate(t.wYear, t.wMonth, t.wDay) + EncodeTime(t.wHour, t.wMinute, t.wSecond, t.wMilliseconds);
}

} // namespace

double LocalNow()
{
    SYSTEMTIME now;
    GetLocalTime(&now);
    return DateTimeOf(now);
}

double UtcNow()
{
    SYSTEMTIME now;
    GetSystemTime(&now);
    return DateTimeOf(now);
}

int GetGMT()
{
    // One reading of the universal time, turned local, so that both name the same moment.
    SYSTEMTIME utc, local;
    GetSystemTime(&utc);
    if (!SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local))
        return GetGMT(LocalNow(), UtcNow());
    return GetGMT(DateTimeOf(local), DateTimeOf(utc));
}

double GetGMTDateTime(double localDateTime)
{
    return GetGMTDateTime(localDateTime, GetGMT());
}

} // namespace crashreport
