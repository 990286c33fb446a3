#pragma once

// Format as the class library has it: "%" [index ":"] ["-"] [width] ["." precision] type,
// width and precision also as "*" (taken from the arguments), "%%" for "%".
//   d  integer; precision = minimum digits (zeros after the sign)
//   u  integer as unsigned (a negative 32-bit one as its 32-bit pattern)
//   x  integer in upper-case hexadecimal (32-bit pattern for 32-bit values); precision as d
//   s  text (or a character); precision = at most that many characters
//   p  pointer as upper-case hexadecimal of two digits per pointer byte
//   f  fixed (precision decimals, 2 by default), n the same with thousand separators
//   e  scientific (precision significant digits, 15 by default), g general (as FloatToStr)
// Width pads with blanks on the left, or on the right after "-". A bad
// specifier, an argument of the wrong kind or a missing one raises EConvertError.

#include "text/FormatSettings.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

class FormatArg {
public:
    enum class Kind { Int32, Int64, Float, Text, Pointer };

    FormatArg(int value) : kind_(Kind::Int32), integer_(value) {}
    FormatArg(unsigned value) : kind_(Kind::Int64), integer_(value) {}
    FormatArg(long value) : kind_(sizeof(long) == 4 ? Kind::Int32 : Kind::Int64), integer_(value) {}
    FormatArg(unsigned long value) : kind_(Kind::Int64), integer_(static_cast<std::int64_t>(value)) {}
    FormatArg(long long value) : kind_(Kind::Int64), integer_(value) {}
    FormatArg(unsigned long long value) : kind_(Kind::Int64), integer_(static_cast<std::int64_t>(value)) {}
    FormatArg(double value) : kind_(Kind::Float), float_(value) {}
    FormatArg(char value) : kind_(Kind::Text), text_(&char_, 1), char_(value) {}
    FormatArg(const char* value) : kind_(Kind::Text), text_(value ? value : "") {}
    FormatArg(std::string_view value) : kind_(Kind::Text), text_(value) {}
    FormatArg(const std::string& value) : kind_(Kind::Text), text_(value) {}
    FormatArg(const void* value) : kind_(Kind::Pointer), pointer_(value) {}
    FormatArg(const FormatArg& other) = delete;
    FormatArg& operator=(const FormatArg&) = delete;

    Kind GetKind() const { return kind_; }
    std::int64_t Integer() const { return integer_; }
    double Float() const { return float_; }
    std::string_view Text() const { return text_; }
    const void* Pointer() const { return pointer_; }

private:
    Kind kind_;
    std::int64_t integer_ = 0;
    double float_ = 0;
    std::string_view text_; // borrowed for the call
    char char_ = 0;
    const void* pointer_ = nullptr;
};

std::string Format(std::string_view format, std::initializer_list<FormatArg> args,
                   const TFormatSettings& settings = {});
