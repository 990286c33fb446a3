#include "base/TextRoutines.h"

#include "support/AsciiCase.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace crashreport {

std::string PluralSuffix(double number)
{
    return std::floor(number) > 1 ? "s" : "";
}

std::string UpTimeText(double days)
{
    // Whole seconds first (a hair added, so that 5 seconds stored as 4.9999... stay 5), then
    // the whole days, hours, minutes and seconds.
    const double total = days > 0 ? std::floor(days * 86400.0 + 1e-6) : 0;
    auto seconds = static_cast<long long>(total);
    const long long parts[4] = {seconds / 86400, seconds / 3600 % 24, seconds / 60 % 60, seconds % 60};
    const char* const words[4] = {"day", "hour", "minute", "second"};
    std::string text;
    for (int i = 0; i < 4; ++i) {
        const std::string part = std::to_string(parts[i]) + " " + words[i] + (parts[i] > 1 ? "s" : "");
        if (i == 3)
            text += part;
        else if (parts[i] != 0)
            text += part + ", ";
    }
    return text;
}

const std::string& ChooseText(bool first, const std::string& whenTrue, const std::string& whenFalse)
{
    return first ? whenTrue : whenFalse;
}

std::string FoldControlCharacters(const std::string& text)
{
    std::string out;
    bool inRun = false;
    for (const char c : text) {
        if (static_cast<unsigned char>(c) < 32) {
            if (!inRun)
                out += ' ';
            inRun = true;
        } else {
            out += c;
            inRun = false;
        }
    }
    return out;
}

std::string PadText(const std::string& text, std::size_t width)
{
    return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

std::string MaskedControlText(const std::string& className, const std::string& text)
{
    if (AsciiUpperCase(className).find("EDIT") == std::string::npos)
        return text;
    return std::string(text.size(), '*');
}

} // namespace crashreport
