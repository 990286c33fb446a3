// Core helpers of the crash reporter that need no system: texts, %NAME% expansion, time-zone
// arithmetic, DOS file times, and the small interfaces through which the system side hands in
// the rest.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace crashreport {

// Value of an environment variable; empty when unset.
using EnvLookup = std::function<std::string(const std::string& name)>;

// "%NAME%" (letters, digits, "_") replaced by the variable's value; "%%" disappears; a "%"
// without its closing "%" stays. Scanning goes on after an inserted value.
std::string ExpandEnvVars(std::string_view text, const EnvLookup& env);

// Without leading and trailing blanks and control characters.
std::string Trim(std::string_view text);

// Every run of characters below 32 becomes one space.
std::string OneString(std::string_view text);

// 1-based position of sub in text at or after start; 0 when none.
std::size_t PosEx(std::string_view sub, std::string_view text, std::size_t start = 1);

// Every occurrence of oldText, left to right, without overlap, replaced (case-sensitive).
std::string QuickStringReplace(std::string_view text, std::string_view oldText, std::string_view newText);

// Leading separators skipped; each further separator ends a trimmed piece (also an empty one);
// the last piece is added when not empty.
void ExtractStringsEx(std::string_view separators, std::string_view text, std::vector<std::string>& list);

// Whole hours between local and universal time, both as date-time values (days).
int GetGMT(double localNow, double utcNow);
double GetGMTDateTime(double localDateTime, int gmtHours);

// A DOS date and time (2-second steps) as a date-time; 0 when they name no valid moment.
double DosDateTimeToDateTime(std::uint16_t date, std::uint16_t time);

// Private-profile storage of INI values (the system's INI routines, or a test double).
class IQzIniStore {
public:
    virtual ~IQzIniStore() = default;
    virtual std::string ReadString(const std::string& file, const std::string& section,
                                   const std::string& key, const std::string& defaultValue) = 0;
    virtual void WriteString(const std::string& file, const std::string& section, const std::string& key,
                             const std::string& value) = 0;
};

// Multi-line values: "Count <name>" with the line count, "<name><i>" each line in double quotes.
std::string ReadRawStrings(IQzIniStore& ini, const std::string& file, const std::string& section,
                           const std::string& name, const std::string& current);
void WriteRawStrings(IQzIniStore& ini, const std::string& file, const std::string& section,
                     const std::string& name, const std::string& value);

// Decimal number, or defaultValue when the text is not one.
int StrToIntDef(std::string_view text, int defaultValue);

} // namespace crashreport
