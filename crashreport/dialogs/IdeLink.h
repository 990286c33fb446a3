// The record that asks a running development environment to show a source line: the row's
// unit, class, procedure and line, sent to the environment's mailslots.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace crashreport {

inline constexpr std::size_t kLinkRecordSize = 376;
using TQzLinkRecord = std::array<std::uint8_t, kLinkRecordSize>;

struct TQzLinkLine {
    std::int32_t line = 0;
    std::int32_t procedureLine = -1;
    friend bool operator==(const TQzLinkLine&, const TQzLinkLine&) = default;
};

// A row's line text: "120[4]" is line 120 of the file and line 4 of the procedure; the
// procedure line is -1 without a closed bracket.
TQzLinkLine ParseLinkLine(std::string_view lineText);

// The little-endian record: module text (empty), unit, class, procedure (each at most 89
// characters and a zero in 90 bytes), line, procedure line and the module's compilation date.
TQzLinkRecord BuildLinkRecord(const std::string& unit, const std::string& className,
                              const std::string& procedure, const TQzLinkLine& line, double compiled);

// "\\.\mailslot\QuenzelLog" and the digit 0 to 3.
std::string LinkMailslotName(int index);

} // namespace crashreport
