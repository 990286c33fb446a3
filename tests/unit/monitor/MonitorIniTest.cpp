#include "streams/IniFile.h"
#include "settings/MonitorIni.h"
#include "settings/PasswordScramble.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

namespace {

// Protection that a test can see through: bytes reversed behind a marker.
class ReversingProtector : public PasswordProtector {
public:
    std::optional<std::string> Protect(std::string_view plain) const override
    {
        if (failProtect)
            return std::nullopt;
        return "#" + std::string(plain.rbegin(), plain.rend());
    }
    std::optional<std::string> Unprotect(std::string_view data) const override
    {
        if (data.empty() || data[0] != '#')
            return std::nullopt;
        return std::string(data.rbegin(), data.rend() - 1);
    }
    bool failProtect = false;
};

MonitorLayout DesignedLayout()
{
    MonitorLayout layout;
    layout.deviceColumns.resize(4, ListColumnLayout{77, 0});
    layout.activeColumns.resize(12, ListColumnLayout{77, 0});
    return layout;
}

struct Loaded {
    RecorderList list;
    MonitorLayout layout = DesignedLayout();
};

// Returns the loader's pane lines.
std::vector<std::string> Load(const std::string& text, Loaded& loaded)
{
    return LoadMonitorIni(IniDocument(text), loaded.list, loaded.layout, ReversingProtector());
}

TEST(MonitorIniLoad, RecorderTypeFromTheTwoKeys)
{
    struct Case {
        int recorderType, typeIndex;
        int expected;
    };
    for (const Case& c : {Case{-1, -1, 255}, Case{1, -1, 1}, Case{2, 4, 2}, Case{0, 3, 0}, Case{-1, 0, 0},
                          Case{-1, 2, 0}, Case{-1, 3, 1}, Case{-1, 4, 2}, Case{-1, 9, 2}, Case{300, -1, 44}})
        EXPECT_EQ(RecorderTypeFromKeys(c.recorderType, c.typeIndex), c.expected)
            << c.recorderType << " " << c.typeIndex;
}

TEST(MonitorIniLoad, EntriesWithTheirDefaults)
{
    Loaded loaded;
    Load("[List]\nCount=3\n"
         "[0]\nName=Office(1)\nIP=10.0.0.5\nPass=adg\nPort=2121\nRecorderType=0\niChannel=5\n"
         "PrevState=2\nRegDirect=1\nRegAllways=0\nState=4\n"
         "[1]\nTypeIndex=3\niChannel=7\n"
         "[2]\n",
         loaded);
    ASSERT_EQ(loaded.list.Count(), 3u);
    const Recorder& first = loaded.list[0];
    EXPECT_EQ(first.Name, "Office(1)");
    EXPECT_EQ(first.IP, "10.0.0.5");
    EXPECT_EQ(first.Pass, "abc"); // the legacy scrambled form
    EXPECT_EQ(first.Port, 2121);
    EXPECT_EQ(first.RecorderType, RecorderSingle);
    EXPECT_EQ(first.iChannel, 0);         // a single-line recorder has channel 0
    EXPECT_EQ(first.State, Unregistered); // the stored state is not read
    EXPECT_EQ(first.PrevState, 2);
    EXPECT_TRUE(first.RegDirect);
    EXPECT_FALSE(first.RegAllways);

    const Recorder& second = loaded.list[1];
    EXPECT_EQ(second.RecorderType, RecorderMulti);
    EXPECT_EQ(second.iChannel, 7);

    const Recorder& third = loaded.list[2];
    EXPECT_EQ(third.Name, "ERROR");
    EXPECT_EQ(third.IP, "ERROR");
    EXPECT_EQ(third.Pass, UnscramblePassword("ERROR"));
    EXPECT_EQ(third.Port, 21);
    EXPECT_EQ(third.RecorderType, 255);
    EXPECT_EQ(third.PrevState, 0);
    EXPECT_FALSE(third.RegDirect);
    EXPECT_TRUE(third.RegAllways);
}

TEST(MonitorIniLoad, DamagedCountsLoadTheSectionsPresentAndSaySo)
{
    struct Case {
        const char* list; // the [List] section's lines
        std::size_t entries;
        const char* note; // what the pane line holds; empty for none
    };
    // Sections 0 and 1 exist, 2 does not.
    for (const Case& c : {Case{"Count=2000000000", 2, "section [2] is missing; 2 were loaded"},
                          Case{"Count=3", 2, "section [2] is missing"}, Case{"Count=2", 2, ""},
                          Case{"Count=1", 1, ""}, Case{"Count=0", 0, ""},
                          Case{"Count=-1", 2, "count \"-1\" of [List] is not valid; the 2 recorder sections"},
                          Case{"Count=abc", 2, "count \"abc\""}, Case{"Count=", 2, "count \"\""},
                          Case{"", 2, "count \"\""}}) {
        Loaded loaded;
        const auto notes = Load(std::string("[List]\n") + c.list +
                                    "\n[0]\nName=a\n[1]\nName=b\n[3]\nName=d\n"
                                    "[ListColumns]\nCount=1000000\n",
                                loaded);
        EXPECT_EQ(loaded.list.Count(), c.entries) << c.list;
        EXPECT_EQ(loaded.layout.deviceColumns.size(), 4u);
        if (*c.note == 0) {
            EXPECT_TRUE(notes.empty()) << c.list;
        } else {
            ASSERT_EQ(notes.size(), 1u) << c.list;
            EXPECT_NE(notes[0].find(c.note), std::string::npos) << notes[0];
        }
    }
}

// What was loaded is written back: the count stays what the list holds.
TEST(MonitorIniSave, EveryLoadedEntryIsWrittenBack)
{
    struct Case {
        const char* count;
        std::size_t sections;
    };
    for (const Case& c : {Case{"5000", 5000}, Case{"-1", 3}, Case{"abc", 3}}) {
        std::string text = std::string("[List]\nCount=") + c.count + "\n";
        for (std::size_t i = 0; i < c.sections; ++i)
            text += "[" + std::to_string(i) + "]\nName=R" + std::to_string(i) + "\n";
        Loaded loaded;
        Load(text, loaded);
        ASSERT_EQ(loaded.list.Count(), c.sections) << c.count;
        IniDocument saved(text);
        SaveMonitorIni(saved, loaded.list, loaded.layout, ReversingProtector());
        EXPECT_EQ(saved.ReadInteger("List", "Count", -1), static_cast<int>(c.sections)) << c.count;
        Loaded again;
        EXPECT_TRUE(Load(saved.Text(), again).empty());
        ASSERT_EQ(again.list.Count(), c.sections);
        EXPECT_EQ(again.list[c.sections - 1].Name, "R" + std::to_string(c.sections - 1));
    }
}

// Protected under another account: no password, a pane line per recorder, and
// the stored value goes back to the file as it was until a new one is entered.
TEST(MonitorIniLoad, APasswordThisAccountCannotReadIsUnknown)
{
    const std::string foreign = "{P}41424344"; // not this protector's data
    const std::string own = "{P}" + HexEncode("#cba");
    Loaded loaded;
    const auto notes = Load("[List]\nCount=4\n"
                            "[0]\nName=Far(1)\nIP=10.0.0.9\nPass=" +
                                foreign +
                                "\n"
                                "[1]\nName=Far(2)\nIP=10.0.0.9\nPass=" +
                                foreign +
                                "\n"
                                "[2]\nName=Near\nIP=10.0.0.7\nPass=" +
                                own +
                                "\n"
                                "[3]\nName=Old\nIP=10.0.0.8\nPass=adg\n",
                            loaded);
    ASSERT_EQ(loaded.list.Count(), 4u);
    EXPECT_TRUE(loaded.list[0].PassUnknown());
    EXPECT_EQ(loaded.list[0].Pass, "");
    EXPECT_TRUE(loaded.list[1].PassUnknown());
    EXPECT_EQ(loaded.list[2].Pass, "abc");
    EXPECT_FALSE(loaded.list[2].PassUnknown());
    EXPECT_EQ(loaded.list[3].Pass, "abc");
    ASSERT_EQ(notes.size(), 1u); // one line for both channels of the recorder
    EXPECT_EQ(notes[0], UnreadablePasswordLine(loaded.list[0]));
    EXPECT_NE(notes[0].find("10.0.0.9"), std::string::npos);
    EXPECT_NE(notes[0].find("Far(1)"), std::string::npos);
    EXPECT_NE(notes[0].find("edit dialog"), std::string::npos);

    loaded.list[1].Pass = "new"; // entered again in the edit dialog
    IniDocument saved;
    SaveMonitorIni(saved, loaded.list, loaded.layout, ReversingProtector());
    EXPECT_EQ(saved.ReadString("0", "Pass", ""), foreign);
    EXPECT_EQ(saved.ReadString("1", "Pass", ""), "{P}" + HexEncode("#wen"));
}

// Protected passwords this account can read are read when first needed: a
// long list costs one read at start-up, and what was never read goes back to
// the file as it was, without protecting it again.
TEST(MonitorIniLoad, ProtectedPasswordsAreReadWhenNeeded)
{
    class CountingProtector : public ReversingProtector {
    public:
        std::optional<std::string> Protect(std::string_view plain) const override
        {
            ++protects;
            return ReversingProtector::Protect(plain);
        }
        std::optional<std::string> Unprotect(std::string_view data) const override
        {
            ++unprotects;
            return ReversingProtector::Unprotect(data);
        }
        mutable int protects = 0;
        mutable int unprotects = 0;
    };
    const std::string first = "{P}" + HexEncode("#1p"), second = "{P}" + HexEncode("#2p");
    const std::string foreign = "{P}41424344";
    const CountingProtector protector;
    RecorderList list;
    MonitorLayout layout = DesignedLayout();
    const auto notes =
        LoadMonitorIni(IniDocument("[List]\nCount=4\n[0]\nPass=" + first + "\n[1]\nPass=" + second +
                                   "\n[2]\nPass=" + foreign + "\n[3]\nPass=adg\n"),
                       list, layout, protector);
    ASSERT_EQ(list.Count(), 4u);
    EXPECT_TRUE(notes.empty());
    EXPECT_EQ(protector.unprotects, 1);
    EXPECT_EQ(list[0].Pass, "p1");
    EXPECT_EQ(list[1].Pass, "") << "not read yet";
    EXPECT_FALSE(list[2].PassUnknown()) << "not known to be unreadable yet";
    EXPECT_EQ(list[3].Pass, "abc") << "the keyless scramble needs no protector";

    EXPECT_TRUE(ReadStoredPassword(list[1], protector));
    EXPECT_EQ(list[1].Pass, "p2");
    EXPECT_TRUE(ReadStoredPassword(list[1], protector));
    EXPECT_EQ(protector.unprotects, 2) << "read once";
    EXPECT_FALSE(ReadStoredPassword(list[2], protector));
    EXPECT_TRUE(list[2].PassUnknown());
    EXPECT_EQ(list[2].UnreadablePass, foreign);

    // Entry 0 and 1 protected again (the reversing protector has no memory),
    // entry 3 for the first time; the unreadable one as it was.
    IniDocument saved;
    SaveMonitorIni(saved, list, layout, protector);
    EXPECT_EQ(saved.ReadString("1", "Pass", ""), second);
    EXPECT_EQ(saved.ReadString("2", "Pass", ""), foreign);
    EXPECT_EQ(protector.protects, 3);

    // Never read: written back as stored, no protection asked.
    RecorderList unread;
    LoadMonitorIni(IniDocument("[List]\nCount=2\n[0]\nPass=" + first + "\n[1]\nPass=" + second + "\n"),
                   unread, layout, protector);
    IniDocument again;
    const int protects = protector.protects;
    SaveMonitorIni(again, unread, layout, protector);
    EXPECT_EQ(again.ReadString("1", "Pass", ""), second);
    EXPECT_EQ(protector.protects, protects + 1) << "only the entry read at load";
}

TEST(MonitorIniLoad, LayoutOnlyFromSectionsThatExist)
{
    Loaded none;
    Load("", none);
    EXPECT_EQ(none.layout.deviceColumns[0].width, 77);
    EXPECT_EQ(none.layout.language, 0);

    Loaded some;
    Load("[Tools]\nToolBar=0\n[MainForm]\nWindowState=2\nLeft=5\nWidth=900\nPanel1W=250\nLanguage=4\n"
         "[ListColumns]\nCount=2\nWidthCol:0=20\n[ActiveColumns]\nWidthCol:11=99\nWidthCol:9=33\n",
         some);
    EXPECT_TRUE(some.layout.statusBar);
    EXPECT_FALSE(some.layout.toolBar);
    EXPECT_EQ(some.layout.toolBHeight, 23);
    EXPECT_EQ(some.layout.windowState, 2);
    EXPECT_EQ(some.layout.left, 100); // maximised: placement not applied
    EXPECT_EQ(some.layout.width, 600);
    EXPECT_EQ(some.layout.panel1W, 250);
    EXPECT_EQ(some.layout.listView1H, 180);
    EXPECT_EQ(some.layout.language, 4);
    EXPECT_EQ(some.layout.deviceColumns[0].width, 20);
    EXPECT_EQ(some.layout.deviceColumns[1].width, 50);
    EXPECT_EQ(some.layout.deviceColumns[2].width, 77); // beyond Count
    EXPECT_EQ(some.layout.activeColumns[9].width, 33); // default Count 10
    EXPECT_EQ(some.layout.activeColumns[0].width, 25);
    EXPECT_EQ(some.layout.activeColumns[11].width, 77);

    Loaded placed;
    Load("[MainForm]\nLeft=5\nTop=6\nWidth=700\nHeight=500\n", placed);
    EXPECT_EQ(placed.layout.left, 5);
    EXPECT_EQ(placed.layout.top, 6);
    EXPECT_EQ(placed.layout.width, 700);
    EXPECT_EQ(placed.layout.height, 500);
}

// Keys of one section in file order.
std::vector<std::string> KeysOf(const std::string& text, const std::string& section)
{
    std::vector<std::string> keys;
    std::istringstream in(text);
    std::string line;
    bool inside = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty() && line[0] == '[') {
            inside = line == "[" + section + "]";
            continue;
        }
        if (inside && line.find('=') != std::string::npos)
            keys.push_back(line.substr(0, line.find('=')));
    }
    return keys;
}

TEST(MonitorIniSave, KeysInOrderWithThePrevStateRule)
{
    RecorderList list;
    const int states[] = {0, 1, 2, 3, 4, 5};
    for (int state : states) {
        Recorder& entry = list.Add();
        entry.Name = "R" + std::to_string(state);
        entry.State = state;
        entry.PrevState = 4;
        entry.RegAllways = state % 2 == 0;
    }
    MonitorLayout layout = DesignedLayout();
    layout.deviceColumns[2].tag = 9;
    IniDocument ini;
    EXPECT_TRUE(SaveMonitorIni(ini, list, layout, ReversingProtector()).empty());
    const std::string text = ini.Text();

    EXPECT_EQ(KeysOf(text, "List"), std::vector<std::string>{"Count"});
    EXPECT_EQ(KeysOf(text, "0"),
              (std::vector<std::string>{"Name", "IP", "Pass", "Port", "RecorderType", "iChannel", "RegDirect",
                                        "RegAllways", "State", "PrevState"}));
    EXPECT_EQ(KeysOf(text, "ListColumns"),
              (std::vector<std::string>{"Count", "Col:0", "WidthCol:0", "Col:1", "WidthCol:1", "Col:2",
                                        "WidthCol:2", "Col:3", "WidthCol:3"}));
    EXPECT_EQ(KeysOf(text, "ActiveColumns").size(), 25u);
    EXPECT_EQ(KeysOf(text, "Tools"), (std::vector<std::string>{"StatusBar", "ToolBar", "ToolBHeight"}));
    EXPECT_EQ(KeysOf(text, "MainForm"),
              (std::vector<std::string>{"Left", "Top", "Width", "Height", "WindowState", "Panel1W",
                                        "ListView1H", "Language"}));
    EXPECT_EQ(ini.ReadInteger("ListColumns", "Col:2", -1), 9);
    EXPECT_EQ(ini.ReadString("0", "RegAllways", ""), "1");
    EXPECT_EQ(ini.ReadString("1", "RegAllways", ""), "0");
    for (int state : states) {
        EXPECT_EQ(ini.ReadInteger(std::to_string(state), "State", -1), state);
        EXPECT_EQ(ini.ReadInteger(std::to_string(state), "PrevState", -1), state == 2 || state == 4 ? 2 : 0);
    }
}

TEST(MonitorIniSave, SectionsBeyondTheNewCountStayAndAreNotLoaded)
{
    IniDocument ini("[List]\nCount=3\n[0]\nName=a\nTypeIndex=4\n[1]\nName=b\n[2]\nName=c\n");
    RecorderList list;
    list.Add().Name = "kept";
    SaveMonitorIni(ini, list, DesignedLayout(), ReversingProtector());
    EXPECT_EQ(ini.ReadString("2", "Name", ""), "c");
    EXPECT_EQ(ini.ReadString("0", "TypeIndex", ""), "4");

    Loaded loaded;
    Load(ini.Text(), loaded);
    ASSERT_EQ(loaded.list.Count(), 1u);
    EXPECT_EQ(loaded.list[0].Name, "kept");
}

TEST(MonitorIniSave, RoundTripOfEntriesAndLayout)
{
    RecorderList list;
    Recorder& entry = list.Add();
    entry.Name = "ISDN(30)";
    entry.IP = "10.1.2.3";
    entry.Pass = std::string("p\x01=\r\n\xFF", 6);
    entry.Port = 2100;
    entry.RecorderType = RecorderISDN;
    entry.iChannel = 30;
    entry.RegDirect = true;
    entry.RegAllways = false;
    entry.State = ActiveAllert;
    MonitorLayout layout = DesignedLayout();
    layout.toolBar = false;
    layout.left = -20;
    layout.width = 1000;
    layout.windowState = 1;
    layout.activeColumns[11].width = 123;
    layout.language = 6;

    IniDocument ini;
    SaveMonitorIni(ini, list, layout, ReversingProtector());
    Loaded loaded;
    Load(ini.Text(), loaded);
    ASSERT_EQ(loaded.list.Count(), 1u);
    const Recorder& back = loaded.list[0];
    EXPECT_EQ(back.Name, entry.Name);
    EXPECT_EQ(back.IP, entry.IP);
    EXPECT_EQ(back.Pass, entry.Pass);
    EXPECT_EQ(back.Port, 2100);
    EXPECT_EQ(back.RecorderType, RecorderISDN);
    EXPECT_EQ(back.iChannel, 30);
    EXPECT_TRUE(back.RegDirect);
    EXPECT_FALSE(back.RegAllways);
    EXPECT_EQ(back.State, Unregistered);
    EXPECT_EQ(back.PrevState, Allert);
    EXPECT_FALSE(loaded.layout.toolBar);
    EXPECT_EQ(loaded.layout.left, -20);
    EXPECT_EQ(loaded.layout.width, 1000);
    EXPECT_EQ(loaded.layout.windowState, 1);
    EXPECT_EQ(loaded.layout.activeColumns[11].width, 123);
    EXPECT_EQ(loaded.layout.language, 6);
}

TEST(MonitorIniSave, APasswordThatCannotBeProtectedIsLeftOutAndNamed)
{
    // Section 0 held the password of the entry that was first before.
    IniDocument ini("[0]\nName=Warehouse\nPass=adg\n");
    RecorderList list;
    Recorder& office = list.Add();
    office.Name = "Office";
    office.Pass = "secret";
    ReversingProtector failing;
    failing.failProtect = true;
    EXPECT_EQ(SaveMonitorIni(ini, list, DesignedLayout(), failing), std::vector<std::string>{"Office"});
    EXPECT_EQ(ini.ReadString("0", "Name", ""), "Office");
    EXPECT_FALSE(ini.ValueExists("0", "Pass"));
}

// The channels of a recorder share its password: a legacy file's passwords are
// protected once each, and one that cannot be is asked for once and every
// entry that has it is named.
TEST(MonitorIniSave, EachDistinctPasswordIsProtectedOnce)
{
    class CountingProtector : public ReversingProtector {
    public:
        std::optional<std::string> Protect(std::string_view plain) const override
        {
            ++protects[std::string(plain)];
            if (plain == "bad")
                return std::nullopt;
            return ReversingProtector::Protect(plain);
        }
        mutable std::map<std::string, int> protects;
    };
    std::string text = "[List]\nCount=12\n";
    for (int i = 0; i < 12; ++i)
        text += "[" + std::to_string(i) + "]\nName=R" + std::to_string(i / 4) + "(" +
                std::to_string(i % 4 + 1) +
                ")\nPass=" + ScramblePassword(i < 8 ? "p" + std::to_string(i / 4) : "bad") + "\n";
    Loaded loaded;
    Load(text, loaded);
    IniDocument saved(text);
    const CountingProtector protector;
    EXPECT_EQ(SaveMonitorIni(saved, loaded.list, loaded.layout, protector),
              (std::vector<std::string>{"R2(1)", "R2(2)", "R2(3)", "R2(4)"}));
    EXPECT_EQ(protector.protects, (std::map<std::string, int>{{"bad", 1}, {"p0", 1}, {"p1", 1}}));
    for (int i = 0; i < 12; ++i) {
        const std::string section = std::to_string(i);
        if (i < 8)
            EXPECT_EQ(DecodeStoredPassword(saved.ReadString(section, "Pass", ""), protector),
                      "p" + std::to_string(i / 4))
                << i;
        else
            EXPECT_FALSE(saved.ValueExists(section, "Pass")) << i;
    }
}

TEST(MonitorIniSave, TheUnsavedPasswordsMessageNamesTheRecorders)
{
    const std::vector<std::string> names{"North(1)", "North(2)", "South"};
    const struct {
        std::size_t named;
        const char* list;
    } cases[] = {{99, ": North(1), North(2), South. "},
                 {3, ": North(1), North(2), South. "},
                 {2, ": North(1), North(2) and 1 more. "},
                 {1, ": North(1) and 2 more. "}};
    for (const auto& c : cases)
        EXPECT_NE(UnsavedPasswordsMessage(names, c.named).find(c.list), std::string::npos)
            << UnsavedPasswordsMessage(names, c.named);
    EXPECT_EQ(UnsavedPasswordsMessage(names), UnsavedPasswordsMessage(names, names.size()));
}

} // namespace
