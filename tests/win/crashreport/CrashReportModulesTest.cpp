// The crash reporter's view of the process under Wine: the module registry brought up to date,
// the processes list, file facts, INI values, working files, registry values, the environment and
// the report's own variables, the clock, the user's character set and interface queries.
#include "win/crashreport/LockedModule.h"
#include "system/ComSupport.h"
#include "system/Clock.h"
#include "base/Qzconsts.h"
#include "system/ReportVariables.h"
#include "system/Folders.h"
#include "system/Qzlang.h"
#include "symbols/ModuleFacts.h"
#include "symbols/DebugInfo.h"
#include "base/Qzencrypt.h"
#include "report/EventHandlers.h"
#include "symbols/Qzmoduledata.h"
#include "symbols/ModuleRegistry.h"
#include "symbols/ProcessList.h"
#include "system/PrivateProfile.h"
#include "system/RegistryValues.h"
#include "system/SystemEnvironment.h"

#include "support/AsciiCase.h"
#include "text/DateTime.h"
#include "support/WinHandles.h"

#include <gtest/gtest.h>

#include <objidl.h>

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <fstream>

using namespace crashreport;

namespace {

constexpr wchar_t kControl[] = L"SonveloXControl1.dll";

std::string OwnFileName()
{
    char name[MAX_PATH];
    return std::string(name, GetModuleFileNameA(nullptr, name, MAX_PATH));
}

const TQuenzelModuleInfo* Listed(const TQzModuleRegistry& registry, HMODULE module)
{
    for (const auto& m : registry.Modules())
        if (m->Handle == module)
            return m.get();
    return nullptr;
}

// A fresh folder under the temporary folder, removed with what it holds.
class TempFolder {
public:
    TempFolder()
    {
        char base[MAX_PATH];
        GetTempPathA(MAX_PATH, base);
        path_ = std::string(base) + "qzmodules-" + std::to_string(GetCurrentProcessId()) + "-" +
                std::to_string(GetTickCount());
        CreateDirectoryA(path_.c_str(), nullptr);
    }
    ~TempFolder() { Remove(path_); }
    const std::string& Path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "\\" + name; }

private:
    static void Remove(const std::string& folder)
    {
        WIN32_FIND_DATAA found;
        HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
        if (search != INVALID_HANDLE_VALUE) {
            do {
                const std::string name = found.cFileName;
                if (name == "." || name == "..")
                    continue;
                if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                    Remove(folder + "\\" + name);
                else
                    DeleteFileA((folder + "\\" + name).c_str());
            } while (FindNextFileA(search, &found));
            FindClose(search);
        }
        RemoveDirectoryA(folder.c_str());
    }
    std::string path_;
};

bool Exists(const std::string& name)
{
    return GetFileAttributesA(name.c_str()) != INVALID_FILE_ATTRIBUTES;
}

void WriteFile(const std::string& name, std::size_t size)
{
    std::ofstream(name, std::ios::binary) << std::string(size, 'x');
}

} // namespace

TEST(CrashReportModules, RefreshListsLoadedModulesLightlyUntilLookedUp)
{
    TQzModuleRegistry registry;
    HMODULE own = GetModuleHandleW(nullptr);
    ASSERT_EQ(GetModuleHandleW(kControl), nullptr);
    registry.RefreshModules();
    ASSERT_GT(registry.Modules().size(), 3u);
    EXPECT_TRUE(std::is_sorted(
        registry.Modules().begin(), registry.Modules().end(), [](const auto& a, const auto& b) {
            return reinterpret_cast<std::uintptr_t>(a->Handle) < reinterpret_cast<std::uintptr_t>(b->Handle);
        }));
    const TQuenzelModuleInfo* main = Listed(registry, own);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->ModuleType, mtUnknown); // light record
    EXPECT_EQ(main->Version, "2.5.10.300");
    EXPECT_EQ(main->Description, "Prueba de la lista de modulos");
    EXPECT_TRUE(EqualsIgnoringAsciiCase(main->Name, OwnFileName())) << main->Name;
    EXPECT_NE(Listed(registry, GetModuleHandleW(L"kernel32.dll")), nullptr);

    HMODULE control = LoadLibraryW(kControl);
    ASSERT_NE(control, nullptr);
    registry.RefreshModules();
    const TQuenzelModuleInfo* light = Listed(registry, control);
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->ModuleType, mtUnknown);
    EXPECT_TRUE(light->Functions.empty());
    EXPECT_TRUE(light->HasData);
    EXPECT_TRUE(light->Data.debugInfo.empty());
    EXPECT_EQ(light->Data.dataVersion, QuenzelLogCurrentVersion);
    WIN32_FILE_ATTRIBUTE_DATA attributes;
    ASSERT_TRUE(GetFileAttributesExA(light->Name.c_str(), GetFileExInfoStandard, &attributes));
    EXPECT_EQ(light->Size, attributes.nFileSizeLow);
    EXPECT_GT(light->LastModified, EncodeDate(2020, 1, 1));
    EXPECT_EQ(light->LastModified, GetModifiedDate(light->Name));
    EXPECT_EQ(light->Version, ""); // the control carries no version resource
    const std::size_t listed = registry.Modules().size();

    // Outside a refresh the record is made again in full.
    const TQuenzelModuleInfo* full = registry.LookupModule(control);
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(full->ModuleType, mtOSLibrary);
    EXPECT_FALSE(full->Functions.empty());
    EXPECT_FALSE(full->Data.debugInfo.empty());
    EXPECT_EQ(registry.LookupModule(control), full);
    EXPECT_EQ(registry.LookupModule(own)->ModuleType, mtMainModule);
    EXPECT_EQ(registry.Modules().size(), listed);
    registry.RemoveChangedModules();
    EXPECT_EQ(registry.Modules().size(), listed); // no file was written

    // A refresh keeps full records; an unloaded module drops out.
    registry.RefreshModules();
    EXPECT_EQ(Listed(registry, control)->ModuleType, mtOSLibrary);
    FreeLibrary(control);
    // The control's start-up work in the system's thread pool holds it until that work returns.
    for (int tries = 0; tries < 1000 && GetModuleHandleW(kControl) != nullptr; ++tries)
        Sleep(10);
    ASSERT_EQ(GetModuleHandleW(kControl), nullptr);
    registry.RefreshModules();
    EXPECT_EQ(Listed(registry, control), nullptr);
    for (const auto& m : registry.Modules()) { // the libraries it loaded may have gone with it
        char name[MAX_PATH];
        EXPECT_NE(GetModuleFileNameA(m->Handle, name, MAX_PATH), 0u) << m->Name;
    }
    EXPECT_NE(Listed(registry, own), nullptr);
}

TEST(CrashReportModules, KindsAndFileFacts)
{
    HMODULE control = LoadLibraryW(kControl);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(ClassifyModule(control), mtOSLibrary);
    EXPECT_TRUE(ModuleIsLibrary(control));
    EXPECT_EQ(ClassifyModule(GetModuleHandleW(nullptr)), mtMainModule);
    EXPECT_FALSE(ModuleIsLibrary(GetModuleHandleW(nullptr)));
    // No image there: unknown, and the library test falls back to the module holding the reporter (this program).
    HMODULE nowhere = reinterpret_cast<HMODULE>(std::uintptr_t(0x10000));
    EXPECT_EQ(ClassifyModule(nowhere), mtUnknown);
    EXPECT_FALSE(ModuleIsLibrary(nowhere));
    FreeLibrary(control);

    TQzVersionFacts own = ReadVersionFacts(OwnFileName());
    EXPECT_EQ(own.version, "2.5.10.300");
    EXPECT_EQ(own.description, "Prueba de la lista de modulos");
    EXPECT_EQ(MainModuleVersion(), "2.5.10.300");

    TempFolder temp;
    WriteFile(temp / "plain.txt", 1536);
    TQzVersionFacts none = ReadVersionFacts(temp / "plain.txt");
    EXPECT_EQ(none.version, "");
    EXPECT_EQ(none.description, "");
    EXPECT_EQ(FileSizeOf(temp / "plain.txt"), 1536u);
    EXPECT_EQ(FileSizeOf(temp / "missing.txt"), 0u);
    EXPECT_EQ(ReadVersionFacts(temp / "missing.txt").version, "");

    // The last write, in local time, to the 2-second step below.
    SYSTEMTIME local = {2025, 3, 0, 14, 15, 9, 27, 500};
    FILETIME localTime, written;
    ASSERT_TRUE(SystemTimeToFileTime(&local, &localTime));
    ASSERT_TRUE(LocalFileTimeToFileTime(&localTime, &written));
    {
        FileHandle file(CreateFileA((temp / "plain.txt").c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr,
                                    OPEN_EXISTING, 0, nullptr));
        ASSERT_TRUE(file);
        ASSERT_TRUE(SetFileTime(file.Get(), nullptr, nullptr, &written));
    }
    EXPECT_DOUBLE_EQ(GetModifiedDate(temp / "plain.txt"), EncodeDate(2025, 3, 14) + EncodeTime(15, 9, 26, 0));
    EXPECT_EQ(GetModifiedDate(temp / "missing.txt"), 0);
}

TEST(CrashReportModules, ProcessesListHoldsThisProcess)
{
    ASSERT_TRUE(SetPriorityClass(GetCurrentProcess(), ABOVE_NORMAL_PRIORITY_CLASS));
    TQuenzelProcessesList list = ReadProcessesList();
    SetPriorityClass(GetCurrentProcess(), NORMAL_PRIORITY_CLASS);
    ASSERT_FALSE(list.empty());
    EXPECT_TRUE(
        std::is_sorted(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.ID < b.ID; }));
    auto own =
        std::find_if(list.begin(), list.end(), [](const auto& p) { return p.ID == GetCurrentProcessId(); });
    ASSERT_NE(own, list.end());
    EXPECT_TRUE(EqualsIgnoringAsciiCase(own->Name, OwnFileName())) << own->Name;
    EXPECT_EQ(own->Version, "2.5.10.300");
    EXPECT_EQ(own->Description, "Prueba de la lista de modulos");
    EXPECT_EQ(own->PriorityClass, 0x8000u);
    EXPECT_GE(own->Threads, 1u);
}

TEST(CrashReportModules, IniValuesRoundTripInTheirFolders)
{
    TempFolder temp;
    const std::string defaults = temp / "defaults", user = temp / "user";
    CreateDirectoryA(defaults.c_str(), nullptr);
    TQzSystemIni system(defaults, user);
    TQzIniAccess& ini = system.Access();

    ini.WriteString("test.ini", "Section", "Text", "a value");
    ini.WriteInteger("test.ini", "Section", "Number", -17);
    ini.WriteBool("test.ini", "Section", "Flag", true);
    EXPECT_TRUE(Exists(defaults + "\\test.ini"));
    EXPECT_EQ(ini.ReadString("test.ini", "Section", "Text", "d"), "a value");
    EXPECT_EQ(ini.ReadString(defaults + "\\test.ini", "Section", "Text", "d"), "a value");
    EXPECT_EQ(ini.ReadInteger("test.ini", "Section", "Number", 0), -17);
    EXPECT_TRUE(ini.ReadBool("test.ini", "Section", "Flag", false));
    EXPECT_EQ(ini.ReadString("test.ini", "Section", "Missing", "d"), "d");
    EXPECT_EQ(ini.ReadInteger("test.ini", "Section", "Text", 5), 5);

    // Values are read through a buffer of 2048 characters.
    const std::string longValue(3000, 'v');
    ini.WriteString("test.ini", "Section", "Long", longValue);
    EXPECT_EQ(ini.ReadString("test.ini", "Section", "Long", ""), longValue.substr(0, 2047));

    // A file in a folder that is not there goes to the per-user folder, made for it.
    ini.WriteString(temp / "absent\\other.ini", "S", "K", "moved");
    EXPECT_FALSE(Exists(temp / "absent"));
    EXPECT_TRUE(Exists(user + "\\other.ini"));
    EXPECT_EQ(ini.ReadString(temp / "absent\\other.ini", "S", "K", "d"), "moved");

    // No usable file anywhere: defaults, and nothing written.
    TQzSystemIni nowhere(temp / "absent", temp / "absent\\deeper\\user");
    nowhere.Access().WriteString("lost.ini", "S", "K", "v");
    EXPECT_EQ(nowhere.Access().ReadString("lost.ini", "S", "K", "d"), "d");
    EXPECT_FALSE(Exists(temp / "absent"));
}

TEST(CrashReportModules, WorkingFilesAreMadeAndRemoved)
{
    TempFolder temp;
    const std::string existing = temp / "kept.qzf";
    WriteFile(existing, 10);
    EXPECT_TRUE(IsWritableFile(existing));
    EXPECT_TRUE(IsReadableFile(existing));
    EXPECT_TRUE(Exists(existing));
    EXPECT_TRUE(IsWritableFile(temp / "new.qzf"));
    EXPECT_FALSE(Exists(temp / "new.qzf")); // made by the test, deleted again
    EXPECT_FALSE(IsReadableFile(temp / "new.qzf"));
    EXPECT_FALSE(IsWritableFile(temp / "absent\\new.qzf"));

    std::string name = existing;
    EXPECT_TRUE(GetWorkingFile(name, true, false, temp / "user"));
    EXPECT_EQ(name, existing);
    EXPECT_FALSE(Exists(temp / "user"));

    // Into the program's folder under the per-user folder, both made.
    name = temp / "absent\\report.qzf";
    ASSERT_TRUE(GetWorkingFile(name, true, false, temp / "user"));
    std::string program = OwnFileName();
    program = program.substr(program.find_last_of('\\') + 1);
    program = program.substr(0, program.rfind('.'));
    EXPECT_EQ(name, temp / "user\\" + program + "\\report.qzf");
    EXPECT_TRUE(Exists(temp / "user\\" + program));
    EXPECT_FALSE(Exists(name));

    // Read-only: only a file that is there.
    name = temp / "absent\\report.qzf";
    EXPECT_FALSE(GetWorkingFile(name, false, true, temp / "user"));
    WriteFile(temp / "user\\report.qzf", 1);
    EXPECT_TRUE(GetWorkingFile(name, false, true, temp / "user"));
    EXPECT_EQ(name, temp / "user\\report.qzf");

    EXPECT_EQ(UserQuenzelLogFolder(), PerUserFolder(UserProfileFolder()));
    EXPECT_NE(UserProfileFolder(), "\\");
}

TEST(CrashReportModules, RegistryValues)
{
    const std::string path =
        "Software\\SonveloTests\\CrashReportModules" + std::to_string(GetCurrentProcessId());
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                              nullptr),
              ERROR_SUCCESS);
    RegSetValueExA(key, "Text", 0, REG_SZ, reinterpret_cast<const BYTE*>("C:\\Root"), 8);
    RegSetValueExA(key, "Empty", 0, REG_SZ, reinterpret_cast<const BYTE*>(""), 1);
    RegCloseKey(key);

    struct Case {
        std::string path;
        const char* value;
        const char* text;
        bool exists;
    } cases[] = {
        {path, "Text", "C:\\Root", true}, {"\\" + path, "Text", "C:\\Root", true}, {path, "Empty", "", true},
        {path, "Missing", "", false},     {path + "\\Missing", "Text", "", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReadKey(HKEY_CURRENT_USER, c.path, c.value), c.text) << c.path << " " << c.value;
        EXPECT_EQ(CheckKey(HKEY_CURRENT_USER, c.path, c.value), c.exists) << c.path << " " << c.value;
    }
    RegDeleteTreeA(HKEY_CURRENT_USER, path.c_str());
}

TEST(CrashReportModules, ReportVariablesStayOutOfTheEnvironment)
{
    const std::string longValue(3000, 'e');
    ASSERT_TRUE(SetEnvironmentVariableA("QZ_MODULES_LONG", longValue.c_str()));
    EXPECT_EQ(GetEnvVariable("QZ_MODULES_LONG"), longValue);
    SetEnvironmentVariableA("QZ_MODULES_LONG", nullptr);
    EXPECT_EQ(GetEnvVariable("QZ_MODULES_LONG"), "");

    TQzReportVariables variables;
    variables.Set("_BugReport", "the whole report");
    EXPECT_EQ(variables.Expand("%_BugReport% in %SystemRoot%", ProcessEnvironment()),
              "the whole report in " + GetEnvVariable("SystemRoot"));
    EXPECT_EQ(GetEnvVariable("_BugReport"), "");
    // Nothing a child process would inherit.
    wchar_t* block = GetEnvironmentStringsW();
    ASSERT_NE(block, nullptr);
    for (const wchar_t* entry = block; *entry; entry += std::wcslen(entry) + 1)
        EXPECT_NE(std::wstring(entry).rfind(L"_BugReport=", 0), 0u);
    FreeEnvironmentStringsW(block);
}

TEST(CrashReportModules, ClockCharacterSetAndInterfaces)
{
    TIME_ZONE_INFORMATION zone;
    const DWORD kind = GetTimeZoneInformation(&zone);
    const LONG bias = zone.Bias + (kind == TIME_ZONE_ID_DAYLIGHT ? zone.DaylightBias : 0);
    EXPECT_EQ(GetGMT(), std::lround(-bias / 60.0));
    EXPECT_NEAR(GetGMTDateTime(LocalNow()), UtcNow(), 1.0 / 24 / 60);

    struct CharSet {
        unsigned codePage;
        std::uint8_t charSet;
    } charSets[] = {
        {1252, ANSI_CHARSET},    {1251, RUSSIAN_CHARSET}, {1250, EASTEUROPE_CHARSET},
        {932, SHIFTJIS_CHARSET}, {1253, GREEK_CHARSET},   {12345, DEFAULT_CHARSET},
    };
    for (const CharSet& c : charSets)
        EXPECT_EQ(CharSetOfCodePage(c.codePage), c.charSet) << c.codePage;
    char codePage[8] = {};
    GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_IDEFAULTANSICODEPAGE, codePage, sizeof codePage);
    EXPECT_EQ(UserCharSet(), CharSetOfCodePage(std::stoul(codePage)));

    IStream* stream = nullptr;
    ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, &stream), S_OK);
    void* object = nullptr;
    EXPECT_TRUE(SupportsEx(stream, IID_ISequentialStream, &object));
    ASSERT_NE(object, nullptr);
    static_cast<IUnknown*>(object)->Release();
    object = reinterpret_cast<void*>(1);
    EXPECT_FALSE(SupportsEx(stream, IID_IDispatch, &object));
    EXPECT_EQ(object, nullptr);
    EXPECT_FALSE(SupportsEx(nullptr, IID_IUnknown, &object));
    stream->Release();
}

// Locked data is asked of its module first; when that answer does not open it, this module's
// handlers are asked, unless the data is this module's own. The names read plain only with the
// right password.
TEST(CrashReportModules, LockedDataIsOpenedByTheModulesAnswerThenByTheHandlers)
{
    TempFolder folder;
    LockedModule locked(folder.Path(), "password_module.dll");
    ASSERT_TRUE(locked.Ready()) << "the locked copy of password_module.dll";
    struct Case {
        const char* module;   // the module's answer (null: none)
        const char* handlers; // this module's handlers' answer (null: none)
        bool self;            // the locked module is this module
        bool valid;
        int handlersAsked;
    } cases[] = {
        {"s3cret", "wrong", false, true, 0}, {nullptr, "s3cret", false, true, 1},
        {"wrong", "s3cret", false, true, 1}, {"wrong", "wrong", false, false, 1},
        {"wrong", "s3cret", true, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.module ? c.module : "-") + "/" + (c.handlers ? c.handlers : "-") +
                     (c.self ? " self" : ""));
        locked.Answer(c.module);
        int handlersAsked = 0;
        int moduleAskedBefore = -1;
        TQzModuleRegistry registry;
        registry.PasswordQuestion.self = c.self ? locked.Module() : GetModuleHandleW(nullptr);
        registry.PasswordQuestion.askHandlers = [&](HMODULE module, const std::string& current,
                                                    const QuenzelLogEventRecord*) {
            EXPECT_EQ(module, locked.Module());
            ++handlersAsked;
            moduleAskedBefore = locked.Asked();
            return c.handlers ? std::string(c.handlers) : current;
        };
        const TQuenzelModuleInfo* info = registry.LookupModule(locked.Module());
        ASSERT_TRUE(info);
        EXPECT_TRUE(info->HasData);
        EXPECT_EQ(locked.Asked(), 1);
        EXPECT_EQ(handlersAsked, c.handlersAsked);
        if (handlersAsked) {
            EXPECT_EQ(moduleAskedBefore, 1) << "the module is asked first";
        }
        EXPECT_EQ(info->PasswordValid, c.valid);

        const TQuenzelDebugInfo where = registry.LookupAddress(locked.Code() + 2);
        ASSERT_EQ(where.detail, ddSourceCode);
        if (c.valid) {
            EXPECT_EQ(where.unitName, "Secret.cpp");
            EXPECT_EQ(where.className, "Vault");
            EXPECT_EQ(where.procedureName, "Open");
            EXPECT_EQ(where.line, 10);
        } else {
            EXPECT_EQ(where.unitName.substr(0, 2), "?c") << "enciphered, as stored";
            EXPECT_EQ(where.procedureName.substr(0, 1), "?");
        }
    }
}

// A module whose data is first opened while a report runs is asked with that report's record.
TEST(CrashReportModules, TheModulesPasswordRequestCarriesTheReportRunning)
{
    TempFolder folder;
    LockedModule locked(folder.Path(), "password_module_ex.dll");
    ASSERT_TRUE(locked.Ready() && locked.ReportMessage()) << "the locked copy of password_module_ex.dll";
    TQuenzelExceptionRecord record;
    record.ExceptionClass = "EAccessViolation";
    record.ExceptionMessage = "Access violation at address 00000000";
    for (const bool running : {true, false}) {
        SCOPED_TRACE(running ? "a report runs" : "no report");
        locked.Answer("s3cret");
        TQzModuleRegistry registry;
        registry.PasswordQuestion.self = GetModuleHandleW(nullptr);
        registry.PasswordQuestion.currentReport = [&](QuenzelLogEventRecord& view) {
            if (running)
                view = RecordView(record);
            return running;
        };
        const TQuenzelModuleInfo* info = registry.LookupModule(locked.Module());
        ASSERT_TRUE(info);
        EXPECT_TRUE(info->PasswordValid);
        EXPECT_EQ(locked.Asked(), 1);
        EXPECT_STREQ(locked.ReportMessage(), running ? record.ExceptionMessage.c_str() : "(none)");
    }
}
