// Numbered report sections with aligned labels: "  2.7 ID     : 4F1A".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace crashreport {

class TLogItem {
public:
    // firstSection: how many sections precede the first one built here.
    explicit TLogItem(std::int32_t firstSection = 0);

    void Clear();
    void AddHeader(const std::string& title);
    // The number advances also for an item that is not shown.
    void AddItem(const std::string& label, const std::string& value, bool visible);
    // The sections aligned, empty ones left out, each line ended by CR LF.
    std::string GetString() const;

    std::int32_t FirstSection = 0;
    std::int32_t SectionNo = 0;
    std::int32_t ItemNo = 0;
    std::string Text;
};

// Lines of a text split at CR LF, lone CR or lone LF; a final line break adds no empty line.
std::vector<std::string> SplitLines(std::string_view text);

// A multi-line value as a section stores it: ": " as ":_", blank lines as ".", continuation
// lines indented by one space, joined with CR LF.
std::string EncodeMultiLineValue(std::string_view value);

} // namespace crashreport
