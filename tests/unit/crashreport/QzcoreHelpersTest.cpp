// The crash reporter's helpers that need no system: module kinds from image headers, file times,
// the processes list from snapshot entries, the report's own variables, INI values and working files.
#include "unit/crashreport/FakeQzIni.h"
#include "base/Qzcore.h"
#include "base/FileNames.h"
#include "base/IniAccess.h"
#include "symbols/ModuleKind.h"
#include "symbols/ProcessInfo.h"
#include "system/ReportVariables.h"
#include "system/WorkingFiles.h"

#include "text/DateTime.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

using namespace crashreport;

namespace {

// An image of `size` bytes at `base`; nothing else is readable.
class ImageMemory : public IQzMemory {
public:
    // The bytes start as zeros, so whatever a test does not put in reads as 0.
    ImageMemory(std::uint64_t base, std::size_t size) : base_(base), bytes_(size) {}
    bool IsReadable(std::uint64_t address, std::size_t size) const override
    {
        // The size is compared with the room left after the address instead of being added to it,
        // so a huge address or size cannot wrap round and pass. The middle test comes first
        // because the last subtraction relies on it.
        return address >= base_ && address - base_ <= bytes_.size() &&
               size <= bytes_.size() - (address - base_);
    }
    bool Read(std::uint64_t address, void* buffer, std::size_t size) const override
    {
        if (!IsReadable(address, size))
            return false;
        std::memcpy(buffer, bytes_.data() + (address - base_), size);
        return true;
    }
    template <class T>
    void Put(std::size_t offset, T value)
    {
        // There is no bounds check: the caller must keep the offset plus the value's size inside
        // the image. The copy also allows offsets that are not aligned for the type.
        std::memcpy(bytes_.data() + offset, &value, sizeof value);
    }

private:
    std::uint64_t base_;
    std::vector<std::uint8_t> bytes_;
};

// Above the 32-bit range, so an address cut to 32 bits on the way would miss the image.
constexpr std::uint64_t kImageBase = 0x7FF612340000ull;

// Builds the few header fields the classifier depends on: the DOS signature at 0, the offset of
// the PE header at 0x3C, the PE signature there and the characteristics 22 bytes further on. Each
// can be given a wrong value, and the rest of the image stays zero.
ImageMemory Image(std::uint16_t mz, std::uint32_t newHeader, std::uint32_t pe, std::uint16_t characteristics,
                  std::size_t size = 0x200)
{
    ImageMemory image(kImageBase, size);
    image.Put<std::uint16_t>(0, mz);
    image.Put<std::uint32_t>(0x3C, newHeader);
    // The 24 bytes are the PE signature and the file header after it. The sum is made in 64 bits
    // because 0xFFFFFFF0 + 24 would wrap to 8 in 32 bits and let the writes through. An offset of
    // 0x1F0 ends at 0x208, past the 0x200 bytes, and is left unwritten as well.
    if (std::uint64_t(newHeader) + 24 <= size) {
        image.Put<std::uint32_t>(newHeader, pe);
        image.Put<std::uint16_t>(newHeader + 22, characteristics);
    }
    return image;
}

} // namespace

TEST(QzModuleKind, FromTheImageHeader)
{
    struct Case {
        const char* what;
        ImageMemory image;
        TQuenzelModuleType kind;
        // Empty where the headers cannot be read or are not valid, which is a different answer
        // from "not a library".
        std::optional<bool> library;
    } cases[] = {
        {"program", Image(0x5A4D, 0x80, 0x4550, 0x0102), mtMainModule, false},
        {"library", Image(0x5A4D, 0x80, 0x4550, 0x2102), mtOSLibrary, true},
        {"library, header further on", Image(0x5A4D, 0x100, 0x4550, 0x2022), mtOSLibrary, true},
        {"no MZ", Image(0x4D5A, 0x80, 0x4550, 0x2102), mtUnknown, std::nullopt},
        {"no PE", Image(0x5A4D, 0x80, 0x4551, 0x2102), mtUnknown, std::nullopt},
        {"header beyond the readable image", Image(0x5A4D, 0x1F0, 0x4550, 0x2102), mtUnknown, std::nullopt},
        {"header offset far out", Image(0x5A4D, 0xFFFFFFF0u, 0x4550, 0x2102), mtUnknown, std::nullopt},
    };
    // The characteristics bit 0x2000 marks a DLL, so 0x2102 and 0x2022 are libraries and 0x0102 is
    // a program.
    for (const Case& c : cases) {
        EXPECT_EQ(ClassifyModuleImage(c.image, kImageBase), c.kind) << c.what;
        EXPECT_EQ(ImageIsLibrary(c.image, kImageBase), c.library) << c.what;
    }
    // This memory begins 0x10000 above the address asked for, so not even the first signature can
    // be read.
    ImageMemory nothing(kImageBase + 0x10000, 0x100);
    EXPECT_EQ(ClassifyModuleImage(nothing, kImageBase), mtUnknown);
}

TEST(QzModuleKind, DosDateTimesAndTheDescriptionPath)
{
    // Packs a DOS date: years since 1980 from bit 9, the month from bit 5, the day below. 13
    // December 2026 is 46, 12 and 13, giving 0x5D8D.
    auto date = [](int y, int m, int d) { return std::uint16_t(((y - 1980) << 9) | (m << 5) | d); };
    // The time's last field counts steps of two seconds, so 29 stands for 58 seconds and 30 for an
    // impossible 60.
    auto time = [](int h, int n, int s2) { return std::uint16_t((h << 11) | (n << 5) | s2); };
    struct Case {
        std::uint16_t date, time;
        double expected;
    } cases[] = {
        {date(2026, 12, 13), time(10, 30, 29), EncodeDate(2026, 12, 13) + EncodeTime(10, 30, 58, 0)},
        {date(1980, 1, 1), time(0, 0, 0), EncodeDate(1980, 1, 1)},
        {date(2024, 2, 29), time(23, 59, 29), EncodeDate(2024, 2, 29) + EncodeTime(23, 59, 58, 0)},
        {date(2023, 2, 29), time(12, 0, 0), 0}, // no such day
        {date(2026, 0, 1), time(12, 0, 0), 0},  // month 0
        {date(2026, 13, 1), time(12, 0, 0), 0}, // month 13
        {date(2026, 1, 0), time(12, 0, 0), 0},  // day 0
        {date(2026, 1, 1), time(24, 0, 0), 0},  // hour 24
        {date(2026, 1, 1), time(12, 60, 0), 0}, // minute 60
        {date(2026, 1, 1), time(12, 0, 30), 0}, // second 60
    };
    // The bit fields have room for values no calendar or clock has, such as month 13 or hour 24.
    // These must give 0 and not roll over into the next year or day.
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(DosDateTimeToDateTime(c.date, c.time), c.expected)
            << std::hex << c.date << " " << c.time;

    // Language and code page are each written as four upper-case hex digits, leading zeros
    // included, since the pair is the name of a block in the version resource.
    EXPECT_EQ(FileDescriptionQuery(0x0409, 0x04B0), "\\StringFileInfo\\040904B0\\FileDescription");
    EXPECT_EQ(FileDescriptionQuery(0x0C0A, 0x04E4), "\\StringFileInfo\\0C0A04E4\\FileDescription");
}

TEST(QzProcesses, RecordsFromSnapshotEntries)
{
    std::vector<std::uint32_t> askedModules;
    std::vector<std::string> askedVersions;
    TQzProcessSources sources;
    sources.modules = [&](std::uint32_t id) {
        askedModules.push_back(id);
        // Two of these modules match "monitor.exe" once case is ignored. The first one wins, and
        // the blank at the end of its path must be trimmed; the other processes get no modules at
        // all.
        if (id == 40)
            return std::vector<TQzModuleEntry>{{"ntdll.dll", "C:\\windows\\system32\\ntdll.dll"},
                                               {"MONITOR.EXE", "C:\\Program Files\\Monitor\\Monitor.exe "},
                                               {"monitor.exe", "D:\\other\\monitor.exe"}};
        return std::vector<TQzModuleEntry>{};
    };
    sources.versionFacts = [&](const std::string& name, std::string& description, std::string& version) {
        askedVersions.push_back(name);
        description = "about " + name;
        version = "1.2.3.4";
    };
    // The entries are out of order on purpose, since the list has to come back sorted by id. The
    // third number is the base priority, from which the class is derived when nothing reports one.
    std::vector<TQzProcessEntry> entries = {
        {40, "monitor.exe", 8, 7},     // path from the first module of its name, blanks trimmed
        {4, "System", 13, 90},         // no extension: neither path nor version asked
        {12, " services.exe ", 24, 3}, // no module of its name: the entry's name, trimmed
        {8, "idle.exe", 4, 0},
    };
    TQuenzelProcessesList list = BuildProcessesList(entries, sources);
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0].ID, 4u);
    EXPECT_EQ(list[1].ID, 8u);
    EXPECT_EQ(list[2].ID, 12u);
    EXPECT_EQ(list[3].ID, 40u);

    const TQuenzelProcessInfo& monitor = list[3];
    EXPECT_EQ(monitor.Name, "C:\\Program Files\\Monitor\\Monitor.exe");
    EXPECT_EQ(monitor.Description, "about C:\\Program Files\\Monitor\\Monitor.exe");
    EXPECT_EQ(monitor.Version, "1.2.3.4");
    // Without a priorityClass source the class follows from the base priority: 8 gives 32
    // (normal), 13 gives 128 (high), 24 gives 256 (real time) and 4 gives 64 (idle).
    EXPECT_EQ(monitor.PriorityClass, 32u);
    EXPECT_EQ(monitor.Threads, 7u);
    // Neither the entries nor these sources supply a memory size, so it stays 0.
    EXPECT_EQ(monitor.Memory, 0u);

    EXPECT_EQ(list[0].Name, "System");
    EXPECT_EQ(list[0].Description, "");
    EXPECT_EQ(list[0].PriorityClass, 128u);
    EXPECT_EQ(list[2].Name, "services.exe");
    EXPECT_EQ(list[2].PriorityClass, 256u);
    EXPECT_EQ(list[1].PriorityClass, 64u);
    EXPECT_EQ(list[1].Threads, 0u);

    // Compared as sets, so neither the order of the questions nor a repeated one matters. Process
    // 4 is missing because "System" has no extension.
    EXPECT_EQ(std::set<std::uint32_t>(askedModules.begin(), askedModules.end()),
              (std::set<std::uint32_t>{8, 12, 40}));
    // The version is asked for under the name finally listed: the full path where a module gave
    // one, the trimmed entry name otherwise.
    EXPECT_EQ(std::set<std::string>(askedVersions.begin(), askedVersions.end()),
              (std::set<std::string>{"C:\\Program Files\\Monitor\\Monitor.exe", "services.exe", "idle.exe"}));
}

TEST(QzProcesses, WithoutSourcesNamesStayAsListed)
{
    // Sources that are left unset must be skipped: the name stays, the version stays empty, and
    // base priority 9 still gives class 32.
    TQuenzelProcessesList list = BuildProcessesList({{7, "a.exe", 9, 2}}, TQzProcessSources{});
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].Name, "a.exe");
    EXPECT_EQ(list[0].Version, "");
    EXPECT_EQ(list[0].PriorityClass, 32u);
}

TEST(QzProcesses, ThePriorityClassAProcessReportsComesFirst)
{
    TQzProcessSources sources;
    // A zero stands for no answer, so process 1 keeps the reported 0x8000 while process 2 falls
    // back on its base priority.
    sources.priorityClass = [](std::uint32_t id) { return id == 1 ? 0x8000u : 0u; };
    TQuenzelProcessesList list = BuildProcessesList({{1, "a.exe", 2, 1}, {2, "b.exe", 2, 1}}, sources);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].PriorityClass, 0x8000u);
    EXPECT_EQ(list[1].PriorityClass, 64u); // cannot be asked: from the base priority
}

TEST(QzReportVariables, TheTableComesBeforeTheEnvironment)
{
    // The environment holds a _BugReport of its own, so the cases can show which source wins.
    std::map<std::string, std::string> environment = {{"TEMP", "C:\\temp"},
                                                      {"_BugReport", "from the environment"}};
    EnvLookup system = [&](const std::string& name) {
        auto it = environment.find(name);
        return it == environment.end() ? std::string() : it->second;
    };
    TQzReportVariables variables;
    variables.Set("_BugReport", "the report");
    variables.Set("_BugID", "1A2B");
    struct Case {
        const char* text;
        const char* expected;
    } cases[] = {
        {"%_BugReport%", "the report"},
        {"%_bugreport% at %TEMP%\\x", "the report at C:\\temp\\x"},
        {"%_BUGID%", "1A2B"},
        {"%_Unset%!", "!"},
        {"100%", "100%"},
        {"a%%b", "ab"},
    };
    // Names in the table match in any case. An unknown name expands to nothing, a single percent
    // sign stays, and "%%" is an empty name that vanishes; it does not stand for one percent sign.
    for (const Case& c : cases)
        EXPECT_EQ(variables.Expand(c.text, system), c.expected) << c.text;

    // Setting a name in another case replaces the entry; it does not add a second one.
    variables.Set("_bugreport", "changed");
    EXPECT_EQ(variables.Find("_BugReport"), "changed");
    // An empty value removes the entry, and the environment's variable of that name then shows
    // through again.
    variables.Set("_BugReport", "");
    EXPECT_EQ(variables.Find("_BugReport"), std::nullopt);
    EXPECT_EQ(variables.Expand("%_BugReport%", system), "from the environment");
    // Without a lookup for the environment the table is still used.
    EXPECT_EQ(variables.Expand("%_BugID%", nullptr), "1A2B");
    variables.Clear();
    EXPECT_EQ(variables.Expand("%_BugID%", system), "");
}

// The table is the only place the reporter keeps them: no unit of it writes the process environment.
TEST(QzReportVariables, NoReporterUnitWritesTheEnvironment)
{
    int units = 0;
    // The folder comes from the build as a macro. If it does not exist, the iterator throws and
    // the test fails.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(SONVELO_CRASHREPORT_DIR)) {
        const std::string ext = entry.path().extension().string();
        if (ext != ".cpp" && ext != ".h")
            continue;
        ++units;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        // The names are looked for as plain text, so a mention in a comment or a string counts
        // too. Parts of names are enough: "putenv" also finds "_putenv_s", and
        // "SetEnvironmentVariable" finds its A and W forms.
        for (const char* writer : {"SetEnvironmentVariable", "putenv", "setenv", "SetEnvironmentStrings"})
            EXPECT_EQ(text.str().find(writer), std::string::npos) << entry.path() << ": " << writer;
    }
    // Guards against a pass that checked nothing, as with a folder that holds no sources.
    EXPECT_GT(units, 5);
}

namespace {

} // namespace

TEST(QzIniAccess, NumbersFlagsAndTheResolvedFile)
{
    FakeQzIni store;
    // The resolver rewrites the name in place and returns whether the file can be used. A name
    // with a folder of its own comes through unchanged, which is why D:\b.ini keeps its place.
    TQzIniAccess ini(store, [](std::string& file) {
        file = PlaceInFolder(file, "C:\\users\\me\\QuenzelLog");
        return true;
    });
    ini.WriteString("a.ini", "S", "text", "value");
    ini.WriteInteger("a.ini", "S", "number", -42);
    ini.WriteBool("a.ini", "S", "on", true);
    ini.WriteBool("D:\\b.ini", "S", "off", false);
    // The whole store is compared, so a stray write under the unresolved name would fail too.
    // Flags are stored as 1 and 0.
    EXPECT_EQ(store.values,
              (std::map<std::string, std::string>{{"C:\\users\\me\\QuenzelLog\\a.ini|S|text", "value"},
                                                  {"C:\\users\\me\\QuenzelLog\\a.ini|S|number", "-42"},
                                                  {"C:\\users\\me\\QuenzelLog\\a.ini|S|on", "1"},
                                                  {"D:\\b.ini|S|off", "0"}}));
    EXPECT_EQ(ini.ReadString("a.ini", "S", "text", "d"), "value");
    EXPECT_EQ(ini.ReadString("a.ini", "S", "missing", "d"), "d");

    // As a flag, only the number 1 is true: 2 and -3 are false whatever the default. Text that is
    // not a number as a whole, such as "1x" or an empty value, gives the default for both kinds.
    struct Case {
        const char* stored; // null: missing
        int defaultValue;
        int integer;
        bool defaultFlag;
        bool flag;
    } cases[] = {
        {"12", 5, 12, true, false},    {"1", 5, 1, false, true}, {"+1", 5, 1, false, true},
        {"0", 5, 0, true, false},      {"2", 5, 2, true, false}, {"-3", 5, -3, true, false},
        {"x", 5, 5, true, true}, // not a number: the default
        {"1x", 5, 5, false, false},    {"", 5, 5, true, true},   {nullptr, 7, 7, true, true},
        {nullptr, 7, 7, false, false},
    };
    for (const Case& c : cases) {
        const std::string file = "C:\\users\\me\\QuenzelLog\\n.ini|S|v";
        // Removes what the case before has left, or the cases with a missing value would read it.
        store.values.erase(file);
        if (c.stored)
            store.values[file] = c.stored;
        EXPECT_EQ(ini.ReadInteger("n.ini", "S", "v", c.defaultValue), c.integer)
            << (c.stored ? c.stored : "missing");
        EXPECT_EQ(ini.ReadBool("n.ini", "S", "v", c.defaultFlag), c.flag)
            << (c.stored ? c.stored : "missing");
    }
}

TEST(QzIniAccess, WithoutAUsableFileDefaultsComeBackAndNothingIsWritten)
{
    FakeQzIni store;
    // Stored under the very name the calls use, so getting the defaults back shows that the store
    // is not read once the resolver refuses.
    store.values["a.ini|S|v"] = "3";
    TQzIniAccess ini(store, [](std::string&) { return false; });
    EXPECT_EQ(ini.ReadString("a.ini", "S", "v", "d"), "d");
    EXPECT_EQ(ini.ReadInteger("a.ini", "S", "v", 9), 9);
    EXPECT_TRUE(ini.ReadBool("a.ini", "S", "v", true));
    ini.WriteString("a.ini", "S", "w", "x");
    ini.WriteBool("a.ini", "S", "w", true);
    EXPECT_EQ(store.values.size(), 1u);
}

namespace {

// Files that exist or may be written; folders that exist or may be made.
class FakeFiles : public IQzFileSystem {
public:
    // writableFolders holds its names with a trailing backslash, as ExtractFilePath returns them;
    // the other folder sets hold them without. A name entered the wrong way matches nothing.
    std::set<std::string> existing, writableFolders, creatableFolders, folders, created;
    bool IsReadableFile(const std::string& name) override { return existing.count(name) > 0; }
    bool IsWritableFile(const std::string& name) override
    {
        // A file already there counts as writable; any other depends on its folder.
        return existing.count(name) > 0 || writableFolders.count(ExtractFilePath(name)) > 0;
    }
    bool ForceFolder(const std::string& folder) override
    {
        // A folder made earlier succeeds again without being made twice. The parent is not
        // checked, so the order in which folders are made does not show in the result.
        if (folders.count(folder))
            return true;
        if (!creatableFolders.count(folder))
            return false;
        folders.insert(folder);
        created.insert(folder);
        return true;
    }
};

} // namespace

TEST(QzWorkingFiles, TheNameItselfOrTheUserFolder)
{
    const std::string user = "C:\\users\\me\\QuenzelLog";
    const std::string program = "C:\\Program Files\\Monitor\\Monitor.exe";
    struct Case {
        const char* what;
        std::string name;
        bool programFolder, readOnly;
        // The first three sets are what the fake system allows; the last field, created, is what
        // must have been made by the end.
        std::set<std::string> existing, writableFolders, creatableFolders;
        bool result;
        std::string expected;
        std::set<std::string> created;
    } cases[] = {
        {"usable as named",
         "D:\\logs\\x.qzf",
         false,
         false,
         {},
         {"D:\\logs\\"},
         {},
         true,
         "D:\\logs\\x.qzf",
         {}},
        {"read-only and there",
         "D:\\logs\\x.ini",
         false,
         true,
         {"D:\\logs\\x.ini"},
         {},
         {},
         true,
         "D:\\logs\\x.ini",
         {}},
        {"into the user folder",
         "D:\\locked\\x.qzf",
         false,
         false,
         {},
         {user + "\\"},
         {user},
         true,
         user + "\\x.qzf",
         {user}},
        {"into the program's subfolder",
         "x.qzf",
         true,
         false,
         {},
         {user + "\\Monitor\\"},
         {user, user + "\\Monitor"},
         true,
         user + "\\Monitor\\x.qzf",
         {user, user + "\\Monitor"}},
        {"read-only, found in the user folder",
         "x.ini",
         false,
         true,
         {user + "\\x.ini"},
         {},
         {user},
         true,
         user + "\\x.ini",
         {user}},
        {"read-only, nowhere", "x.ini", false, true, {}, {user + "\\"}, {user}, false, "x.ini", {user}},
        {"user folder cannot be made",
         "D:\\locked\\x.qzf",
         false,
         false,
         {},
         {user + "\\"},
         {},
         false,
         "D:\\locked\\x.qzf",
         {}},
        {"subfolder cannot be made",
         "x.qzf",
         true,
         false,
         {},
         {user + "\\Monitor\\"},
         {user},
         false,
         "x.qzf",
         {user}},
        {"user folder not writable", "x.qzf", false, false, {}, {}, {user}, false, "x.qzf", {user}},
    };
    for (const Case& c : cases) {
        FakeFiles files;
        files.existing = c.existing;
        files.writableFolders = c.writableFolders;
        files.creatableFolders = c.creatableFolders;
        // GetWorkingFile changes the name it is given, so each case works on a copy.
        std::string name = c.name;
        EXPECT_EQ(GetWorkingFile(name, c.programFolder, c.readOnly, user, program, files), c.result)
            << c.what;
        // On failure the name must come back as it was given, not as the last place tried.
        EXPECT_EQ(name, c.expected) << c.what;
        // The user folder is made before the file is looked for there, so it remains even where
        // the result is false. A name usable as it stands makes no folder at all.
        EXPECT_EQ(files.created, c.created) << c.what;
    }
}

TEST(QzWorkingFiles, FolderTexts)
{
    struct Case {
        const char* profile;
        const char* folder;
    } folders[] = {
        {"C:\\users\\me", "C:\\users\\me\\QuenzelLog"},
        {"C:\\users\\me\\", "C:\\users\\me\\QuenzelLog"},
        {"\\", "\\QuenzelLog"},
        {"", "\\QuenzelLog"},
    };
    // Exactly one backslash joins the two parts, whether or not the profile ends with one; an
    // empty profile still gives "\QuenzelLog".
    for (const Case& c : folders)
        EXPECT_EQ(PerUserFolder(c.profile), c.folder) << c.profile;

    struct Placed {
        const char* name;
        const char* folder;
        const char* expected;
    } placed[] = {
        {"a.ini", "C:\\f", "C:\\f\\a.ini"},
        {"a.ini", "C:\\f\\", "C:\\f\\a.ini"},
        {"D:\\g\\a.ini", "C:\\f", "D:\\g\\a.ini"},
        {"D:a.ini", "C:\\f", "D:a.ini"},
        {"a.ini", "", "a.ini"},
    };
    // Only a bare name is moved. "D:a.ini" has no backslash, but its drive is enough to keep it,
    // and an empty folder adds nothing, not even a backslash.
    for (const Placed& p : placed)
        EXPECT_EQ(PlaceInFolder(p.name, p.folder), p.expected) << p.name;
}
