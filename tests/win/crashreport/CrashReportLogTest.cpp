// The report log on disk: where a fresh profile's reports land, the report limit, the retry of
// a failed save, duplicates counted in the file, the files that go with a report.
#include "system/Clock.h"
#include "base/Qzconsts.h"
#include "base/ModuleOptions.h"
#include "report/FieldSource.h"
#include "system/Folders.h"
#include "report/Qzlogmanager.h"
#include "report/ReportText.h"

#include "support/Exceptions.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <regex>
#include <vector>

using namespace crashreport;

namespace {

// A profile folder of its own, removed with everything in it.
class TempProfile {
public:
    // The folder name joins the process id and the tick count, so test programs running side by
    // side do not share one. GetTempPathA returns the path with its closing backslash, so the name
    // is appended without a separator.
    TempProfile()
    {
        char temp[MAX_PATH + 1] = {};
        GetTempPathA(sizeof temp, temp);
        char name[64];
        std::snprintf(name, sizeof name, "qzlog-%lu-%lu", GetCurrentProcessId(), GetTickCount());
        folder = std::string(temp) + name;
        CreateDirectoryA(folder.c_str(), nullptr);
    }
    ~TempProfile() { Remove(folder); }
    // A copy would hold the same path, and whichever object was destroyed first would remove the
    // folder from under the other.
    TempProfile(const TempProfile&) = delete;
    TempProfile& operator=(const TempProfile&) = delete;

    std::string folder;

private:
    // Works depth first, because RemoveDirectoryA takes only an empty folder. Results are not
    // checked, so a file that some handle still holds open without sharing deletion stays behind,
    // together with the folders above it.
    static void Remove(const std::string& path)
    {
        WIN32_FIND_DATAA found;
        HANDLE find = FindFirstFileA((path + "\\*").c_str(), &found);
        if (find != INVALID_HANDLE_VALUE) {
            do {
                const std::string name = found.cFileName;
                // Without this the recursion would enter the same folder again through "." and
                // climb out of the profile through "..". In a do-while loop, continue jumps to the
                // condition, so FindNextFileA still moves on.
                if (name == "." || name == "..")
                    continue;
                if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                    Remove(path + "\\" + name);
                else
                    DeleteFileA((path + "\\" + name).c_str());
            } while (FindNextFileA(find, &found));
            // Closed before the folder is removed, since an open search handle keeps the folder in
            // use.
            FindClose(find);
        }
        RemoveDirectoryA(path.c_str());
    }
};

// True for a folder as well as for a file, since only the presence of attributes is asked.
bool FileExists(const std::string& name)
{
    return GetFileAttributesA(name.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Reads in binary mode so that CR LF pairs reach the comparisons unchanged. A file that cannot be
// opened gives the same empty string as an empty one, so a caller that must tell them apart uses
// FileExists.
std::string ReadFile(const std::string& name)
{
    std::string bytes;
    if (FILE* f = std::fopen(name.c_str(), "rb")) {
        char buffer[4096];
        std::size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
            bytes.append(buffer, n);
        std::fclose(f);
    }
    return bytes;
}

// Parses the file anew at each call, so the counts and items checked are those on disk and not
// what the log manager may hold in memory.
TLogFile ReadLog(const std::string& name)
{
    TLogFile log;
    log.LoadFromStream(ReadFile(name));
    return log;
}

class Source : public IQzFieldSource {
public:
    explicit Source(std::string id) : id_(std::move(id)) {}
    TQzNetworkTexts Network() override { return {}; }
    std::string Value(TQzItem item) override
    {
        switch (item) {
        case itAppVersionNumber:
            return "1.2.0.0";
        case itExcType:
            return "EAccessViolation";
        case itExcID:
            return id_;
        case itExcCount:
            return "1";
        case itExcStatus:
            return "New";
        // A field not listed above has an empty value.
        default:
            return {};
        }
    }

private:
    std::string id_;
};

// A whole report text as the reporter builds it.
std::string Report(const std::string& id)
{
    TQuenzelModuleOptions options;
    TQzTexts texts;
    for (int i = 0; i < kMessageTypeCount; ++i)
        texts[i] = QzVals[i];
    Source source(id);
    TQzReportInput input;
    input.show = options.ShowOptions;
    TQuenzelStackList stack(1);
    stack[0].detail = ddSourceCode;
    stack[0].address = 0x401000;
    stack[0].unitName = "WaveOut.cpp";
    // The input keeps only a pointer, so the stack must live until BuildLogText has returned.
    input.stack = &stack;
    TQzReportParts parts;
    BuildLogText(source, texts, input, parts);
    return parts.report;
}

// The order of the members matters: userFolder is computed from profile.folder, so the profile
// must be built first. It is then also destroyed last, and the folder is removed after the log
// manager is gone.
struct Fixture {
    TempProfile profile;
    std::string userFolder = PerUserFolder(profile.folder);
    TQzLogManager logs;
    TQuenzelModuleOptions options{"C:\\Program Files\\Sonvelo\\SonveloXControl1.dll"};
    std::string logName;

    Fixture()
    {
        // Resolves every working file below the temporary profile, so the real user's folders are
        // not touched. The lambda captures this, so a fixture has to stay where it was built; the
        // uncopyable profile prevents copies.
        logs.workingFile = [this](std::string& name, bool programFolder, bool readOnly) {
            TQzSystemFiles files;
            return GetWorkingFile(name, programFolder, readOnly, userFolder, "Monitor.exe", files);
        };
        logName = LogFileName(
            options, [](const std::string&) { return std::string(); }, profile.folder);
    }

    // Runs one report through the whole save, with the report limit taken from the options. With
    // duplicate set, the request concerns a report already counted by CountDuplicateReport, and
    // the number of reports in the log stays the same.
    bool Save(const std::string& id, bool duplicate = false, const TQzLogSaveEvents& events = {})
    {
        TQzLogSaveRequest request;
        request.logFileName = logName;
        request.reportText = Report(id);
        request.duplicate = duplicate;
        request.limit = options.ErrorsNumberToSave;
        return SaveReportToLog(logs, request, events);
    }
};

} // namespace

TEST(CrashReportLog, FreshProfileFirstReportInTheProgramsFolderThenTheUserFolder)
{
    Fixture f;
    EXPECT_EQ(f.logName, f.profile.folder + "\\QuenzelLog\\SonveloXControl1.qzf");
    // The "Monitor" folder matches the program name Monitor.exe that the fixture passes to
    // GetWorkingFile.
    const std::string programLog = f.userFolder + "\\Monitor\\SonveloXControl1.qzf";

    // The user folder is deliberately not created here. The other saving tests create it first,
    // and their first report then goes straight to logName.
    EXPECT_TRUE(f.Save("0001"));
    EXPECT_FALSE(FileExists(f.logName));
    TLogFile first = ReadLog(programLog);
    ASSERT_EQ(first.GetCount(), 1u);
    EXPECT_EQ(first.GetItemValue("2.7", 0), "0001");
    // Calling rfind with position 0 can match only at the start, so this checks that the file
    // begins with the version line and the first section's heading.
    EXPECT_EQ(ReadFile(programLog).rfind("QuenzelLog 6.0.10\r\n\r\nApplication:\r\n", 0), 0u);

    EXPECT_TRUE(f.Save("0002"));
    TLogFile second = ReadLog(f.logName);
    ASSERT_EQ(second.GetCount(), 1u);
    EXPECT_EQ(second.GetItemValue("2.7", 0), "0002");
    // The second save neither added to the first file nor moved its report.
    EXPECT_EQ(ReadLog(programLog).GetCount(), 1u);
}

TEST(CrashReportLog, TheThirtyThirdReportDropsTheOldest)
{
    Fixture f;
    CreateDirectoryA(f.userFolder.c_str(), nullptr);
    // The default limit keeps 32 reports. Saving ids 0001 to 0033 makes one too many, so 0001
    // goes, index 0 holds 0002 and index 31 holds 0033: new reports are added at the end.
    for (int i = 1; i <= 33; ++i) {
        char id[8];
        std::snprintf(id, sizeof id, "%04d", i);
        ASSERT_TRUE(f.Save(id)) << i;
    }
    TLogFile log = ReadLog(f.logName);
    ASSERT_EQ(log.GetCount(), 32u);
    EXPECT_EQ(log.GetItemValue("2.7", 0), "0002");
    EXPECT_EQ(log.GetItemValue("2.7", 31), "0033");
    // Reports are kept whole: each one's last section ends it.
    for (std::size_t i = 0; i < log.GetCount(); ++i)
        EXPECT_NE(log.GetItem(i).find("Registers:\r\n----------\r\n\r\n"), std::string::npos) << i;
}

TEST(CrashReportLog, AFailedSaveIsNotedAndRetried)
{
    Fixture f;
    CreateDirectoryA(f.userFolder.c_str(), nullptr);
    ASSERT_TRUE(f.Save("0001"));

    // Another process holds the log without sharing it, and the program's folder cannot take
    // one either (a folder stands in the way).
    HANDLE held = CreateFileA(f.logName.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    const std::string blocker = f.userFolder + "\\Monitor\\SonveloXControl1.qzf";
    // CreateDirectoryA makes one level at a time, so the parent comes before the blocking folder.
    CreateDirectoryA((f.userFolder + "\\Monitor").c_str(), nullptr);
    ASSERT_TRUE(CreateDirectoryA(blocker.c_str(), nullptr));
    std::vector<std::string> notes;
    int errors = 0;
    // Starts false, so the later check for true also proves that the saved event was raised.
    bool savedWith = false;
    TQzLogSaveEvents events;
    events.lastError = [&](TQuenzelLogErrorCode code, const std::string& note) {
        if (code == TQuenzelLogErrorCode::eeLogError)
            notes.push_back(note);
    };
    // Clears both obstacles and then asks for another try. Only the first error asks for it: a
    // second failure would leave retry false, so the save could not go round forever.
    events.error = [&](bool& retry) {
        ++errors;
        CloseHandle(held);
        RemoveDirectoryA(blocker.c_str());
        retry = errors == 1;
    };
    events.saved = [&](bool execute) { savedWith = execute; };
    EXPECT_TRUE(f.Save("0002", false, events));
    EXPECT_EQ(errors, 1);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].rfind("[Log] Cannot open file", 0), 0u) << notes[0];
    EXPECT_TRUE(savedWith);
    TLogFile log = ReadLog(f.logName);
    // The retry went to the usual log once it was released, behind the report already there.
    ASSERT_EQ(log.GetCount(), 2u);
    EXPECT_EQ(log.GetItemValue("2.7", 1), "0002");

    // A handler that cancels the save gets the error event too; nothing is written.
    TQzLogSaveEvents cancel;
    int cancelErrors = 0;
    cancel.saving = [](bool& execute) { execute = false; };
    cancel.error = [&](bool&) { ++cancelErrors; };
    // savedWith is still true from the save before, so finding it false afterwards shows that the
    // saved event is raised for a cancelled save too, with execute false.
    cancel.saved = [&](bool execute) { savedWith = execute; };
    EXPECT_FALSE(f.Save("0003", false, cancel));
    EXPECT_EQ(cancelErrors, 1);
    EXPECT_FALSE(savedWith);
    EXPECT_EQ(ReadLog(f.logName).GetCount(), 2u);
}

TEST(CrashReportLog, DuplicatesCountedInTheFile)
{
    Fixture f;
    CreateDirectoryA(f.userFolder.c_str(), nullptr);
    ASSERT_TRUE(f.Save("AAAA"));
    ASSERT_TRUE(f.Save("BBBB"));

    // Without the option nothing is counted.
    EXPECT_FALSE(CountDuplicateReport(f.logs, f.logName, f.options, "AAAA", true));
    f.options.LogOptions.Include(loNoDuplicateErrors);
    // An id that is not in the log is no duplicate, even with the option set.
    EXPECT_FALSE(CountDuplicateReport(f.logs, f.logName, f.options, "CCCC", true));
    // With the last argument false the report is found, but its count stays at "1", as the next
    // line reads from the file.
    EXPECT_TRUE(CountDuplicateReport(f.logs, f.logName, f.options, "AAAA", false));
    EXPECT_EQ(ReadLog(f.logName).GetItemValue("2.8", 0), "1");
    // Counting and the save that follows belong together: the file is read only after both, and
    // then AAAA has gone from "1" to "2", BBBB still has "1" and no third report was added.
    EXPECT_TRUE(CountDuplicateReport(f.logs, f.logName, f.options, "AAAA", true));
    ASSERT_TRUE(f.Save("AAAA", true));
    TLogFile log = ReadLog(f.logName);
    ASSERT_EQ(log.GetCount(), 2u);
    EXPECT_EQ(log.GetItemValue("2.8", 0), "2");
    EXPECT_EQ(log.GetItemValue("2.9", 0), "New");
    EXPECT_EQ(log.GetItemValue("2.8", 1), "1");
    // Once the save is done, the manager no longer holds a shared log.
    EXPECT_EQ(f.logs.Shared(), nullptr);
}

TEST(CrashReportLog, LogDeletedWhenTheProgramVersionChanges)
{
    Fixture f;
    CreateDirectoryA(f.userFolder.c_str(), nullptr);
    ASSERT_TRUE(f.Save("0001"));
    EXPECT_FALSE(DeleteLogAtVersionChange(f.logs, f.logName, f.options, "9.9.9.9"));
    f.options.LogOptions.Include(loDeleteLogAtVersionChange);
    EXPECT_FALSE(DeleteLogAtVersionChange(f.logs, f.logName, f.options, "1.2.0.0"));
    EXPECT_TRUE(FileExists(f.logName));
    EXPECT_TRUE(DeleteLogAtVersionChange(f.logs, f.logName, f.options, "1.3.0.0"));
    EXPECT_FALSE(FileExists(f.logName));
}

TEST(CrashReportLog, FilesThatGoWithAReport)
{
    Fixture f;
    const TQzReportFileContext context = ReportFileContext(f.logName, 0);
    ASSERT_FALSE(context.tempFolder.empty());
    // The closing backslash lets file names be appended directly, as the next check does.
    EXPECT_EQ(context.tempFolder.back(), '\\');
    EXPECT_EQ(LogCopyFileName(context), context.tempFolder + "SonveloXControl1.qzf");
    EXPECT_FALSE(context.computerName.empty());

    const std::string page = f.profile.folder + "\\LastHTMLPage.html";
    SaveLastHTMLPage(page, "<html>\n<body/>\r\n</html>");
    // A lone LF becomes CR LF, an existing CR LF is not doubled, and the last line gets an ending
    // it did not have.
    EXPECT_EQ(ReadFile(page), "<html>\r\n<body/>\r\n</html>\r\n");
    EXPECT_EQ(LoadTextFile(page), "<html>\r\n<body/>\r\n</html>\r\n");
    EXPECT_EQ(LoadTextFile(f.profile.folder + "\\missing.txt"), "");
    EXPECT_EQ(LoadTextFile(""), "");
    // An empty name must simply be accepted: an exception here would fail the test.
    SaveLastHTMLPage("", "ignored");
}

TEST(CrashReportFields, SystemValuesInTheirForms)
{
    TQzReportFacts facts;
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, sizeof path);
    // The test program itself serves as the library, so the path names a file that really exists.
    facts.libraryFile = path;
    TQzSystemFieldSource source(facts);
    const struct {
        TQzItem item;
        const char* form;
    } items[] = {
        {itCmpTotalMemory, "[0-9]+ Mb"},
        {itCmpFreeMemory, "[0-9]+ Mb"},
        {itCmpTotalDisk, "[0-9]+([.,][0-9]{1,2})? Gb"},
        {itCmpDisplayMode, "[0-9]+ x [0-9]+, [0-9]+ bit"},
        {itCmpDisplayDPI, "[0-9]+"},
        {itCmpVideoCard, ".* \\(driver .* - RAM [0-9]+ MB\\)"},
        {itCmpProcessor, ".+"},
        {itOSType, "Microsoft Windows .*"},
        {itOSBuildN, "[0-9]+"},
        {itOSCharset, "[0-9]+"},
        {itCmpName, ".+"},
        {itUserID, ".+"},
        {itExcCount, "1"},
        {itExcStatus, "New"},
        {itAppParameters, ""},
    };
    // The values differ from machine to machine, so only their form is checked. regex_match must
    // cover the whole text and a dot does not match a line break, so ".+" also demands a single,
    // non-empty line.
    for (const auto& i : items) {
        const std::string value = source.Value(i.item);
        EXPECT_TRUE(std::regex_match(value, std::regex(i.form))) << i.item << ": " << value;
    }
    const std::regex privilege("Se[A-Za-z]+ *- (ON|OFF)");
    const std::string privileges = source.Value(itUserPrivileges);
    // Takes one line per CR LF and steps over both characters. Text without any CR LF passes
    // without a check.
    for (std::size_t start = 0, end; (end = privileges.find("\r\n", start)) != std::string::npos;
         start = end + 2) {
        const std::string line = privileges.substr(start, end - start);
        EXPECT_TRUE(std::regex_match(line, privilege)) << line;
        // Names are padded so that the dash column lines up: at least 31 characters stand before "
        // - ".
        EXPECT_GE(line.find(" - "), 31u) << line;
    }
    const TQzNetworkTexts network = source.Network();
    const std::regex addresses("([0-9]{3}\\.[0-9]{3}\\.[0-9]{3}\\.[0-9]{3}( - )?)*");
    EXPECT_TRUE(std::regex_match(network.ip, addresses)) << network.ip;
    EXPECT_TRUE(std::regex_match(network.dns2, addresses)) << network.dns2;
}

TEST(CrashReportFields, AccessViolationInThisProgram)
{
    EXCEPTION_RECORD record{};
    record.ExceptionCode = EXCEPTION_ACCESS_VIOLATION;
    record.NumberParameters = 2;
    record.ExceptionInformation[0] = 0;
    record.ExceptionInformation[1] = 0x10;
    // A function of this program gives an address that surely lies inside its own module, so the
    // message can name the module.
    const auto address = reinterpret_cast<std::uint64_t>(&ReadLog);
    TQzAccessViolation av;
    ASSERT_TRUE(ReadAccessViolation(record, address, av));
    const QzArch arch = sizeof(void*) == 8 ? QzArch::x86_64 : QzArch::i686;
    const std::string message = WithFullStop(AccessViolationText(av, arch, "Access violation"));
    EXPECT_EQ(message, "Access violation at address " + AddressText(address, arch) + " in module '" +
                           ProgramName() + ".exe'. Read of address " + AddressText(0x10, arch) + ".");

    // Outside any module: the short form.
    record.ExceptionInformation[0] = 1;
    // Windows maps no module at so low an address, so the text leaves out the module part. The 1
    // set above marks a write instead of a read.
    ASSERT_TRUE(ReadAccessViolation(record, 0x10, av));
    EXPECT_EQ(AccessViolationText(av, arch, ""), "Access violation at address " + AddressText(0x10, arch) +
                                                     ". Write of address " + AddressText(0x10, arch));
    // Without parameters the record tells neither the kind of access nor the address, so it is
    // refused although its code is still an access violation.
    record.NumberParameters = 0;
    EXPECT_FALSE(ReadAccessViolation(record, address, av));
}

TEST(CrashReportFields, WholeReportReadBackFromTheLog)
{
    TQzReportFacts facts;
    facts.exceptionAddress = 0x00401A2B;
    facts.exceptionModuleFile = "C:\\Program Files\\Sonvelo\\SonveloXControl1.dll";
    facts.exceptionType = "EAccessViolation";
    facts.exceptionMessage =
        "Access violation at address 00401A2B in module 'SonveloXControl1.dll'. Read of address 00000010.";
    facts.bugId = "4F1A";
    facts.startTime = 46000.5;
    facts.exceptionTime = 46000.75;
    facts.gmtHours = GetGMT();
    TQzSystemFieldSource source(facts);
    TQuenzelModuleOptions options;
    TQzTexts texts;
    for (int i = 0; i < kMessageTypeCount; ++i)
        texts[i] = QzVals[i];
    TQzReportInput input;
    input.show = options.ShowOptions;
    TQuenzelStackList stack(1);
    stack[0].detail = ddSourceCode;
    input.stack = &stack;
    TQzReportParts parts;
    BuildLogText(source, texts, input, parts);

    TLogFile log;
    log.Append(parts.report, 32);
    TLogFile read;
    // A second object reads the stream, so the values below come from the written text and not
    // from what the first object remembers.
    read.LoadFromStream(log.SaveToStream());
    ASSERT_EQ(read.GetCount(), 1u);
    EXPECT_EQ(read.GetItemValue("2.2", 0), "00401A2B");
    // Only the file name of the module's full path goes into the report.
    EXPECT_EQ(read.GetItemValue("2.3", 0), "SonveloXControl1.dll");
    EXPECT_EQ(read.GetItemValue("2.5", 0), "EAccessViolation");
    EXPECT_EQ(read.GetItemValue("2.6", 0), facts.exceptionMessage);
    EXPECT_EQ(read.GetItemValue("2.7", 0), "4F1A");
    EXPECT_EQ(read.GetItemValue("5.1", 0), source.Value(itCmpName));
}

// The options in a file of their own: a changed set comes back whole into fresh options, the file
// is replaced on the next save, nobody writes it while it is read, and a missing folder or file
// raises the file errors.
TEST(CrashReportOptionsFile, SavedOptionsComeBackAndMissingFilesRaise)
{
    TempProfile profile;
    const std::string name = profile.folder + "\\Options.qzo";
    TQuenzelModuleOptions saved;
    saved.SetSMTPFrom("station@example.org");
    saved.SetWebURL("http://127.0.0.1/report");
    saved.SetErrorsNumberToSave(7);
    // The set has the value 344, which does not fit in one byte, so a file that kept only the low
    // byte would fail the comparison.
    saved.SetBehaviourOptions(TBehaviourOptions(88 | (1u << 8)));
    TQuenzelExceptionFilter filter;
    filter.ExceptionClass = "EOleSysError";
    filter.ExceptionType = fetHandled;
    saved.AddFilter(filter);
    saved.SetCustomizedTexts(mtDialog_Caption, "Station error");
    saved.SaveToFile(name);

    TQuenzelModuleOptions loaded;
    loaded.LoadFromFile(name, QuenzelLogCurrentVersion);
    // Comparing whole streams covers the options that are not checked one by one below.
    EXPECT_EQ(loaded.SaveToStream(), saved.SaveToStream());
    EXPECT_EQ(loaded.SMTPFrom, "station@example.org");
    ASSERT_EQ(loaded.ExceptionsFilters.size(), 1u);
    EXPECT_EQ(loaded.ExceptionsFilters[0], filter);
    EXPECT_EQ(loaded.GetCustomizedTexts(mtDialog_Caption), "Station error");

    // Saved again over it: the file holds the new stream only.
    TQuenzelModuleOptions defaults;
    defaults.SaveToFile(name);
    loaded.LoadFromFile(name, QuenzelLogCurrentVersion);
    // loaded still had the filter and the caption from the first file, so equality shows that
    // loading replaces the options and does not add to them.
    EXPECT_EQ(loaded.SaveToStream(), defaults.SaveToStream());

    // Readers may share the file, writers may not.
    HANDLE writer = CreateFileA(name.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(writer, INVALID_HANDLE_VALUE);
    // The writer's handle itself allows others to read and write, so the refusal comes from the
    // loader, which does not share the file with a writer.
    EXPECT_THROW(loaded.LoadFromFile(name, QuenzelLogCurrentVersion), EFOpenError);
    CloseHandle(writer);
    HANDLE reader = CreateFileA(name.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);
    EXPECT_NO_THROW(loaded.LoadFromFile(name, QuenzelLogCurrentVersion));
    // This handle does not share writing, so it must be closed before the file is opened for
    // writing below.
    CloseHandle(reader);

    EXPECT_THROW(loaded.LoadFromFile(profile.folder + "\\none.qzo", QuenzelLogCurrentVersion), EFOpenError);
    // Saving does not create a missing folder.
    EXPECT_THROW(saved.SaveToFile(profile.folder + "\\no folder\\Options.qzo"), EFCreateError);
    // A file cut short: the stream's own error, the options as they were.
    std::FILE* cut = std::fopen(name.c_str(), "wb");
    ASSERT_TRUE(cut);
    std::fwrite("\x01\x01", 1, 2, cut);
    std::fclose(cut);
    EXPECT_THROW(loaded.LoadFromFile(name, QuenzelLogCurrentVersion), EReadError);
    // loaded last took the defaults from the file, and nothing read before the failure may have
    // reached it.
    EXPECT_EQ(loaded.SaveToStream(), defaults.SaveToStream());
}
