/*
 * Checks how names and values are prepared for an ini file or the registry, and how an object's
 * properties pass through a real file. Section names, counters, file names and colour lists are
 * plain functions of their input, except that the naming object remembers a section between calls.
 * Scrambled values are escaped on top of the encoding, so loading has to undo the two steps in
 * reverse order.
 */
#include "persistence/PropertyTable.h"
#include "parts/Xktbevel.h"
#include "app/Xktinictrl_names.h"
#include "app/IniStore.h"
#include "common/Xktstrings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

TEST(XktIniNames, SectionsAreDerivedAndRemembered)
{
    // One object serves the whole test, so the order of the calls matters: later results depend on
    // the section remembered by earlier ones.
    TXKTIniNaming naming;
    EXPECT_EQ(naming.SectionName("", false, "logon"), "Common");
    // The default name is returned but not remembered.
    EXPECT_EQ(naming.Remembered, "");
    EXPECT_EQ(naming.SectionName("Main", false, "logon"), "Main");

    naming.Common = false;
    naming.User = "Kim";
    EXPECT_EQ(naming.SectionName("Main", false, "logon"), "Kim.Main");
    // A name of blanks alone counts as none and brings back the remembered "Main".
    EXPECT_EQ(naming.SectionName("  ", false, "logon"), "Kim.Main");
    naming.NetUser = true;
    // The logon name passed in now takes the place of User.
    EXPECT_EQ(naming.SectionName("Main", false, "logon"), "logon.Main");

    // The registry ignores the user prefix; "#ROOT" is the path key itself.
    EXPECT_EQ(naming.SectionName("Main", true, "logon"), "Main");
    EXPECT_EQ(naming.SectionName("#ROOT", true, "logon"), "");
    EXPECT_EQ(naming.SectionName("", true, "logon"), "Common");
}

TEST(XktIniNames, CountersAndEntryLimits)
{
    EXPECT_EQ(XKTIniCounterIdent(0, false), "0");
    EXPECT_EQ(XKTIniCounterIdent(15, false), "15");
    EXPECT_EQ(XKTIniCounterIdent(0, true), "A");
    EXPECT_EQ(XKTIniCounterIdent(25, true), "Z");

    // With letters a limit above 26 is refused and the old one kept: 30 leaves 16. XKTIniAlphaCap
    // cuts instead, from 40 to 26.
    EXPECT_EQ(XKTIniSetMaxEntries(16, 30, true), 16);
    EXPECT_EQ(XKTIniSetMaxEntries(16, 26, true), 26);
    EXPECT_EQ(XKTIniSetMaxEntries(16, 40, false), 40);
    EXPECT_EQ(XKTIniAlphaCap(40), 26);
    EXPECT_EQ(XKTIniAlphaCap(16), 16);
}

TEST(XktIniNames, IniFileNamesGetAnExtensionWhenTheyHaveNone)
{
    const struct {
        const char* given;
        const char* stored;
    } cases[] = {
        {"Settings", "Settings.INI"},
        {"Settings.", "Settings.INI"},
        {"Settings.cfg", "Settings.cfg"},
        {"C:\\a.b\\Settings", "C:\\a.b\\Settings.INI"},
        {"", ".INI"},
    };
    for (const auto& test : cases)
        EXPECT_EQ(XKTIniFileName(test.given), test.stored) << test.given;
}

TEST(XktIniNames, ColorListsWriteEachNameOnceWithItsFirstValue)
{
    // Names are compared without regard to case, so "red" is dropped after "Red". A line without
    // an equals sign is skipped, while an empty name is kept.
    const auto entries =
        XKTIniColorListEntries({"Red=clRed", "no equals", "Blue=$FF0000", "red=clMaroon", "=x"});
    const std::vector<std::pair<std::string, std::string>> expected{
        {"Red", "clRed"}, {"Blue", "$FF0000"}, {"", "x"}};
    EXPECT_EQ(entries, expected);
}

TEST(XktIniNames, ScrambledValuesKeepEveryByteThroughTheirStoredForm)
{
    // Plain bytes stay as they are; only the unsafe ones are escaped.
    EXPECT_EQ(XKTIniStoredScramble("abc"), "abc");
    // An escape is the byte 0x10 followed by the original plus 0x40: 13 becomes M, 10 becomes J,
    // and 0x10 itself becomes P. The length 8 is given because the text would otherwise end at its
    // zero byte.
    EXPECT_EQ(XKTIniStoredScramble(std::string("a\0b\r\n\x10 c", 8)), "a\x10@b\x10M\x10J\x10P c");
    // Blank and tab are escaped here at the ends of the value, though the blank inside the one
    // above stays.
    EXPECT_EQ(XKTIniStoredScramble(" \"x'\t"), "\x10`\"x'\x10I");
    // An escape byte with nothing valid after it is loaded unchanged.
    EXPECT_EQ(XKTIniLoadedScramble("a\x10"), "a\x10");
    EXPECT_EQ(XKTIniLoadedScramble("a\x10\x01"), "a\x10\x01");

    std::string all;
    for (int c = 0; c < 256; ++c)
        all += static_cast<char>(c);
    for (const std::string& text : {all, std::string(" x "), std::string("\"q\""), std::string(1, '\0')}) {
        const std::string stored = XKTIniStoredScramble(XKTEncode(text, 31529));
        EXPECT_EQ(stored.find_first_of(std::string("\0\r\n", 3)), std::string::npos);
        EXPECT_EQ(XKTDecode(XKTIniLoadedScramble(stored), 31529), text);
    }
}

TEST(XktIniNames, ObjectPropertiesGoToAnIniFileAndBack)
{
    const auto path = std::filesystem::temp_directory_path() / "XktIniNamesTest.ini";
    // A file left by an earlier run must not mix with the text compared below.
    std::filesystem::remove(path);
    TXKTBevel bevel;
    bevel.SetWidthInner(3);
    bevel.SetMode(TXKTBevelMode::bmStandard);
    {
        TXKTIniFileStore store(path);
        XKTSaveObjectProperties(store, "Bevel", bevel);
        // The entries have to be in the file before it is read back.
        store.UpdateFile();
    }
    // Binary mode keeps the CR LF pairs, which text mode would change on Windows.
    std::ifstream in(path, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // Only what differs from a declared default; Mode has none.
    EXPECT_EQ(text, "[Bevel]\r\nWidthInner=3\r\nMode=1\r\n");

    TXKTBevel loaded;
    TXKTIniFileStore store(path);
    XKTLoadObjectProperties(store, "Bevel", loaded);
    EXPECT_EQ(loaded.WidthInner(), 3);
    EXPECT_EQ(loaded.Mode(), TXKTBevelMode::bmStandard);
    // Not in the file, so the new object keeps its own value.
    EXPECT_EQ(loaded.WidthOuter(), 1);
    // Windows does not delete a file that is still open here.
    in.close();
    std::filesystem::remove(path);
}
