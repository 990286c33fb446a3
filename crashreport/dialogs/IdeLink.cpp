#include "dialogs/IdeLink.h"

#include "base/Qzcore.h"

#include <charconv>
#include <cstring>

namespace crashreport {

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The number of the digits; `fallback` when there are none or too many.
std::int32_t Number(std::string_view digits, std::int32_t fallback)
{
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return error == std::errc() && end == digits.data() + digits.size() && !digits.empty() ? value : fallback;
}

void PutText(TQzLinkRecord& record, std::size_t offset, const std::string& text)
{
    const std::size_t length = std::min<std::size_t>(text.size(), 89);
    std::memcpy(record.data() + offset, text.data(), length);
    record[offset + length] = 0;
}

void PutLittleEndian(TQzLinkRecord& record, std::size_t offset, std::uint64_t value, std::size_t size)
{
    for (std::size_t i = 0; i < size; ++i)
        record[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

} // namespace

TQzLinkLine ParseLinkLine(std::string_view lineText)
{
    const std::string text = Trim(lineText);
    TQzLinkLine result;
    const std::size_t bracket = text.find('[');
    if (bracket != std::string::npos) {
        std::size_t end = bracket + 1;
        while (end < text.size() && IsDigit(text[end]))
            ++end;
        // Only digits closed by another character make the procedure line.
        if (end < text.size())
            result.procedureLine = Number(std::string_view(text).substr(bracket + 1, end - bracket - 1), -1);
    }
    std::size_t digits = 0;
    while (digits < text.size() && IsDigit(text[digits]))
        ++digits;
    result.line = Number(std::string_view(text).substr(0, digits), 0);
    return result;
}

TQzLinkRecord BuildLinkRecord(const std::string& unit, const std::string& className,
                              const std::string& procedure, const TQzLinkLine& line, double compiled)
{
    TQzLinkRecord record{};
    PutText(record, 90, unit);
    PutText(record, 180, className);
    PutText(record, 270, procedure);
    PutLittleEndian(record, 360, static_cast<std::uint32_t>(line.line), 4);
    PutLittleEndian(record, 364, static_cast<std::uint32_t>(line.procedureLine), 4);
    std::uint64_t bits = 0;
    static_assert(sizeof bits == sizeof compiled);
    std::memcpy(&bits, &compiled, sizeof bits);
    PutLittleEndian(record, 368, bits, 8);
    return record;
}

std::string LinkMailslotName(int index)
{
    return "\\\\.\\mailslot\\QuenzelLog" + std::to_string(index);
}

} // namespace crashreport
