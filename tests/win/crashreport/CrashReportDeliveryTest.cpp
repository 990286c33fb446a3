// Delivery of a report to the stand-in servers (stand-ins/report_server.py): the archive of the
// log copy, screenshot and XML copy uploaded over HTTP, the failures and their last errors, the
// certificate check of HTTPS, FTP folders, a proxy that wants credentials, and the temporary
// files removed on every way out.
#include "system/ProcessServices.h"
#include "system/ProcessWindows.h"
#include "base/Qzconsts.h"
#include "delivery/Delivery.h"
#include "delivery/HttpConnection.h"
#include "delivery/UrlRoutines.h"
#include "delivery/Qzscreenshot.h"
#include "dialogs/SendDialog.h"
#include "delivery/WebUpload.h"
#include "delivery/Qzzip.h"
#include "system/Folders.h"
#include "win/support/TestFiles.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <windows.h>
#include <commctrl.h>
#include <wininet.h>

#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>

using namespace crashreport;

namespace {

const std::string kReport = "QuenzelLog 6.0.10\r\n"
                            "\r\n"
                            "Application:\r\n"
                            "------------\r\n"
                            "  1.1 Name: Monitor \xE9t\xE9\r\n"
                            "\r\n"
                            "Call Stack Information:\r\n"
                            "-------------------------------------\r\n"
                            "|Address |Module     |Unit|Class|Line|\r\n"
                            "-------------------------------------\r\n"
                            "|00401000|Monitor.exe|    |     |    |\r\n"
                            "-------------------------------------\r\n"
                            "\r\n";

std::string Narrow(const std::wstring& text)
{
    return std::string(text.begin(), text.end());
}

class ReportServers {
public:
    ReportServers() : state_(EnvironmentValue("SONVELO_REPORT_SERVER")) {}
    bool Running() const { return Port("http_port") != 0; }
    int Port(const char* name) const
    {
        const std::string text = ReadWholeFile(UnixToWinePath(state_ + "/" + name));
        return text.empty() ? 0 : std::stoi(text);
    }
    std::string Path(const std::string& relative) const
    {
        return Narrow(UnixToWinePath(state_ + "/" + relative));
    }
    std::string RequestLog() const { return ReadWholeFile(UnixToWinePath(state_ + "/requests.log")); }
    std::string Upload(const std::string& part) const
    {
        return ReadWholeFile(UnixToWinePath(state_ + "/uploads/" + part));
    }
    bool Uploaded(const std::string& part) const
    {
        return GetFileAttributesA(Path("uploads/" + part).c_str()) != INVALID_FILE_ATTRIBUTES;
    }
    void ClearUploads() const
    {
        for (const char* folder : {"uploads", "ftp", "ftp/reports"}) {
            WIN32_FIND_DATAA found;
            HANDLE find = FindFirstFileA((Path(folder) + "\\*").c_str(), &found);
            if (find == INVALID_HANDLE_VALUE)
                continue;
            do {
                if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                    DeleteFileA((Path(folder) + "\\" + found.cFileName).c_str());
            } while (FindNextFileA(find, &found));
            FindClose(find);
        }
    }

private:
    std::string state_;
};

class Delivery : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!servers.Running())
            GTEST_SKIP() << "report servers not running (SONVELO_REPORT_SERVER)";
        servers.ClearUploads();
        char temp[MAX_PATH + 1] = {};
        GetTempPathA(sizeof temp, temp);
        char name[64];
        std::snprintf(name, sizeof name, "qzdelivery-%lu-%lu\\", GetCurrentProcessId(), GetTickCount());
        folder = std::string(temp) + name;
        CreateDirectoryA(folder.c_str(), nullptr);
        CreateDirectoryA((folder + "logs").c_str(), nullptr);

        for (int i = 0; i < kMessageTypeCount; ++i)
            request.texts[i] = QzVals[i];
        request.textToSend = kReport;
        request.reportText = kReport;
        request.files.tempFolder = folder;
        request.files.logFileName = "C:\\somewhere\\Monitor.txt";
        request.files.computerName = "PC1";
        request.files.exceptionTime = 46369.75; // 2026-12-13 18:00
        request.logOutputFolder = folder + "logs\\";
        request.interactive = false;
        request.options.CommonSendOptions = TCommonSendOptions();
        request.options.WebURL = "http://127.0.0.1/upload";
        request.options.WebPort = servers.Port("http_port");
        request.options.WebSendMode = wsmHTTP;
    }
    void TearDown() override
    {
        for (const std::string& sub : {std::string("logs\\"), std::string()}) {
            for (const std::string& name : FilesIn(folder + sub))
                DeleteFileA((folder + sub + name).c_str());
            RemoveDirectoryA((folder + sub).c_str());
        }
    }
    // Only the folder of kept copies is left in the temporary folder.
    void ExpectTemporaryFilesGone() { EXPECT_EQ(FilesIn(folder), std::vector<std::string>()); }

    ReportServers servers;
    std::string folder;
    TQzDeliveryRequest request;
    TQzDeliveryEvents events;
};

struct PngFacts {
    bool crcsGood = true;
    std::uint32_t width = 0, height = 0;
    std::vector<std::string> types;
    std::string tail;
};

PngFacts ReadPng(const std::string& png)
{
    PngFacts facts;
    auto u32 = [&](std::size_t at) {
        return std::uint32_t(std::uint8_t(png[at])) << 24 | std::uint32_t(std::uint8_t(png[at + 1])) << 16 |
               std::uint32_t(std::uint8_t(png[at + 2])) << 8 | std::uint8_t(png[at + 3]);
    };
    std::size_t at = 8;
    while (at + 12 <= png.size()) {
        std::uint32_t size = u32(at);
        if (at + 12 + size > png.size())
            break;
        facts.types.push_back(png.substr(at + 4, 4));
        uLong crc = crc32(0, reinterpret_cast<const Bytef*>(png.data() + at + 4), 4 + size);
        facts.crcsGood = facts.crcsGood && crc == u32(at + 8 + size);
        if (facts.types.back() == "IHDR") {
            facts.width = u32(at + 8);
            facts.height = u32(at + 12);
        }
        at += 12 + size;
    }
    facts.tail = png.size() >= 12 ? png.substr(png.size() - 12) : std::string();
    return facts;
}

TEST_F(Delivery, HttpUploadSendsTheArchiveOfLogScreenshotAndXmlCopy)
{
    request.options.CommonSendOptions.Include(sndSendXMLLogCopy);
    request.options.CommonSendOptions.Include(sndSendScreenshot);
    request.files.screenshotFile = folder + "Screenshot.png";
    ASSERT_TRUE(SaveScreenshot(request.files.screenshotFile.c_str()));
    std::vector<TQuenzelActionType> actions;
    events.action = [&](TQuenzelActionType action, bool& execute) {
        actions.push_back(action);
        EXPECT_TRUE(execute);
    };

    ASSERT_TRUE(DeliverReport(request, events)) << GetLastQuenzelLogErrorMsg();
    EXPECT_EQ(actions, (std::vector<TQuenzelActionType>{atSendingWebMessage, atSentWebMessage}));
    ASSERT_TRUE(servers.Uploaded("qzl_upload_file_0=BugReport.zip"));
    std::vector<TZipEntry> entries;
    ASSERT_TRUE(ReadZipArchive(servers.Upload("qzl_upload_file_0=BugReport.zip"), "", entries));
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].Name, "Monitor.txt");
    EXPECT_EQ(entries[0].Content, kReport + "\r\n\r\n\r\n");
    EXPECT_EQ(entries[1].Name, "Screenshot.png");
    EXPECT_EQ(entries[2].Name, "Monitor.xml");
    for (const auto& entry : entries)
        EXPECT_TRUE(entry.Intact) << entry.Name;

    const PngFacts png = ReadPng(entries[1].Content);
    EXPECT_TRUE(png.crcsGood);
    EXPECT_EQ(png.width, static_cast<std::uint32_t>(GetSystemMetrics(SM_CXSCREEN)));
    EXPECT_EQ(png.height, static_cast<std::uint32_t>(GetSystemMetrics(SM_CYSCREEN)));
    EXPECT_EQ(png.types.front(), "IHDR");
    EXPECT_EQ(png.tail, std::string("\0\0\0\0IEND\xAE\x42\x60\x82", 12));

    const std::string& xml = entries[2].Content;
    EXPECT_EQ(xml.rfind("<Doc>\r\n  <Log Version=\"6.0.10\">\r\n", 0), 0u) << xml;
    EXPECT_NE(xml.find("Value=\"Monitor &#233;t&#233;\""), std::string::npos) << xml;
    EXPECT_EQ(xml.find("<Log ", xml.find("<Log ") + 1), std::string::npos);
    EXPECT_EQ(xml.substr(xml.size() - 8), "</Doc>\r\n");
    ExpectTemporaryFilesGone();
}

TEST_F(Delivery, FailedUploadsNameTheirErrorAndLeaveNoTemporaryFiles)
{
    struct Case {
        const char* url;
        TWebSendMode mode;
        const char* portFile;
        const char* lastError; // its beginning
    } cases[] = {
        {"http://127.0.0.1/missing", wsmHTTP, "http_port", "HTTP error code: 404 (Not Found)"},
        // A self-signed certificate is refused: nothing reaches the server.
        {"https://127.0.0.1/upload", wsmHTTPS, "https_port", "HTTPS error code: 120"},
    };
    request.options.BehaviourOptions.Include(boSaveCompressedCopyInCaseOfError);
    request.options.CommonSendOptions.Include(sndAddDateInFileName);
    for (const auto& c : cases) {
        request.options.WebURL = c.url;
        request.options.WebSendMode = c.mode;
        request.options.WebPort = servers.Port(c.portFile);
        const std::string before = servers.RequestLog();
        EXPECT_FALSE(DeliverReport(request, events)) << c.url;
        const std::string error = GetLastQuenzelLogErrorMsg();
        EXPECT_EQ(error.rfind(c.lastError, 0), 0u) << error;
        ExpectTemporaryFilesGone();
        if (c.mode == wsmHTTPS) {
            EXPECT_EQ(servers.RequestLog(), before);
            EXPECT_NE(error.find("certificate"), std::string::npos) << error;
        }
    }
    // The archive is kept, dated, in the log folder.
    EXPECT_EQ(FilesIn(folder + "logs\\"), std::vector<std::string>{"BugReport__20261213180000.zip"});
}

TEST_F(Delivery, CredentialsStayOffPlainHttp)
{
    request.options.WebUserID = "reporter";
    request.options.WebPassword = "secret";
    const std::size_t before = servers.RequestLog().size();
    ASSERT_TRUE(DeliverReport(request, events)) << GetLastQuenzelLogErrorMsg();
    EXPECT_EQ(servers.RequestLog().substr(before), "http POST /upload -\n");
    EXPECT_NE(GetLastQuenzelLogErrorMsg().find("not sent"), std::string::npos) << GetLastQuenzelLogErrorMsg();
    ExpectTemporaryFilesGone();
}

// A report delivered over HTTPS to a server whose certificate a test authority issued, that
// authority trusted for this run alone (stand-ins/run-trusting.sh lays it beside the system's
// roots): the archive arrives, and the credentials go with it, encrypted. A tracker connection
// over HTTPS answers a challenge with them too.
TEST_F(Delivery, HttpsArrivesWhereItsAuthorityIsTrusted)
{
    if (EnvironmentValue("SONVELO_TRUSTED_AUTHORITY").empty())
        GTEST_SKIP() << "the test authority is not trusted in this run (stand-ins/run-trusting.sh)";
    request.options.WebURL = "https://127.0.0.1/upload";
    request.options.WebSendMode = wsmHTTPS;
    request.options.WebPort = servers.Port("trusted_port");
    request.options.WebUserID = "reporter";
    request.options.WebPassword = "secret";
    const std::size_t before = servers.RequestLog().size();
    ASSERT_TRUE(DeliverReport(request, events)) << GetLastQuenzelLogErrorMsg();
    EXPECT_EQ(servers.RequestLog().substr(before), "https POST /upload Basic cmVwb3J0ZXI6c2VjcmV0\n");
    std::vector<TZipEntry> entries;
    ASSERT_TRUE(ReadZipArchive(servers.Upload("qzl_upload_file_0=BugReport.zip"), "", entries));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].Name, "Monitor.txt");
    EXPECT_EQ(entries[0].Content, kReport + "\r\n\r\n\r\n");
    ExpectTemporaryFilesGone();

    std::string url = "https://127.0.0.1/";
    AddAuthenticationToURL(url, "", "", servers.Port("trusted_port"));
    THttpConnection connection(url, "", {}, {"reporter", "secret", "", ""});
    connection.SetRequest("challenge", rmGET);
    THTTPResponse response;
    ASSERT_TRUE(connection.SendRequest(response, false)) << response.ErrorMessage;
    EXPECT_EQ(response.StatusCode, 200);
    EXPECT_EQ(response.Content, "<html>welcome</html>");
}

TEST_F(Delivery, UploadPartsKeepTheFilesPositions)
{
    const std::string present = folder + "present.txt";
    std::ofstream(present, std::ios::binary) << "present";
    THttpUpload upload;
    upload.Host = "127.0.0.1";
    upload.Path = "/upload";
    upload.Port = servers.Port("http_port");
    upload.Files = {folder + "absent.txt", present};
    upload.FileNames = {"absent.txt", "present.txt"};
    upload.Fields = {"product=Monitor"};
    std::vector<std::uint64_t> sent;
    std::string response;
    EXPECT_EQ(HTTPUploadFiles(
                  upload, {},
                  [&](TConnectionType kind, std::uint64_t, std::uint64_t done) {
                      if (kind == ctSending)
                          sent.push_back(done);
                  },
                  response),
              0);
    EXPECT_FALSE(servers.Uploaded("qzl_upload_file_0=absent.txt"));
    EXPECT_EQ(servers.Upload("qzl_upload_file_1=present.txt"), "present");
    EXPECT_EQ(servers.Upload("product="), "Monitor");
    ASSERT_FALSE(sent.empty());
    DeleteFileA(present.c_str());
}

TEST_F(Delivery, FtpWritesIntoTheFolder)
{
    struct Case {
        const char* url;
        const char* stored;
    } cases[] = {
        {"ftp://127.0.0.1/reports", "ftp/reports/BugReport.zip"},
        {"ftp://127.0.0.1", "ftp/BugReport.zip"},
    };
    request.options.WebSendMode = wsmFTP;
    request.options.WebPort = servers.Port("ftp_port");
    request.options.WebUserID = "reporter";
    request.options.WebPassword = "secret";
    for (const auto& c : cases) {
        request.options.WebURL = c.url;
        ASSERT_TRUE(DeliverReport(request, events)) << c.url << ": " << GetLastQuenzelLogErrorMsg();
        std::vector<TZipEntry> entries;
        ASSERT_TRUE(ReadZipArchive(
            ReadWholeFile(UnixToWinePath(EnvironmentValue("SONVELO_REPORT_SERVER") + "/" + c.stored)), "",
            entries))
            << c.stored;
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].Name, "Monitor.txt");
        ExpectTemporaryFilesGone();
    }
    request.options.WebPassword = "wrong";
    EXPECT_FALSE(DeliverReport(request, events));
    EXPECT_EQ(GetLastQuenzelLogErrorMsg().rfind("FTP error code: ", 0), 0u) << GetLastQuenzelLogErrorMsg();
    ExpectTemporaryFilesGone();
}

// A report without a folder of its own works in the temporary folder itself, beside files of
// other programs under its files' usual names, maybe beside the log itself, maybe naming that
// folder in its short (8.3) form: it writes only files it made new, sends them under their
// usual names (the log copy holds the text to send, never the log as it is), and removes only
// them; the archive kept as the compressed copy stays, under whichever spelling it was made.
// It runs after the FTP tests: WinInet keeps a thread's last FTP reply, which the text of the
// HTTPS failure above would otherwise take.
TEST_F(Delivery, InTheTemporaryFolderItselfAReportWritesAndRemovesOnlyFilesOfItsOwn)
{
    const std::string shortFolder = ShortPath(folder);
    ASSERT_FALSE(shortFolder.empty());
    ASSERT_NE(shortFolder, folder) << "the folder has a short form of its own";
    request.options.CommonSendOptions.Include(sndSendXMLLogCopy);
    request.options.CommonSendOptions.Include(sndSendScreenshot);
    request.options.CommonSendOptions.Include(sndSendLastHTMLPage);
    request.files.lastPageCaptured = true;
    request.lastPage = "<html>the program's page</html>";
    request.files.logFileName = "C:\\somewhere\\Monitor.txt";
    const char* const reportNames[] = {"BugReport.zip", "Screenshot.png", "LastHTMLPage.html", "Monitor.txt",
                                       "Monitor.xml"};
    struct Case {
        const char* name;
        bool shortFolder; // the temporary folder named in its short form
        bool others;      // files of other programs under every usual name
        bool logThere;    // the log itself kept there, named by its long path
        bool fails;       // the upload fails: the archive is kept in the log's folder
        bool ftp;         // uploaded by FTP, else by HTTP
    } cases[] = {
        {"files of others", false, true, false, false, false},
        {"files of others, FTP", false, true, false, false, true},
        {"files of others, the short name", true, true, false, false, false},
        {"the log there", false, false, true, false, false},
        {"the log there, the short name", true, false, true, false, false},
        {"the compressed copy where the archive was made", false, false, true, true, false},
        {"the compressed copy, the short name", true, false, true, true, false},
    };
    const std::string logText = "every earlier report\r\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        servers.ClearUploads();
        std::vector<std::string> expected; // what the folder holds afterwards
        if (c.others) {
            for (const char* name : reportNames) {
                std::ofstream(folder + name, std::ios::binary) << "another program's " << name;
                expected.push_back(name);
            }
        }
        request.files.tempFolder = c.shortFolder ? shortFolder : folder;
        request.logOutputFolder = folder + "logs\\";
        request.files.logFileName = "C:\\somewhere\\Monitor.txt";
        if (c.logThere) {
            std::ofstream(folder + "Monitor.txt", std::ios::binary) << logText;
            request.files.logFileName = folder + "Monitor.txt";
            request.logOutputFolder = folder;
            expected.push_back("Monitor.txt");
        }
        request.options.WebURL = c.ftp     ? "ftp://127.0.0.1"
                                 : c.fails ? "http://127.0.0.1/missing"
                                           : "http://127.0.0.1/upload";
        request.options.WebSendMode = c.ftp ? wsmFTP : wsmHTTP;
        request.options.WebPort = servers.Port(c.ftp ? "ftp_port" : "http_port");
        request.options.WebUserID = c.ftp ? "reporter" : "";
        request.options.WebPassword = c.ftp ? "secret" : "";
        request.options.BehaviourOptions.Set(boSaveCompressedCopyInCaseOfError, c.fails);
        if (c.fails)
            expected.push_back("BugReport.zip");
        // The report's screenshot, made new as the report makes it.
        request.files.screenshotFile = MakeNewFile(request.files.tempFolder + "Screenshot.png");
        ASSERT_FALSE(request.files.screenshotFile.empty());
        ASSERT_TRUE(SaveScreenshot(request.files.screenshotFile.c_str()));
        const std::string screenshot = FileText(request.files.screenshotFile);

        EXPECT_EQ(DeliverReport(request, events), !c.fails) << GetLastQuenzelLogErrorMsg();
        const std::string archive = c.fails ? FileText(folder + "BugReport.zip")
                                    : c.ftp ? FileText(servers.Path("ftp/BugReport.zip"))
                                            : servers.Upload("qzl_upload_file_0=BugReport.zip");
        std::vector<TZipEntry> entries;
        ASSERT_TRUE(ReadZipArchive(archive, "", entries)) << "the archive sent or kept";
        std::vector<std::string> names;
        std::map<std::string, std::string> content;
        for (const TZipEntry& entry : entries) {
            names.push_back(entry.Name);
            content[entry.Name] = entry.Content;
        }
        EXPECT_EQ(names, (std::vector<std::string>{"Monitor.txt", "Screenshot.png", "LastHTMLPage.html",
                                                   "Monitor.xml"}));
        EXPECT_EQ(content["Monitor.txt"], kReport + "\r\n\r\n\r\n") << "the text to send, not the log";
        EXPECT_TRUE(content["Screenshot.png"] == screenshot) << "the report's screenshot";
        EXPECT_EQ(content["LastHTMLPage.html"], request.lastPage + "\r\n");
        EXPECT_NE(content["Monitor.xml"].find("Monitor &#233;t&#233;"), std::string::npos)
            << content["Monitor.xml"];

        const std::vector<std::string> left = FilesIn(folder);
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(left, expected);
        if (c.others) {
            for (const char* name : reportNames)
                EXPECT_EQ(FileText(folder + name), std::string("another program's ") + name);
        }
        if (c.logThere) {
            EXPECT_EQ(FileText(folder + "Monitor.txt"), logText);
        }
        for (const std::string& name : left)
            DeleteFileA((folder + name).c_str());
    }
}

TEST_F(Delivery, ConnectionFollowsRedirectsAsGet)
{
    // A port is found at the end of a URL (after its path), where the routine that adds it puts it.
    std::string url = "http://127.0.0.1/start.php?x=1";
    AddAuthenticationToURL(url, "", "", servers.Port("http_port"));
    std::vector<TSendState> states;
    THttpConnection connection(url, "", [&](TSendState state, int) { states.push_back(state); });
    EXPECT_EQ(connection.BasePath(), "/");
    EXPECT_EQ(connection.Port(), servers.Port("http_port"));
    struct Case {
        const char* page;
        TRequestMethod method;
        int status;
        const char* requests; // what the server saw
    } cases[] = {
        {"moved", rmPOST, 200, "http POST /moved -\nhttp GET /landing -\n"},
        {"refresh", rmGET, 200, "http GET /refresh?a=1%202&b=x -\nhttp GET /landing -\n"},
        {"missing.php", rmBinaryPOST, 404, "http POST /missing.php -\n"},
    };
    for (const auto& c : cases) {
        connection.SetRequest(c.page, c.method);
        connection.Fields = {"a=1 2", "b=x"};
        const std::size_t before = servers.RequestLog().size();
        THTTPResponse response;
        ASSERT_TRUE(connection.SendRequest(response, true)) << c.page << ": " << response.ErrorMessage;
        EXPECT_EQ(response.StatusCode, c.status) << c.page;
        EXPECT_EQ(servers.RequestLog().substr(before), c.requests) << c.page;
        if (c.status == 200) {
            EXPECT_EQ(response.Content, "<html>landed</html>");
        }
    }
    EXPECT_EQ(states.front(), ssConnecting);
    EXPECT_EQ(states.back(), ssSent);
}

// Through a proxy that asks for credentials, to a server only the proxy reaches: the upload of a
// report and a tracker connection's page go to the proxy and carry its credentials.
TEST_F(Delivery, AProxyTakesTheRequestsWithItsCredentials)
{
    const std::string proxy = "127.0.0.1:" + std::to_string(servers.Port("proxy_port"));
    request.options.WebURL = "http://reports.invalid/upload";
    request.options.WebPort = 0;
    request.options.ProxyURL = "127.0.0.1";
    request.options.ProxyPort = static_cast<std::uint16_t>(servers.Port("proxy_port"));
    request.options.ProxyUserID = "relay";
    request.options.ProxyPassword = "secret";
    std::size_t before = servers.RequestLog().size();
    ASSERT_TRUE(DeliverReport(request, events)) << GetLastQuenzelLogErrorMsg();
    EXPECT_EQ(servers.RequestLog().substr(before),
              "proxy POST http://reports.invalid:80/upload -\n"
              "proxy POST http://reports.invalid:80/upload Basic cmVsYXk6c2VjcmV0\n");
    std::vector<TZipEntry> entries;
    ASSERT_TRUE(ReadZipArchive(servers.Upload("qzl_upload_file_0=BugReport.zip"), "", entries));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].Content, kReport + "\r\n\r\n\r\n");
    ExpectTemporaryFilesGone();

    THttpConnection connection("http://reports.invalid/", proxy, {}, {"", "", "relay", "secret"});
    connection.SetRequest("landing", rmGET);
    before = servers.RequestLog().size();
    THTTPResponse response;
    ASSERT_TRUE(connection.SendRequest(response, false)) << response.ErrorMessage;
    EXPECT_EQ(response.StatusCode, 200);
    EXPECT_EQ(response.Content, "<html>landed</html>");
    EXPECT_EQ(servers.RequestLog().substr(before),
              "proxy GET http://reports.invalid:80/landing -\n"
              "proxy GET http://reports.invalid:80/landing Basic cmVsYXk6c2VjcmV0\n");
}

// A server that asks for credentials over plain HTTP never gets them, whether they came with
// the connection or inside its URL: the challenge is the answer. WinInet's own answer to a
// challenge (HttpSendRequest retries with the connection's credentials) has none to give.
TEST_F(Delivery, ChallengesOverPlainHttpGetNoCredentials)
{
    struct Case {
        const char* url;
        THttpCredentials credentials;
    } cases[] = {
        {"http://127.0.0.1/", {"reporter", "secret", "", ""}},
        {"http://reporter:secret@127.0.0.1/", {}},
    };
    for (const auto& c : cases) {
        std::string url = c.url;
        AddAuthenticationToURL(url, "", "", servers.Port("http_port"));
        THttpConnection connection(url, "", {}, c.credentials);
        connection.SetRequest("challenge", rmGET);
        const std::size_t before = servers.RequestLog().size();
        THTTPResponse response;
        ASSERT_TRUE(connection.SendRequest(response, false)) << c.url << ": " << response.ErrorMessage;
        EXPECT_EQ(response.StatusCode, 401) << c.url;
        EXPECT_EQ(servers.RequestLog().substr(before), "http GET /challenge -\n") << c.url;

        HINTERNET request = HttpOpenRequestA(connection.Handle(), "GET", "/challenge", nullptr, nullptr,
                                             nullptr, INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_UI, 0);
        ASSERT_TRUE(request);
        const std::size_t second = servers.RequestLog().size();
        EXPECT_TRUE(HttpSendRequestA(request, nullptr, 0, nullptr, 0));
        InternetCloseHandle(request);
        EXPECT_EQ(servers.RequestLog().substr(second).find("Basic"), std::string::npos)
            << c.url << ": " << servers.RequestLog().substr(second);
    }
}

// Answers beyond what a tracker page can be are refused with a clear error; an upload reads
// no answer body at all, so a flood after it changes nothing.
TEST_F(Delivery, OverlongAnswersAreRefused)
{
    std::string url = "http://127.0.0.1/";
    AddAuthenticationToURL(url, "", "", servers.Port("http_port"));
    THttpConnection connection(url, "");
    connection.SetRequest("flood", rmGET);
    THTTPResponse response;
    EXPECT_FALSE(connection.SendRequest(response, true));
    EXPECT_EQ(response.ErrorMessage, AnswerTooLong());
    EXPECT_NE(response.ErrorMessage.find("1048576"), std::string::npos) << response.ErrorMessage;
    EXPECT_LE(response.Content.size(), kMaxAnswerBytes);

    const std::string present = folder + "present.txt";
    std::ofstream(present, std::ios::binary) << "present";
    THttpUpload upload;
    upload.Host = "127.0.0.1";
    upload.Path = "/upload-flood";
    upload.Port = servers.Port("http_port");
    upload.Files = {present};
    upload.FileNames = {"present.txt"};
    std::string answer;
    EXPECT_EQ(HTTPUploadFiles(upload, {}, {}, answer), 0);
    EXPECT_EQ(answer, "");
    EXPECT_EQ(servers.Upload("qzl_upload_file_0=present.txt"), "present");
    DeleteFileA(present.c_str());
}

// A page read whole: a missing page still opens, a flood and a closed port do not, and
// credentials inside a plain http:// URL never reach a challenging server.
TEST_F(Delivery, PagesAreReadWholeWithinTheirLimit)
{
    const std::string base = "http://127.0.0.1:" + std::to_string(servers.Port("http_port"));
    struct Case {
        std::string url;
        bool opened;
        const char* page;
        const char* requests;
    } cases[] = {
        {base + "/landing", true, "<html>landed</html>", "http GET /landing -\n"},
        {base + "/missing", true, "", "http GET /missing -\n"},
        {base + "/flood", false, "", "http GET /flood -\n"},
        {"http://reporter:secret@127.0.0.1:" + std::to_string(servers.Port("http_port")) + "/challenge", true,
         "", "http GET /challenge -\n"},
        {"http://127.0.0.1:1/landing", false, "", ""},
    };
    for (const auto& c : cases) {
        const std::size_t before = servers.RequestLog().size();
        std::string page = "left over";
        EXPECT_EQ(GetHTMLPage(c.url, page), c.opened) << c.url;
        EXPECT_EQ(page, c.page) << c.url;
        EXPECT_EQ(servers.RequestLog().substr(before), c.requests) << c.url;
    }
}

// Wine reports the test machine's network as a configured LAN connection (flags 0x12).
TEST(InternetConnection, TheSystemsLanConnectionCounts)
{
    DWORD flags = 0;
    ASSERT_TRUE(InternetGetConnectedState(&flags, 0));
    ASSERT_TRUE(flags & INTERNET_CONNECTION_LAN) << flags;
    EXPECT_TRUE(CheckInternetConnection());
}

// A top-level window of this process, in front before the send window opens.
HWND EarlierWindow()
{
    return CreateWindowExA(0, "STATIC", "Earlier window", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 200, 120,
                           nullptr, nullptr, nullptr, nullptr);
}

COLORREF PixelOf(HWND window, int x, int y, bool client)
{
    HDC dc = client ? GetDC(window) : GetWindowDC(window);
    const COLORREF colour = GetPixel(dc, x, y);
    ReleaseDC(window, dc);
    return colour;
}

void PumpFor(DWORD ms)
{
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < ms) {
        ProcessWaitingMessages();
        Sleep(10);
    }
}

// The send window shows the feed's texts and progress; its picture is kept beside the test
// program as send-window.png for review.
TEST(SendWindow, ShowsStatusAndProgressInFront)
{
    const HWND earlier = EarlierWindow();
    ASSERT_TRUE(earlier);
    TQzSendDialog dialog(true, QzVals[mtSendDialog_Caption]);
    const HWND window = dialog.Window();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(IsWindowVisible(window));
    // Kept in front of this process's earlier windows, not over every program.
    EXPECT_FALSE(GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_TOPMOST);
    SetForegroundWindow(earlier);
    PumpFor(200);
    EXPECT_EQ(GetForegroundWindow(), window);
    dialog.Status(QzVals[mtSendDialog_Sending]);
    dialog.Progress(140);
    char text[256] = {};
    GetDlgItemTextA(window, 100, text, sizeof text);
    EXPECT_STREQ(text, QzVals[mtSendDialog_Sending]);
    EXPECT_EQ(SendDlgItemMessageA(window, 101, PBM_GETPOS, 0, 0), 100);
    GetWindowTextA(window, text, sizeof text);
    EXPECT_STREQ(text, QzVals[mtSendDialog_Caption]);

    // Centred on the work area.
    RECT rect, work;
    GetWindowRect(window, &rect);
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    EXPECT_LE(std::abs((rect.left + rect.right) - (work.left + work.right)), 2);
    EXPECT_LE(std::abs((rect.top + rect.bottom) - (work.top + work.bottom)), 2);

    dialog.Progress(60);
    for (int i = 0; i < 10; ++i) {
        ProcessWaitingMessages();
        Sleep(20);
    }
    EXPECT_TRUE(SaveScreenshot((Narrow(ModuleFolder()) + "send-window.png").c_str()));

    // The send picture at (8, 8): its ground is transparent, the envelope's paper is not.
    EXPECT_EQ(PixelOf(window, 8, 8, true), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(PixelOf(window, 8 + 5, 8 + 20, true), RGB(0xF4, 0xF0, 0xE0));

    // A quit message that arrives while the window is pumped stays for the thread's own loop.
    PostQuitMessage(7);
    dialog.Status(QzVals[mtSendDialog_Sent]);
    MSG quit;
    ASSERT_TRUE(PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(quit.wParam, 7u);

    dialog.Close();
    EXPECT_FALSE(IsWindow(window));
    DestroyWindow(earlier);

    // Switched off, every write is a no-op.
    TQzSendDialog hidden(false, "x");
    EXPECT_EQ(hidden.Window(), nullptr);
    hidden.Status("nothing");
    hidden.Progress(50);
}

// In the reporter's own look the send window paints its caption itself: a dark frame where the
// system draws its own.
TEST(SendWindow, OwnLookPaintsTheCaption)
{
    for (const bool ownLook : {false, true}) {
        TQzSendDialog dialog(true, QzVals[mtSendDialog_Caption], ownLook);
        ASSERT_NE(dialog.Window(), nullptr);
        RedrawWindow(dialog.Window(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
        PumpFor(100);
        const COLORREF corner = PixelOf(dialog.Window(), 0, 0, false);
        const bool dark = corner == RGB(64, 64, 64) || corner == RGB(48, 48, 48); // active or not
        EXPECT_EQ(dark, ownLook) << "own look " << ownLook;
        dialog.Close();
    }
}

// A delivery in the background keeps its window in the bottom-right corner of the work area,
// with its tool-window caption, and leaves the front to the process's other windows.
TEST(SendWindow, InTheBackgroundItSitsInTheCorner)
{
    const HWND earlier = EarlierWindow();
    ASSERT_TRUE(earlier);
    TQzSendDialog dialog(true, QzVals[mtSendDialog_Caption], false, false);
    const HWND window = dialog.Window();
    ASSERT_NE(window, nullptr);
    RECT rect, work;
    GetWindowRect(window, &rect);
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    EXPECT_EQ(rect.right, work.right);
    EXPECT_EQ(rect.bottom, work.bottom);
    EXPECT_TRUE(GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
    EXPECT_FALSE(GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_TOPMOST);
    SetForegroundWindow(earlier);
    PumpFor(200);
    EXPECT_EQ(GetForegroundWindow(), earlier);
    dialog.Close();
    DestroyWindow(earlier);
}

} // namespace
