// The INI document: any text parsed, every section and key read, written over and removed, and
// the document's own text parsed again; every value written back as read, and once more (which
// changes nothing), and a copy that outlives its original. The same bytes as a file the profile
// reader takes by its byte-order mark, decoded and parsed.
#include "fuzz/FuzzDriver.h"
#include "streams/IniFile.h"
#include "streams/ProfileText.h"
#include "unit/classlib/Latin1Text.h"

#include <memory>

namespace {

// A literal's bytes, null bytes within included.
template <std::size_t N>
std::string Bytes(const char (&text)[N])
{
    // N counts the terminating null the compiler adds, so "ab" has N = 3 and gives two bytes.
    // Passing the length keeps the nulls inside, where a plain conversion from a C string would
    // stop.
    return std::string(text, N - 1);
}

} // namespace

std::vector<std::string> FuzzSeeds()
{
    return {
        "; comment\r\n[Main]\r\nName = Office \r\nCount=12\r\nHex=$1F\r\nBad=12x\r\nFlag=0x10\r\n",
        "[A]\r\nx=1\r\n; note\r\ny = 2\r\n[B]\r\nz=3\r\n[a]\r\nw=4\r\n",
        "top=1\n[A]\nx=-2147483648\nkeep=yes\n\n[B]\ny=2147483647\n[ B ]\n=empty\nnovalue\n",
        "\xEF\xBB\xBF[Menu]\r\nFile1=&Datei\r\nMainForm=Ger\xC3\xA4t \xE2\x82\xAC \xF0\x9F\x98\x80\r\n",
        Bytes("\xFF\xFE[\0M\0]\0\r\0\n\0k\0=\0\xE4\0\x3D\xD8\x00\xDE\r\0\n\0"),
        Bytes("\xFE\xFF\0[\0M\0]\0\r\0\n\0k\0=\0\xE4\xD8\x3D"),
    };
}

namespace {

void FuzzProfileText(std::string_view bytes)
{
    const ProfileMark mark = ProfileMarkOf(bytes);
    if (mark.length > bytes.size())
        FuzzFail("a mark longer than the file");
    const std::string text = ProfileTextInAnsi(bytes, Latin1);
    if (mark.encoding == ProfileEncoding::Ansi && text != bytes)
        FuzzFail("a file without a mark changed");
    // Cannot wrap: a mark longer than the file has already ended the run above.
    const std::size_t body = bytes.size() - mark.length;
    // Only an upper bound, as a character may take several bytes in UTF-8.
    if (mark.encoding == ProfileEncoding::Utf8 && text.size() > body)
        FuzzFail("UTF-8 decoded into more units than bytes");
    // The division drops an odd last byte: a body of 7 bytes must give 3 units.
    if ((mark.encoding == ProfileEncoding::Utf16LE || mark.encoding == ProfileEncoding::Utf16BE) &&
        text.size() != body / 2)
        FuzzFail("UTF-16 decoded into another number of units");
    const IniDocument file(text);
    for (const std::string& section : file.SectionNames())
        for (const std::string& key : file.KeyNames(section))
            file.ReadString(section, key, "");
}

} // namespace

void Fuzz(const std::uint8_t* data, std::size_t size)
{
    FuzzProfileText(std::string_view(reinterpret_cast<const char*>(data), size));
    IniDocument ini(std::string_view(reinterpret_cast<const char*>(data), size));
    for (const std::string& section : ini.SectionNames()) {
        ini.SectionValues(section);
        for (const std::string& key : ini.KeyNames(section)) {
            ini.ReadString(section, key, "");
            ini.ReadInteger(section, key, -1);
            ini.ReadBool(section, key, false);
            // Listing and lookup must agree, even for odd names the parser let through.
            if (!ini.ValueExists(section, key))
                FuzzFail("a listed key that does not exist");
        }
    }
    ini.WriteInteger("Main", "Count", 13);
    ini.WriteString("New", "Key", "value");
    // Listed after the two writes and held as a separate list, so the names stay usable while keys
    // and sections are removed. With a single section, front and back are the same one.
    const std::vector<std::string> sections = ini.SectionNames();
    if (!sections.empty()) {
        const std::vector<std::string> keys = ini.KeyNames(sections.front());
        if (!keys.empty())
            ini.DeleteKey(sections.front(), keys.back());
        ini.EraseSection(sections.back());
    }
    // Whatever the changes left behind must parse again without an exception.
    IniDocument again(ini.Text());
    again.SectionNames();

    std::vector<std::string> values;
    // The first round collects the values and writes them back, which may alter how a line is
    // spelled, so its text is not compared. The second writes the same values again and must leave
    // the text as it was.
    for (int round = 0; round < 2; ++round) {
        const std::string before = ini.Text();
        std::size_t at = 0;
        for (const std::string& section : ini.SectionNames())
            for (const std::string& key : ini.KeyNames(section)) {
                if (round == 0)
                    values.push_back(ini.ReadString(section, key, ""));
                // Values are matched to keys by position alone, so both rounds rely on the same
                // keys being listed in the same order.
                ini.WriteString(section, key, values[at++]);
            }
        if (round == 1 && ini.Text() != before)
            FuzzFail("values written again as they were written changed the text");
    }
    auto original = std::make_unique<IniDocument>(ini);
    const IniDocument copy(*original);
    // Taken while the original still exists; it is destroyed before the copy is asked for its
    // text, so a copy still leaning on the original's storage would show up under a sanitizer.
    const std::string text = original->Text();
    original.reset();
    if (copy.Text() != text)
        FuzzFail("a copy with another text");
}
