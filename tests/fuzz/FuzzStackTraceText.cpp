// The memory manager's stack text: records of any detail, lines and names (up to 64 characters,
// the module's up to 260) for up to eight entries, written into a buffer of exactly the size the
// writer asks for, under every choice of passes.
#include "fuzz/FuzzDriver.h"
#include "report/StackTraceText.h"

#include <map>

using namespace crashreport;

namespace {

// Builds stack entries from the input and has WriteStackTrace print them into a bounded buffer.
// Reader takes the fields off the input, and Record lays out seeds in the very order Fuzz reads
// them, so a change to one must be made in the other. The records map stands in for memory and
// symbol lookup: its keys are the readable entries, its values their debug information.
struct Reader {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at = 0;
    std::uint8_t Byte() { return at < size ? data[at++] : 0; }
    std::uint32_t Word()
    {
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i)
            value = value << 8 | Byte();
        return value;
    }
    std::string Text(std::size_t limit)
    {
        // The modulo includes the limit itself: with a limit of 64, a length byte of 64 stays 64
        // and 70 becomes 5.
        const std::size_t wanted = Byte() % (limit + 1);
        // Near the end of the input the text is shortened to what remains.
        const std::size_t length = std::min(wanted, size - std::min(at, size));
        std::string text(reinterpret_cast<const char*>(data + at), length);
        at += length;
        return text;
    }
};

std::string Record(std::uint8_t detail, std::uint32_t line, const std::string& unit,
                   const std::string& procedure)
{
    std::string bytes{static_cast<char>(detail)};
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes += static_cast<char>(line >> shift);
    bytes += static_cast<char>(3);
    for (const std::string& text :
         {std::string("C:\\Monitor\\Monitor.exe"), unit, std::string("TMainForm"), procedure}) {
        bytes += static_cast<char>(text.size());
        bytes += text;
    }
    return bytes;
}

} // namespace

std::vector<std::string> FuzzSeeds()
{
    return {
        Record(4, 45, "MainForm", "Play") + Record(0, 0, "", "") + Record(2, 0, "Wave", "Stop"),
        Record(4, 0x7FFFFFFF, std::string(64, 'u'), std::string(64, 'p')) + Record(1, 12, "Unit", ""),
    };
}

void Fuzz(const std::uint8_t* data, std::size_t size)
{
    Reader in{data, size};
    std::map<std::uint64_t, TQuenzelDebugInfo> records;
    std::vector<std::uint64_t> entries;
    while (in.at < size && entries.size() < 8) {
        TQuenzelDebugInfo info;
        info.detail = static_cast<TQuenzelDebugDetail>(in.Byte() % 5);
        info.line = static_cast<std::int32_t>(in.Word());
        info.procedureLine = in.Byte();
        info.moduleHandle = 0x400000;
        info.moduleName = in.Text(260);
        info.unitName = in.Text(64);
        info.className = in.Text(64);
        info.procedureName = in.Text(64);
        // Values lie 16 apart, from 0x401000, so no two entries share a record.
        const std::uint64_t value = 0x401000 + entries.size() * 16;
        info.address = value - 1;
        records[value] = info;
        entries.push_back(value);
        // The size is taken after the push, so the flag is true for the first entry and alternates
        // from there.
        StackTraceLine(value, info, entries.size() % 2 != 0);
    }
    entries.push_back(0x10); // not readable: ends the entries
    TQzStackTraceSource source;
    source.readable = [&](std::uint64_t value) { return records.count(value) != 0; };
    source.lookup = [&](std::uint64_t value) {
        const auto found = records.find(value);
        return found != records.end() ? found->second : TQuenzelDebugInfo{};
    };
    // The three low bits switch the three flags independently; choice 5 sets the first and third.
    for (int choice = 0; choice < 8; ++choice) {
        // The unreadable entry counts too: eight records make nine entries and 2314 bytes.
        std::vector<char> buffer(entries.size() * 257 + 1);
        const std::size_t written =
            WriteStackTrace(entries, buffer.data(), choice & 1, choice & 2, choice & 4, source);
        // Equality fails as well, so the count must stay at least one below the buffer size.
        if (written >= buffer.size())
            FuzzFail("a count beyond the buffer");
    }
}
