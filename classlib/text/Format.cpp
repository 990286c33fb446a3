#include "text/Format.h"

#include "support/Exceptions.h"
#include "text/NumberText.h"

#include <cstdint>
#include <vector>

namespace {

class Formatter {
public:
    Formatter(std::string_view format, std::initializer_list<FormatArg> args, const TFormatSettings& settings)
        : format_(format), args_(args), settings_(settings)
    {
    }

    std::string Run()
    {
        std::string out;
        std::size_t i = 0;
        while (i < format_.size()) {
            const char c = format_[i++];
            if (c != '%') {
                out += c;
                continue;
            }
            if (i < format_.size() && format_[i] == '%') {
                out += '%';
                ++i;
                continue;
            }
            out += Specifier(i);
        }
        return out;
    }

private:
    [[noreturn]] void Invalid() const { throw EConvertError(Format(RtlText::InvalidFormat, {format_})); }

    const FormatArg& NextArg()
    {
        if (next_ >= args_.size())
            throw EConvertError(Format(RtlText::ArgumentMissing, {format_}));
        return args_.begin()[next_++];
    }

    // Digits or "*" at i; -1 when there are none.
    int Number(std::size_t& i)
    {
        if (i < format_.size() && format_[i] == '*') {
            ++i;
            const FormatArg& arg = NextArg();
            if (arg.GetKind() != FormatArg::Kind::Int32)
                Invalid();
            return static_cast<int>(arg.Integer());
        }
        int value = -1;
        while (i < format_.size() && format_[i] >= '0' && format_[i] <= '9') {
            value = (value < 0 ? 0 : value) * 10 + (format_[i++] - '0');
            if (value > 100000)
                Invalid();
        }
        return value;
    }

    // The specifier after its "%", from i on.
    std::string Specifier(std::size_t& i)
    {
        bool left = false;
        if (i < format_.size() && format_[i] == '-') {
            left = true;
            ++i;
        }
        int width = Number(i);
        if (i < format_.size() && format_[i] == ':') {
            if (width < 0)
                Invalid();
            next_ = static_cast<std::size_t>(width);
            ++i;
            if (i < format_.size() && format_[i] == '-') {
                left = true;
                ++i;
            }
            width = Number(i);
        }
        int precision = -1;
        if (i < format_.size() && format_[i] == '.') {
            ++i;
            precision = Number(i);
            if (precision < 0)
                precision = 0;
        }
        if (i >= format_.size())
            Invalid();
        const char type = static_cast<char>(format_[i++] | 0x20);
        std::string text = Convert(type, precision);
        if (width > static_cast<int>(text.size()))
            text.insert(left ? text.end() : text.begin(), width - text.size(), ' ');
        return text;
    }

    std::string Convert(char type, int precision)
    {
        const FormatArg& arg = NextArg();
        const bool integer =
            arg.GetKind() == FormatArg::Kind::Int32 || arg.GetKind() == FormatArg::Kind::Int64;
        switch (type) {
        case 'd':
        case 'u':
        case 'x': {
            if (!integer)
                Invalid();
            std::int64_t value = arg.Integer();
            if (type != 'd' && value < 0 && arg.GetKind() == FormatArg::Kind::Int32)
                value = static_cast<std::uint32_t>(value);
            std::string digits;
            bool negative = false;
            if (type == 'x') {
                digits = UpperHex(static_cast<std::uint64_t>(value), 0);
            } else if (type == 'u' && value < 0) {
                digits = std::to_string(static_cast<std::uint64_t>(value));
            } else {
                negative = value < 0;
                digits = std::to_string(value);
                if (negative)
                    digits.erase(0, 1);
            }
            if (precision > static_cast<int>(digits.size()))
                digits.insert(0, precision - digits.size(), '0');
            return negative ? "-" + digits : digits;
        }
        case 's': {
            if (arg.GetKind() != FormatArg::Kind::Text)
                Invalid();
            const std::string_view text = arg.Text();
            return std::string(precision >= 0 ? text.substr(0, precision) : text);
        }
        case 'p':
            if (arg.GetKind() != FormatArg::Kind::Pointer)
                Invalid();
            return UpperHex(reinterpret_cast<std::uintptr_t>(arg.Pointer()),
                            static_cast<int>(2 * sizeof(void*)));
        case 'f':
        case 'n':
        case 'e':
        case 'g': {
            if (arg.GetKind() != FormatArg::Kind::Float)
                Invalid();
            const double value = arg.Float();
            if (type == 'f')
                return FloatToStrF(value, TFloatFormat::ffFixed, 15, precision < 0 ? 2 : precision,
                                   settings_);
            if (type == 'n')
                return FloatToStrF(value, TFloatFormat::ffNumber, 15, precision < 0 ? 2 : precision,
                                   settings_);
            if (type == 'e')
                return FloatToStrF(value, TFloatFormat::ffExponent, precision < 0 ? 15 : precision, 3,
                                   settings_);
            return FloatToStrF(value, TFloatFormat::ffGeneral, precision < 0 ? 15 : precision, 0, settings_);
        }
        default:
            Invalid();
        }
    }

    std::string_view format_;
    std::initializer_list<FormatArg> args_;
    const TFormatSettings& settings_;
    std::size_t next_ = 0;
};

} // namespace

std::string Format(std::string_view format, std::initializer_list<FormatArg> args,
                   const TFormatSettings& settings)
{
    return Formatter(format, args, settings).Run();
}
