/*
 * Checks that PrintableText turns arbitrary bytes into printable ASCII, first against fixed pairs
 * and then by decoding its output again with a small reader written here.
 */
#include "text/PrintableText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Reads the bytes back from an escaped line; false when the line is not one
// that PrintableText writes.
bool Unescape(const std::string& line, std::string& bytes)
{
    bytes.clear();
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] != '\\') {
            bytes += line[i];
            continue;
        }
        if (i + 1 < line.size() && line[i + 1] == '\\') {
            bytes += '\\';
            // Skips the second backslash of the pair. Otherwise "\\x41", which stands for a
            // backslash and the text x41, would be read on as the escape for "A".
            ++i;
            continue;
        }
        if (i + 3 >= line.size() || line[i + 1] != 'x')
            return false;
        bytes += static_cast<char>(std::stoi(line.substr(i + 2, 2), nullptr, 16));
        // With the loop's own step this passes the four characters of an escape.
        i += 3;
    }
    return true;
}

TEST(PrintableText, EscapesWhatIsNotPrintableAscii)
{
    // The case with a zero byte gives its length, as a string built from the bare literal would
    // stop at the zero. Space and "~" are the two ends of the printable range.
    const struct {
        std::string bytes;
        std::string line;
    } cases[] = {
        {"", ""},
        {"NV7B59305______A013I0123456789     ", "NV7B59305______A013I0123456789     "},
        {"\x1B[2J", "\\x1B[2J"},
        {"a\r\nb", "a\\x0D\\x0Ab"},
        {std::string("\0\t\x7F", 3), "\\x00\\x09\\x7F"},
        {"\x80\xC4\xFF", "\\x80\\xC4\\xFF"},
        {"C:\\x41", "C:\\\\x41"},
        {" ~", " ~"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PrintableText(c.bytes), c.line) << c.line;
}

TEST(PrintableText, EveryByteGivesOneLineOfPrintableAsciiThatReadsBack)
{
    std::string all;
    // The counter is an int because an unsigned char could never reach 256 and end the loop.
    for (int byte = 0; byte < 256; ++byte)
        all += static_cast<char>(byte);
    for (const std::string& bytes : {all, std::string(300, '\\')}) {
        const std::string line = PrintableText(bytes);
        for (const char c : line)
            ASSERT_TRUE(c >= 0x20 && c < 0x7F) << static_cast<int>(static_cast<unsigned char>(c));
        std::string back;
        ASSERT_TRUE(Unescape(line, back));
        EXPECT_EQ(back, bytes);
    }
}

} // namespace
