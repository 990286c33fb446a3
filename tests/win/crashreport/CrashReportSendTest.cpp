// A report of the control library's test build sent by its own options: uploaded over HTTP to the
// stand-in server (stand-ins/report_server.py) as the archive of the log copy and the XML copy,
// with no temporary file left behind.
#include "win/crashreport/FaultBuildFixture.h"
#include "base/Qztypes.h"
#include "delivery/Qzzip.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace crashreport;

namespace {

std::string ServerFile(const std::string& relative)
{
    const std::string state = EnvironmentValue("SONVELO_REPORT_SERVER");
    return ReadWholeFile(UnixToWinePath(state + "/" + relative));
}

class ReportSending : public FaultBuild {
protected:
    void SetUp() override
    {
        FaultBuild::SetUp();
        const std::string port = ServerFile("http_port");
        if (port.empty())
            GTEST_SKIP() << "report server not running (SONVELO_REPORT_SERVER)";
        setWebDelivery_ = Export<unsigned (*)(const char*, int, int, unsigned)>("SonveloSetWebDelivery");
        ASSERT_TRUE(setWebDelivery_);
        port_ = std::stoi(port);
        uploaded_ = UnixToWinePath(EnvironmentValue("SONVELO_REPORT_SERVER") +
                                   "/uploads/qzl_upload_file_0=BugReport.zip");
        DeleteFileW(uploaded_.c_str());
    }
    void TearDown() override
    {
        if (setWebDelivery_)
            setWebDelivery_("", 0, wsmNoSend, sendOptions_);
        FaultBuild::TearDown();
    }
    static bool InTemp(const std::string& name)
    {
        char temp[MAX_PATH + 1] = {};
        GetTempPathA(sizeof temp, temp);
        return GetFileAttributesA((std::string(temp) + name).c_str()) != INVALID_FILE_ATTRIBUTES;
    }

    unsigned (*setWebDelivery_)(const char* url, int port, int mode, unsigned sendOptions) = nullptr;
    unsigned sendOptions_ = 0;
    int port_ = 0;
    std::wstring uploaded_;
};

TEST_F(ReportSending, AReportIsUploadedAsTheArchiveOfItsLogAndXmlCopies)
{
    TCommonSendOptions options;
    options.Include(sndSendXMLLogCopy);
    sendOptions_ =
        setWebDelivery_("http://127.0.0.1/upload", port_, wsmHTTP, static_cast<unsigned>(options.bits));
    auto call = Export<void(WINAPI*)(const wchar_t*, const wchar_t*, const wchar_t*)>("CallQuenzelLog");
    ASSERT_TRUE(call);
    call(L"EOleSysError", L"Sent to the server", L"Form1.Button1Click\r\n");

    const std::string archive = ReadWholeFile(uploaded_);
    ASSERT_FALSE(archive.empty()) << "no upload reached the server";
    std::vector<TZipEntry> entries;
    ASSERT_TRUE(ReadZipArchive(archive, "", entries));
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].Name, "SonveloXControl1.qzf");
    EXPECT_NE(entries[0].Content.find("Sent to the server."), std::string::npos) << entries[0].Content;
    EXPECT_EQ(entries[1].Name, "SonveloXControl1.xml");
    const std::string& xml = entries[1].Content;
    EXPECT_EQ(xml.rfind("<Doc>\r\n  <Log ", 0), 0u) << xml;
    EXPECT_NE(xml.find("Sent to the server."), std::string::npos) << xml;
    for (const auto& entry : entries)
        EXPECT_TRUE(entry.Intact) << entry.Name;
    for (const char* name : {"BugReport.zip", "SonveloXControl1.qzf", "SonveloXControl1.xml"})
        EXPECT_FALSE(InTemp(name)) << name;
}

} // namespace
