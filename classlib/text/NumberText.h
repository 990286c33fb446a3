#pragma once

// Numbers as text in the class library's forms, and back.

#include "text/FormatSettings.h"

#include <cstdint>
#include <string>
#include <string_view>

std::string IntToStr(std::int64_t value);
// Upper-case hexadecimal of an unsigned value, at least `minDigits` digits
// (zeros in front).
std::string UpperHex(std::uint64_t value, int minDigits);
// Upper-case hexadecimal of at least `digits` digits; a negative value is
// written as its two's complement of 32 bits (64 when it needs them).
std::string IntToHex(std::int64_t value, int digits);

// A decimal integer, or hexadecimal after '$' or "0x", with optional sign and
// surrounding blanks; EConvertError ("'x' is not a valid integer value") otherwise.
int StrToInt(std::string_view text);
std::int64_t StrToInt64(std::string_view text);
int StrToIntDef(std::string_view text, int defaultValue);

enum class TFloatFormat { ffGeneral, ffExponent, ffFixed, ffNumber };

// ffGeneral: the shortest form with at most `precision` significant digits,
//   scientific when the number has more integer digits than that or is below
//   0.0001 (exponent with at least `digits` digits, sign only when negative);
// ffExponent: "d.ddddE+ddd", `precision` significant digits, exponent of at least `digits` digits;
// ffFixed / ffNumber: `digits` decimals (ffNumber with thousand separators).
// Halves round away from zero on the number's 17 significant decimal digits.
std::string FloatToStrF(double value, TFloatFormat format, int precision, int digits,
                        const TFormatSettings& settings = {});
// ffGeneral with 15 digits.
std::string FloatToStr(double value, const TFormatSettings& settings = {});
// A decimal number with optional exponent; EConvertError otherwise.
double StrToFloat(std::string_view text, const TFormatSettings& settings = {});
