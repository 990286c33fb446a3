// The reporter's clock: local and universal time as date-time values, and the zone between them.
#pragma once

namespace crashreport {

double LocalNow();
double UtcNow();
// Whole hours between local and universal time now.
int GetGMT();
// A local date-time in universal time.
double GetGMTDateTime(double localDateTime);

} // namespace crashreport
