// The updater run by a host program in a program folder of its own, against
// the update server stand-in, with the copier stand-in "FileCopy.exe".
#include "win/support/Process.h"
#include "win/support/TestFiles.h"
#include "update/UpdateCrypto.h"
#include "win/support/UpdateServerStandIn.h"
#include "win/support/UpdateSigner.h"
#include "update/Updater.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

namespace fs = std::filesystem;

namespace {

const DWORD kProgramTimeoutMs = 120000;

struct PublishedFile {
    std::string name;    // file name in the program folder
    std::string content; // what the description announces
    bool useTemp = false;
    bool needRestart = false;
    std::string query;  // scenario of the server, e.g. "?chunked=1"
    std::string target; // empty: "%MAIN_DIR%\" and the name
    std::string served; // empty: the content
    bool serve = true;
    bool https = false; // announce an "https" source, which is not downloaded
};

struct Scenario {
    std::string latestVersion = "1.8.0.0";
    std::string mask = "1.7.*";
    std::vector<PublishedFile> files;
    std::string descriptionQuery;
    bool signWithOtherKey = false;
};

std::string Pattern(std::size_t size, int seed)
{
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 31 + seed + i / 97) & 0xFF);
    return bytes;
}

std::string Narrow(const std::wstring& text)
{
    return std::string(text.begin(), text.end()); // the test paths are ASCII
}

void WriteFile(const fs::path& path, const std::string& content)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
}

// What the host program reported: name -> values in order.
using HostResult = std::map<std::string, std::vector<std::string>>;

std::string First(const HostResult& result, const std::string& name)
{
    const auto found = result.find(name);
    return found == result.end() || found->second.empty() ? "<none>" : found->second.front();
}

class UpdaterTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(server.Port(), 0) << "update server stand-in not running";
        const std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
        std::string plainName;
        for (char c : name)
            plainName += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        webFolder = "updater/" + plainName + "/softwupd/";
        fs::remove_all(fs::path(server.ServedFile(webFolder)));
        fs::create_directories(fs::path(server.ServedFile(webFolder)));

        programFolder =
            ModuleFolder() + L"updater-tests\\" + std::wstring(plainName.begin(), plainName.end()) + L"\\";
        fs::remove_all(programFolder);
        fs::create_directories(programFolder);
        for (const wchar_t* program : {L"UpdaterHost.exe", L"FileCopy.exe"})
            fs::copy_file(ModuleFolder() + program, programFolder + program);
        hostBytes = ReadWholeFile(programFolder + L"UpdaterHost.exe");
        WriteFile(programFolder + L"Lng_DE.lng", "old language file");
        WriteFile(programFolder + L"MonSettings.ini",
                  "[Update]\r\nPublicKey=" + signer.PublicKeyHex() + "\r\n");

        // The per-user folder is shared by the tests, which do not run at the same time.
        updatesFolder = TUpdater::GetUpdatesFolder();
        fs::remove_all(updatesFolder);
        fs::create_directories(updatesFolder);

        PublishedFile language;
        language.name = "Lng_DE.lng";
        language.content = Pattern(3000, 1);
        language.query = "?chunked=1";
        PublishedFile program;
        program.name = "UpdaterHost.exe";
        program.content = Pattern(20000, 2);
        program.useTemp = true;
        program.needRestart = true;
        scenario.files = {language, program};
    }

    std::string DescriptionText() const
    {
        std::string text =
            "[General]\r\nLatestVersion=" + scenario.latestVersion +
            "\r\nVersionCount=1\r\nVersionSection0=From17\r\n[From17]\r\nMask=" + scenario.mask +
            "\r\nFileCount=" + std::to_string(scenario.files.size()) + "\r\n";
        for (std::size_t i = 0; i < scenario.files.size(); ++i)
            text += "FileSection" + std::to_string(i) + "=File" + std::to_string(i) + "\r\n";
        text += "DescriptionCount=2\r\nDescription0=Faster lists\r\nDescription1=German texts\r\n";
        for (std::size_t i = 0; i < scenario.files.size(); ++i) {
            const PublishedFile& file = scenario.files[i];
            const Sha256Digest hash = Sha256(file.content);
            std::string source = server.Url(webFolder + file.name + file.query);
            if (file.https)
                source.replace(0, 4, "https");
            text += "[File" + std::to_string(i) + "]\r\nSource=" + source +
                    "\r\nTarget=" + (file.target.empty() ? "%MAIN_DIR%\\" + file.name : file.target) +
                    "\r\nSize=" + std::to_string(file.content.size()) +
                    "\r\nSha256=" + ToHex(hash.data(), hash.size()) +
                    "\r\nUseTemp=" + (file.useTemp ? "1" : "0") +
                    "\r\nNeedRestart=" + (file.needRestart ? "1" : "0") + "\r\n";
        }
        return text;
    }

    // Puts the signed description and the files on the server.
    void Publish()
    {
        const std::string text = DescriptionText();
        WriteFile(server.ServedFile(webFolder + "mntr.ini"),
                  scenario.signWithOtherKey ? UpdateSigner().Sign(text) : signer.Sign(text));
        for (const PublishedFile& file : scenario.files)
            if (file.serve)
                WriteFile(server.ServedFile(webFolder + file.name),
                          file.served.empty() ? file.content : file.served);
    }

    std::string DescriptionUrl() const
    {
        return server.Url(webFolder + "mntr.ini" + scenario.descriptionQuery);
    }

    HostResult RunHost(const std::string& mode, const std::string& url, const std::string& proxy = "")
    {
        const std::wstring resultFile = programFolder + L"result.txt";
        const std::wstring commandLine = L"\"" + programFolder + L"UpdaterHost.exe\" " +
                                         std::wstring(mode.begin(), mode.end()) + L" \"" +
                                         std::wstring(url.begin(), url.end()) + L"\" \"" + resultFile +
                                         L"\" " + std::wstring(proxy.begin(), proxy.end());
        ChildProcess host(commandLine);
        EXPECT_TRUE(host.Started());
        hostProcessId = host.Id();
        EXPECT_EQ(host.Wait(kProgramTimeoutMs), 0u);
        HostResult result;
        std::istringstream lines(ReadWholeFile(resultFile));
        for (std::string line; std::getline(lines, line);)
            result[line.substr(0, line.find('='))].push_back(line.substr(line.find('=') + 1));
        return result;
    }

    // The copier's log once it has finished (or given up), empty when it never ran.
    std::string CopierLogWhenFinished() const
    {
        const std::wstring log = programFolder + L"FileCopy.log";
        for (int i = 0; i < 600; ++i) {
            const std::string text = ReadWholeFile(log);
            if (text.find("done\n") != std::string::npos || text.find("error") != std::string::npos)
                return text;
            Sleep(100);
        }
        return ReadWholeFile(log);
    }

    void ExpectNothingInstalled() const
    {
        EXPECT_EQ(ReadWholeFile(programFolder + L"Lng_DE.lng"), "old language file");
        EXPECT_TRUE(ReadWholeFile(programFolder + L"UpdaterHost.exe") == hostBytes);
        EXPECT_FALSE(fs::exists(programFolder + L"FileCopy.log")) << "the copier was started";
        // Only complete, checked downloads stay in the updates folder.
        for (const auto& entry : fs::directory_iterator(updatesFolder)) {
            const std::string name = entry.path().filename().string();
            EXPECT_TRUE(name == "update.ini" || name == "Lng_DE.lng")
                << "left in the updates folder: " << name;
        }
    }

    UpdateServerStandIn server;
    UpdateSigner signer;
    Scenario scenario;
    std::string webFolder;
    std::wstring programFolder;
    std::string updatesFolder;
    std::string hostBytes;
    DWORD hostProcessId = 0;
};

TEST_F(UpdaterTest, NoNewerVersionOffersNothing)
{
    scenario.latestVersion = "1.7.0.0";
    Publish();
    const HostResult result = RunHost("update", DescriptionUrl());
    EXPECT_EQ(First(result, "current"), "1.7.0.0"); // from the host's version resource
    EXPECT_EQ(First(result, "check"), "0");
    EXPECT_EQ(First(result, "latest"), "1.7.0.0");
    EXPECT_EQ(result.count("update"), 0u);
    ExpectNothingInstalled();
}

TEST_F(UpdaterTest, InstallsAnUpdateOfTwoFilesThroughTheCopier)
{
    Publish();
    const HostResult result = RunHost("update", DescriptionUrl());
    ASSERT_EQ(First(result, "check"), "1") << First(result, "error");
    EXPECT_EQ(result.at("file"),
              (std::vector<std::string>{"%MAIN_DIR%\\Lng_DE.lng", "%MAIN_DIR%\\UpdaterHost.exe"}));
    EXPECT_EQ(result.at("description"), (std::vector<std::string>{"Faster lists", "German texts"}));
    EXPECT_EQ(First(result, "update"), "1") << First(result, "error");
    EXPECT_EQ(First(result, "needrestart"), "1");
    EXPECT_EQ(First(result, "copier"), "1");
    EXPECT_GT(std::stoi(First(result, "progress")), 2);

    const std::string log = CopierLogWhenFinished();
    const std::string expectedArguments = "-id " + std::to_string(hostProcessId) + " -p \"" +
                                          Narrow(programFolder) + "UpdaterHost.exe -u\" -f \"" +
                                          updatesFolder + "Lng_DE.lng\" -f \"" + updatesFolder +
                                          "UpdaterHost.exe\"";
    EXPECT_EQ(log.substr(0, log.find('\n')), "args: " + expectedArguments);
    EXPECT_NE(log.find("program ended\n"), std::string::npos) << log;
    ASSERT_NE(log.find("done\n"), std::string::npos) << log;
    EXPECT_TRUE(ReadWholeFile(programFolder + L"Lng_DE.lng") == scenario.files[0].content);
    EXPECT_TRUE(ReadWholeFile(programFolder + L"UpdaterHost.exe") == scenario.files[1].content);
    EXPECT_FALSE(fs::exists(updatesFolder + "UpdaterHost.exe.download"));
}

TEST_F(UpdaterTest, StartsNoCopierWhenNoFileAsksForIt)
{
    scenario.files[1].useTemp = false;
    scenario.files[1].needRestart = false;
    Publish();
    const HostResult result = RunHost("update", DescriptionUrl());
    EXPECT_EQ(First(result, "update"), "1") << First(result, "error");
    EXPECT_EQ(First(result, "needrestart"), "0");
    EXPECT_EQ(First(result, "copier"), "0");
    EXPECT_FALSE(fs::exists(programFolder + L"FileCopy.log"));
    // Downloaded in place into the updates folder, nothing installed.
    EXPECT_TRUE(ReadWholeFile(std::wstring(updatesFolder.begin(), updatesFolder.end()) +
                              L"UpdaterHost.exe") == scenario.files[1].content);
    EXPECT_TRUE(ReadWholeFile(programFolder + L"UpdaterHost.exe") == hostBytes);
}

struct RefusedCase {
    const char* name;
    std::function<void(Scenario&)> change;
    bool checkPasses;      // the description is accepted
    bool firstFileLoads;   // the first file downloads before the failure
    const char* why;       // part of the reported error
    DWORD timeLimitMs = 0; // the updater's time limit; 0: as shipped
    friend void PrintTo(const RefusedCase& c, std::ostream* out) { *out << c.name; }
};

class RefusedUpdateTest : public UpdaterTest, public testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedUpdateTest, LeavesTheInstalledFilesAndStartsNoCopier)
{
    const RefusedCase& c = GetParam();
    c.change(scenario);
    Publish();
    SetEnvironmentVariableA("UPDATER_HOST_TIME_LIMIT_MS",
                            c.timeLimitMs ? std::to_string(c.timeLimitMs).c_str() : nullptr);
    const HostResult result = RunHost("update", DescriptionUrl());
    SetEnvironmentVariableA("UPDATER_HOST_TIME_LIMIT_MS", nullptr);
    EXPECT_EQ(First(result, "check"), c.checkPasses ? "1" : "0");
    if (c.checkPasses) {
        EXPECT_EQ(First(result, "update"), c.firstFileLoads ? "1" : "0");
        EXPECT_EQ(First(result, "copier"), "0");
    }
    EXPECT_NE(First(result, "error").find(c.why), std::string::npos) << First(result, "error");
    ExpectNothingInstalled();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedUpdateTest,
    testing::Values(
        RefusedCase{"TamperedFile", [](Scenario& s) { s.files[1].served = Pattern(20000, 3); }, true, true,
                    "does not match"},
        RefusedCase{"LongerFile", [](Scenario& s) { s.files[1].served = s.files[1].content + "x"; }, true,
                    true, "larger than its signed size of 20000 bytes"},
        RefusedCase{"EndlessFile", [](Scenario& s) { s.files[1].query = "?endless=1"; }, true, true,
                    "larger than its signed size of 20000 bytes"},
        RefusedCase{"EndlessDescription", [](Scenario& s) { s.descriptionQuery = "?endless=1"; }, false,
                    false, "The update description is larger than 1048576 bytes"},
        RefusedCase{"TricklingFile", [](Scenario& s) { s.files[1].query = "?trickle=20"; }, true, true,
                    "took longer than 3 s", 3000},
        RefusedCase{"OnlyHttpsSources", [](Scenario& s) { s.files[0].https = s.files[1].https = true; }, true,
                    false, ""},
        RefusedCase{"BadSignature", [](Scenario& s) { s.signWithOtherKey = true; }, false, false,
                    "signature"},
        RefusedCase{"MissingFile", [](Scenario& s) { s.files[0].serve = false; }, true, false, "404"},
        RefusedCase{"TruncatedBody", [](Scenario& s) { s.files[1].query = "?truncate=1000"; }, true, true,
                    "before the end"},
        RefusedCase{"AuthReplyForAFile", [](Scenario& s) { s.files[0].query = "?status=401"; }, true, false,
                    "401"},
        RefusedCase{"AuthReplyForTheDescription", [](Scenario& s) { s.descriptionQuery = "?status=401"; },
                    false, false, "401"},
        RefusedCase{"ProxyAuthReplyForAFile", [](Scenario& s) { s.files[1].query = "?status=407"; }, true,
                    true, "407"},
        RefusedCase{"TargetOutsideTheProgramFolder",
                    [](Scenario& s) { s.files[1].target = "%MAIN_DIR%\\..\\UpdaterHost.exe"; }, false, false,
                    "not a file of the program folder"},
        RefusedCase{"AbsoluteTarget", [](Scenario& s) { s.files[0].target = "C:\\windows\\Lng_DE.lng"; },
                    false, false, "not a file of the program folder"}));

TEST_F(UpdaterTest, FetchesTheDescriptionThroughAProxy)
{
    Publish();
    const std::string url = "http://updates.invalid/" + webFolder + "mntr.ini";
    const HostResult result = RunHost("check", url, "127.0.0.1 " + std::to_string(server.Port()));
    EXPECT_EQ(First(result, "check"), "1") << First(result, "error");
    EXPECT_NE(server.RequestLog().find(url + " updates.invalid\n"), std::string::npos) << server.RequestLog();
}

TEST_F(UpdaterTest, ReadsALocalDescription)
{
    Publish();
    const HostResult result = RunHost("check", "file://" + Narrow(server.ServedFile(webFolder + "mntr.ini")));
    EXPECT_EQ(First(result, "check"), "1") << First(result, "error");
    EXPECT_EQ(First(result, "latest"), "1.8.0.0");
}

TEST_F(UpdaterTest, RefusesALocalDescriptionTooLargeOrMissing)
{
    const std::wstring large = server.ServedFile(webFolder + "large.ini");
    WriteFile(large, std::string(1024 * 1024 + 1, ';'));
    const struct {
        std::wstring path;
        std::string why;
    } cases[] = {{large, "The update description is larger than 1048576 bytes"},
                 {server.ServedFile(webFolder + "missing.ini"), "Cannot open "}};
    for (const auto& c : cases) {
        const HostResult result = RunHost("check", "file://" + Narrow(c.path));
        EXPECT_EQ(First(result, "check"), "0") << Narrow(c.path);
        EXPECT_NE(First(result, "error").find(c.why), std::string::npos) << First(result, "error");
    }
}

} // namespace
