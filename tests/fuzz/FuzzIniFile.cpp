// The INI document: any text parsed, every section and key read, written over and removed, and
// the document's own text parsed again; every value written back as read, and once more (which
// changes nothing), and a copy that outlives its original.
#include "fuzz/FuzzDriver.h"
#include "streams/IniFile.h"

#include <memory>

std::vector<std::string> FuzzSeeds()
{
    return {
        "; comment\r\n[Main]\r\nName = Office \r\nCount=12\r\nHex=$1F\r\nBad=12x\r\nFlag=0x10\r\n",
        "[A]\r\nx=1\r\n; note\r\ny = 2\r\n[B]\r\nz=3\r\n[a]\r\nw=4\r\n",
        "top=1\n[A]\nx=-2147483648\nkeep=yes\n\n[B]\ny=2147483647\n[ B ]\n=empty\nnovalue\n",
    };
}

void Fuzz(const std::uint8_t* data, std::size_t size)
{
    IniDocument ini(std::string_view(reinterpret_cast<const char*>(data), size));
    for (const std::string& section : ini.SectionNames()) {
        ini.SectionValues(section);
        for (const std::string& key : ini.KeyNames(section)) {
            ini.ReadString(section, key, "");
            ini.ReadInteger(section, key, -1);
            ini.ReadBool(section, key, false);
            if (!ini.ValueExists(section, key))
                FuzzFail("a listed key that does not exist");
        }
    }
    ini.WriteInteger("Main", "Count", 13);
    ini.WriteString("New", "Key", "value");
    const std::vector<std::string> sections = ini.SectionNames();
    if (!sections.empty()) {
        const std::vector<std::string> keys = ini.KeyNames(sections.front());
        if (!keys.empty())
            ini.DeleteKey(sections.front(), keys.back());
        ini.EraseSection(sections.back());
    }
    IniDocument again(ini.Text());
    again.SectionNames();

    std::vector<std::string> values;
    for (int round = 0; round < 2; ++round) {
        const std::string before = ini.Text();
        std::size_t at = 0;
        for (const std::string& section : ini.SectionNames())
            for (const std::string& key : ini.KeyNames(section)) {
                if (round == 0)
                    values.push_back(ini.ReadString(section, key, ""));
                ini.WriteString(section, key, values[at++]);
            }
        if (round == 1 && ini.Text() != before)
            FuzzFail("values written again as they were written changed the text");
    }
    auto original = std::make_unique<IniDocument>(ini);
    const IniDocument copy(*original);
    const std::string text = original->Text();
    original.reset();
    if (copy.Text() != text)
        FuzzFail("a copy with another text");
}
