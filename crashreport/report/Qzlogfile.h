// The report log: stored reports oldest first, separated by runs of empty lines; single items
// of a stored report found and changed by their number ("2.8").
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace crashreport {

class TLogFile {
public:
    // The bytes of a log file: fewer than 6 give an empty log; the last report is kept also
    // without the empty lines after it.
    void LoadFromStream(std::string_view bytes);
    // Reports are the pieces before runs of four line breaks that hold a table ("-\r\n|").
    void ParseBuffer(std::string text);
    // What a save writes: the reports, without the last line break of a closing run.
    std::string SaveToStream() const;

    // Drops the oldest reports so that `limit` are kept with the new one (-1: no limit).
    void Append(const std::string& text, std::int32_t limit);
    void DeleteItem(std::size_t index);
    void Clear() { Reports.clear(); }
    std::size_t GetCount() const { return Reports.size(); }
    std::string GetItem(std::size_t index) const;
    // Every stored report, each followed by CR LF.
    std::string GetText() const;

    // The last report holding one of the item values as written; -1 when none.
    int FindItem(const std::vector<std::string>& numbers, const std::vector<std::string>& values) const;
    std::string GetItemValue(const std::string& number, int index) const;
    // Replaces an item's value, or adds the item as the last line of its section.
    void SetItemValue(const std::string& number, const std::string& value, const std::string& label,
                      int index);

    // "6.0.10" of a report headed "QuenzelLog 6.0.10".
    std::string GetLogVersion(int index) const;
    // The report does not start with the header word.
    bool GetCorruptedLog(int index) const;

    std::vector<std::string> Reports;
    std::string Password; // for reading enciphered names; empty unless set by its user
};

} // namespace crashreport
