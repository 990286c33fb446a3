// Delivery of a report by mail to the stand-ins (stand-ins/mail_server.py): the SMTP conversation
// with STARTTLS and AUTH LOGIN, a server without STARTTLS, a refused greeting, one message per
// recipient, the MX lookup at the local responder, and the mail program's MAPI library with the
// mailto handler behind it.
#include "win/support/DialogWatcher.h"
#include "system/ProcessServices.h"
#include "base/Qzbase64.h"
#include "base/Qzconsts.h"
#include "delivery/Delivery.h"
#include "delivery/MapiMail.h"
#include "delivery/SmtpMail.h"
#include "delivery/Qzsockets.h"
#include "delivery/TlsChannel.h"
#include "win/support/TestFiles.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <wincrypt.h>

#include <cstdio>
#include <fstream>
#include <optional>

using namespace crashreport;

namespace {

std::string Narrow(const std::wstring& text)
{
    return std::string(text.begin(), text.end());
}

class MailServers {
public:
    MailServers() : state_(EnvironmentValue("SONVELO_MAIL_SERVER")) {}
    int Port(const char* name) const
    {
        const std::string text = ReadWholeFile(UnixToWinePath(state_ + "/" + name));
        return text.empty() ? 0 : std::stoi(text);
    }
    std::string Path(const std::string& relative) const
    {
        return Narrow(UnixToWinePath(state_ + "/" + relative));
    }
    std::string Read(const std::string& relative) const
    {
        return ReadWholeFile(UnixToWinePath(state_ + "/" + relative));
    }
    void Remove(const std::string& relative) const { DeleteFileA(Path(relative).c_str()); }
    // The stored messages of one sink, in the order they came.
    std::vector<std::string> Messages(const std::string& sink) const
    {
        std::vector<std::pair<int, std::string>> found;
        WIN32_FIND_DATAA data;
        HANDLE find = FindFirstFileA((Path("messages") + "\\" + sink + "-*.eml").c_str(), &data);
        if (find != INVALID_HANDLE_VALUE) {
            do {
                const std::string name = data.cFileName;
                found.emplace_back(std::atoi(name.substr(sink.size() + 1).c_str()), Read("messages/" + name));
            } while (FindNextFileA(find, &data));
            FindClose(find);
        }
        std::sort(found.begin(), found.end());
        std::vector<std::string> messages;
        for (auto& [number, text] : found)
            messages.push_back(text);
        return messages;
    }
    void ClearMessages() const
    {
        WIN32_FIND_DATAA data;
        HANDLE find = FindFirstFileA((Path("messages") + "\\*.eml").c_str(), &data);
        if (find == INVALID_HANDLE_VALUE)
            return;
        do
            Remove("messages/" + std::string(data.cFileName));
        while (FindNextFileA(find, &data));
        FindClose(find);
    }

private:
    std::string state_;
};

// The sinks' certificate as the only trusted root while a test runs (the prefix's own root store
// is built from the host's certificates and takes no additions).
class TrustedCertificate {
public:
    explicit TrustedCertificate(const std::string& pem)
    {
        DWORD size = 0;
        if (!CryptStringToBinaryA(pem.c_str(), 0, CRYPT_STRING_BASE64HEADER, nullptr, &size, nullptr,
                                  nullptr))
            return;
        std::vector<BYTE> der(size);
        if (!CryptStringToBinaryA(pem.c_str(), 0, CRYPT_STRING_BASE64HEADER, der.data(), &size, nullptr,
                                  nullptr))
            return;
        store_ = CertOpenStore(CERT_STORE_PROV_MEMORY, 0, 0, 0, nullptr);
        if (store_ && CertAddEncodedCertificateToStore(store_, X509_ASN_ENCODING, der.data(), size,
                                                       CERT_STORE_ADD_REPLACE_EXISTING, nullptr)) {
            SetTlsRootOverride(store_);
            added_ = true;
        }
    }
    ~TrustedCertificate()
    {
        SetTlsRootOverride(nullptr);
        if (store_)
            CertCloseStore(store_, 0);
    }
    bool Added() const { return added_; }

private:
    HCERTSTORE store_ = nullptr;
    bool added_ = false;
};

std::string TempFolder()
{
    char temp[MAX_PATH + 1] = {};
    GetTempPathA(sizeof temp, temp);
    return temp;
}

class MailDelivery : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (servers.Port("dns_port") == 0)
            GTEST_SKIP() << "mail servers not running (SONVELO_MAIL_SERVER)";
        servers.ClearMessages();
        for (const char* sink : {"smtp_tls", "smtp_plain", "smtp_reject"})
            servers.Remove(std::string("transcript-") + sink + ".log");
        servers.Remove("dns.log");
        for (int i = 0; i < kMessageTypeCount; ++i)
            texts[i] = QzVals[i];
        char name[64];
        std::snprintf(name, sizeof name, "qzmail-%lu-%lu\\", GetCurrentProcessId(), GetTickCount());
        folder = TempFolder() + name;
        CreateDirectoryA(folder.c_str(), nullptr);
        archive = folder + "BugReport.zip";
        // 310 bytes: base64 of five full lines and a short last one.
        for (int i = 0; i < 310; ++i)
            archiveBytes += static_cast<char>(i * 7);
        std::ofstream(archive, std::ios::binary) << archiveBytes;

        mail.sender = "reporter@monitor.test";
        mail.host = "127.0.0.1";
        mail.recipients = "bob@y.test";
        mail.subject = "Monitor crashed";
        mail.body = "The report follows.\r\n.A line that starts with a dot\r\nLast line";
        mail.extraFiles = {archive};
        mail.attachmentName = [](const std::string& file) { return file.substr(file.rfind('\\') + 1); };
        feed.status = [this](const std::string& text) { statuses.push_back(text); };
        ClearLastQuenzelLogError();
    }
    void TearDown() override
    {
        SetDnsServerOverride(nullptr);
        DeleteFileA(archive.c_str());
        RemoveDirectoryA(folder.c_str());
    }
    bool Send() { return SendSMTPMail(mail, texts, feed); }
    static std::string LastError() { return GetLastQuenzelLogErrorMsg(); }

    MailServers servers;
    TQzTexts texts;
    TSmtpMail mail;
    TSmtpFeed feed;
    std::vector<std::string> statuses;
    std::string folder, archive, archiveBytes;
};

// The base64 lines of the attachment part named `name`, joined.
std::string AttachmentBase64(const std::string& message, const std::string& name,
                             std::vector<std::string>* lines)
{
    const std::size_t header = message.find("filename=\"" + name + "\"\r\n\r\n");
    if (header == std::string::npos)
        return {};
    std::size_t at = message.find("\r\n\r\n", header) + 4;
    std::string joined;
    while (at < message.size() && message.compare(at, 2, "--") != 0) {
        const std::size_t end = message.find("\r\n", at);
        const std::string line = message.substr(at, end - at);
        if (lines)
            lines->push_back(line);
        joined += line;
        at = end + 2;
    }
    return joined;
}

TEST_F(MailDelivery, ClientModeAuthenticatesOnlyInsideTls)
{
    mail.port = static_cast<std::uint16_t>(servers.Port("smtp_tls_port"));
    mail.user = "reporter";
    mail.password = "s3cret!";
    // A certificate nobody trusts ends the conversation before the credentials.
    EXPECT_FALSE(Send());
    EXPECT_NE(LastError().find("certificate"), std::string::npos) << LastError();
    EXPECT_EQ(servers.Read("transcript-smtp_tls.log").find("C: AUTH"), std::string::npos);
    servers.Remove("transcript-smtp_tls.log");

    TrustedCertificate trust(servers.Read("cert.pem"));
    ASSERT_TRUE(trust.Added());
    ClearLastQuenzelLogError();
    ASSERT_TRUE(Send()) << LastError();

    const std::string transcript = servers.Read("transcript-smtp_tls.log");
    const std::size_t tls = transcript.find("<TLS>");
    const std::size_t auth = transcript.find("C: AUTH LOGIN");
    ASSERT_NE(tls, std::string::npos) << transcript;
    ASSERT_NE(auth, std::string::npos) << transcript;
    EXPECT_LT(tls, auth) << transcript;
    EXPECT_NE(transcript.find("C: " + Base64EncodeString("reporter")), std::string::npos) << transcript;
    EXPECT_NE(transcript.find("C: MAIL FROM:<reporter@monitor.test>"), std::string::npos) << transcript;
    EXPECT_NE(transcript.find("C: RCPT TO:<bob@y.test>"), std::string::npos) << transcript;
    EXPECT_EQ(transcript.substr(transcript.rfind("C: ")), "C: QUIT\nS: 221 Bye\\r\\n\n") << transcript;

    const std::vector<std::string> messages = servers.Messages("smtp_tls");
    ASSERT_EQ(messages.size(), 1u);
    const std::string& message = messages[0];
    EXPECT_NE(message.find("Content-Type: multipart/mixed; boundary=\"=_xcjvnxkbhvfkxzhfdbvzldjhfv\";"),
              std::string::npos);
    EXPECT_NE(message.find("To: <bob@y.test>\r\n"), std::string::npos);
    EXPECT_NE(message.find("\r\n.A line that starts with a dot\r\nLast line\r\n"), std::string::npos)
        << message;
    std::vector<std::string> lines;
    const std::string base64 = AttachmentBase64(message, "BugReport.zip", &lines);
    EXPECT_EQ(Base64DecodeString(base64), archiveBytes);
    ASSERT_EQ(lines.size(), 6u); // 416 characters
    for (std::size_t i = 0; i + 1 < lines.size(); ++i)
        EXPECT_EQ(lines[i].size(), 80u) << i;
    EXPECT_EQ(lines.back().size(), 16u);
    EXPECT_NE(message.find("--=_xcjvnxkbhvfkxzhfdbvzldjhfv--"), std::string::npos);
    EXPECT_EQ(LastError(), "");
}

TEST_F(MailDelivery, NoCredentialsWithoutTlsAndNoneInAnyText)
{
    mail.port = static_cast<std::uint16_t>(servers.Port("smtp_plain_port"));
    mail.user = "reporter";
    mail.password = "s3cret!";
    ASSERT_TRUE(Send()) << LastError();
    const std::string transcript = servers.Read("transcript-smtp_plain.log");
    EXPECT_EQ(transcript.find("C: AUTH"), std::string::npos) << transcript;
    EXPECT_NE(LastError().find("STARTTLS"), std::string::npos) << LastError();
    ASSERT_EQ(servers.Messages("smtp_plain").size(), 1u);

    // A hidden command that is refused shows up in the error only as "<hidden>".
    TQuenzelClientSMTP smtp("127.0.0.1", static_cast<std::uint16_t>(servers.Port("smtp_plain_port")), true,
                            30000);
    smtp.Open();
    smtp.SendCommand("EHLO test", {250});
    try {
        smtp.SendCommand(Base64EncodeString("s3cret!"), {235}, true);
        FAIL() << "the sink accepted a command it does not know";
    } catch (const EQuenzelSocketError& error) {
        const std::string text = error.what();
        EXPECT_EQ(text.find(Base64EncodeString("s3cret!")), std::string::npos) << text;
        EXPECT_NE(text.find("<hidden>"), std::string::npos) << text;
        EXPECT_NE(text.find("502 Unknown"), std::string::npos) << text;
    }
}

TEST_F(MailDelivery, RefusedGreetingIsTheLastError)
{
    mail.port = static_cast<std::uint16_t>(servers.Port("smtp_reject_port"));
    EXPECT_FALSE(Send());
    EXPECT_EQ(GetLastQuenzelLogErrorCode(), TQuenzelLogErrorCode::eeEmailSMTPError);
    const std::string error = LastError();
    EXPECT_EQ(error.rfind("[SMTP] ", 0), 0u) << error;
    EXPECT_NE(error.find("554 No service here"), std::string::npos) << error;
}

// A server whose reply never ends: past its size or past the socket's time-out the reply is
// an error, and the socket log keeps only its beginning.
TEST_F(MailDelivery, EndlessRepliesEndWithAClearError)
{
    struct Case {
        const char* sink;
        const char* error;
    } cases[] = {
        {"smtp_flood_port", "The server's reply is longer than 65536 bytes."},
        {"smtp_trickle_port", "The server's reply did not end within 2 seconds."},
    };
    for (const auto& c : cases) {
        TQuenzelClientSMTP smtp("127.0.0.1", static_cast<std::uint16_t>(servers.Port(c.sink)), true, 2000);
        const DWORD start = GetTickCount();
        try {
            smtp.Open();
            ADD_FAILURE() << c.sink << ": the greeting was taken";
        } catch (const EQuenzelSocketError& error) {
            const std::string text = error.what();
            EXPECT_EQ(text.rfind(c.error, 0), 0u) << c.sink << ": " << text.substr(0, 200);
            EXPECT_LE(smtp.Log().size(), kMaxSocketLogBytes + sizeof kSocketLogCut) << c.sink;
            EXPECT_LE(text.size(), kMaxSocketLogBytes + 1024) << c.sink;
        }
        EXPECT_LT(GetTickCount() - start, 20000u) << c.sink;
    }
}

TEST_F(MailDelivery, OneMessagePerRecipientCounted)
{
    mail.port = static_cast<std::uint16_t>(servers.Port("smtp_plain_port"));
    mail.recipients = "ann@x.test; ; bob@y.test";
    ASSERT_TRUE(Send()) << LastError();
    const std::vector<std::string> messages = servers.Messages("smtp_plain");
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_NE(messages[0].find("To: <ann@x.test>"), std::string::npos);
    EXPECT_NE(messages[1].find("To: <bob@y.test>"), std::string::npos);
    auto shown = [this](const std::string& prefix) {
        return std::any_of(statuses.begin(), statuses.end(),
                           [&](const std::string& status) { return status.rfind(prefix, 0) == 0; });
    };
    EXPECT_TRUE(shown("Message 1/2: "));
    EXPECT_TRUE(shown("Message 2/2: "));
    EXPECT_FALSE(shown("Message 3/"));
}

TEST_F(MailDelivery, ServerModeAsksOnlyTheGivenResponder)
{
    TDnsServerList responder{{"127.0.0.1"}, static_cast<std::uint16_t>(servers.Port("dns_port"))};
    SetDnsServerOverride(&responder);
    mail.serverMode = true;
    mail.host = "no-such-host.invalid"; // ignored, as are the credentials
    mail.user = "reporter";
    mail.port = static_cast<std::uint16_t>(servers.Port("smtp_plain_port"));
    struct Case {
        const char* recipient;
        bool sent;
    } cases[] = {
        {"ann@one.mx.test", true},
        {"bob@two.wrongid.test", true}, // the datagram with another identifier is passed over
        {"eve@three.loop.test", false},
    };
    for (const auto& c : cases) {
        ClearLastQuenzelLogError();
        mail.recipients = c.recipient;
        EXPECT_EQ(Send(), c.sent) << c.recipient << ": " << LastError();
    }
    EXPECT_EQ(servers.Messages("smtp_plain").size(), 2u);
    EXPECT_EQ(LastError(), "[SMTP] Cannot resolve the \"three.loop.test\" MX record.");
    // The loop ends the lookup at its first answer; nothing went anywhere else.
    EXPECT_EQ(servers.Read("dns.log"), "one.mx.test\ntwo.wrongid.test\nthree.loop.test\n");
    EXPECT_EQ(servers.Read("transcript-smtp_plain.log").find("C: AUTH"), std::string::npos);
}

// A server that takes the connection and never answers: waiting for its reply ends after the
// socket's time-out, with "Socket timeout." and what was said so far.
TEST(QuenzelSocket, AServerThatNeverAnswersEndsInASocketTimeout)
{
    WSADATA winsock{};
    ASSERT_EQ(WSAStartup(MAKEWORD(2, 2), &winsock), 0);
    const SOCKET silent = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int length = sizeof address;
    ASSERT_EQ(bind(silent, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(silent, 1), 0);
    ASSERT_EQ(getsockname(silent, reinterpret_cast<sockaddr*>(&address), &length), 0);
    {
        TQuenzelClientSocket client("127.0.0.1", ntohs(address.sin_port), true, 300);
        client.Open();
        const ULONGLONG start = GetTickCount64();
        try {
            client.ReceiveFullText();
            ADD_FAILURE() << "a reply that never came was taken";
        } catch (const EQuenzelSocketError& error) {
            EXPECT_EQ(std::string(error.what()).rfind("Socket timeout.\r\nSocket log:", 0), 0u)
                << error.what();
        }
        EXPECT_GE(GetTickCount64() - start, 300u) << "it waited for the time-out";
    }
    closesocket(silent);
    WSACleanup();
}

class MailProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        char name[64];
        std::snprintf(name, sizeof name, "qzmapi-%lu-%lu\\", GetCurrentProcessId(), GetTickCount());
        folder = TempFolder() + name;
        CreateDirectoryA(folder.c_str(), nullptr);
        archive = folder + "BugReport.zip";
        std::ofstream(archive, std::ios::binary) << "PK";
        mapiLog = folder + "mapi.log";
        mailtoLog = folder + "mailto.log";
        SetEnvironmentVariableA("SONVELO_MAPI_LOG", mapiLog.c_str());
        SetEnvironmentVariableA("SONVELO_MAILTO_LOG", mailtoLog.c_str());
        SetEnvironmentVariableA("SONVELO_MAPI_REFUSE", nullptr);
        const std::string library = Narrow(ModuleFolder()) + "mapi_recorder.dll";
        const std::string handler = "\"" + Narrow(ModuleFolder()) + "mailto_recorder.exe\" %1";
        SetValue(HKEY_CURRENT_USER, "SOFTWARE\\Clients\\Mail", nullptr, "Sonvelo Test Mail");
        SetValue(HKEY_CURRENT_USER, "SOFTWARE\\Clients\\Mail\\Sonvelo Test Mail", "DLLPath", library);
        savedHandler = ReadValue(HKEY_CLASSES_ROOT, kMailtoCommand);
        SetValue(HKEY_CLASSES_ROOT, kMailtoCommand, nullptr, handler);
        ClearLastQuenzelLogError();
    }
    void TearDown() override
    {
        RegDeleteTreeA(HKEY_CURRENT_USER, "SOFTWARE\\Clients\\Mail");
        if (savedHandler)
            SetValue(HKEY_CLASSES_ROOT, kMailtoCommand, nullptr, *savedHandler);
        else
            RegDeleteKeyA(HKEY_CLASSES_ROOT, kMailtoCommand);
        SetEnvironmentVariableA("SONVELO_MAPI_REFUSE", nullptr);
        for (const std::string& file : {archive, mapiLog, mailtoLog})
            DeleteFileA(file.c_str());
        RemoveDirectoryA(folder.c_str());
    }
    static constexpr const char* kMailtoCommand = "mailto\\shell\\open\\command";
    static std::optional<std::string> ReadValue(HKEY root, const char* key)
    {
        char value[2048] = {};
        DWORD size = sizeof value;
        if (RegGetValueA(root, key, nullptr, RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND, nullptr,
                         value, &size) != ERROR_SUCCESS)
            return std::nullopt;
        return std::string(value);
    }
    static void SetValue(HKEY root, const char* key, const char* name, const std::string& value)
    {
        HKEY opened = nullptr;
        ASSERT_EQ(RegCreateKeyExA(root, key, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &opened, nullptr),
                  ERROR_SUCCESS);
        RegSetValueExA(opened, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                       static_cast<DWORD>(value.size() + 1));
        RegCloseKey(opened);
    }
    // The recorder's file once it is there (it ends right after writing).
    std::string WaitForMailtoLog() const
    {
        for (int i = 0; i < 600; ++i) {
            const std::string text = ReadWholeFile(std::wstring(mailtoLog.begin(), mailtoLog.end()));
            if (!text.empty())
                return text;
            Sleep(50);
        }
        return {};
    }
    TQzDeliveryRequest Request() const
    {
        TQzDeliveryRequest request;
        for (int i = 0; i < kMessageTypeCount; ++i)
            request.texts[i] = QzVals[i];
        request.interactive = false;
        request.options.CommonSendOptions = TCommonSendOptions();
        request.options.EMailSendMode = esmEmailClient;
        request.options.EMailAddresses = "bob@y.test";
        request.options.EMailSubject = "Crash\r\nreport";
        request.options.EMailMessage = "Tom & Jerry";
        request.reportText = "Call stack: A & B";
        request.textToSend = request.reportText;
        request.files.tempFolder = folder;
        request.files.computerName = "PC1";
        return request;
    }

    std::string folder, archive, mapiLog, mailtoLog;
    std::optional<std::string> savedHandler; // the prefix's own mailto handler
};

TEST_F(MailProgram, MapiGetsRecipientSubjectAndArchive)
{
    ASSERT_TRUE(SendByEmail(Request(), {}, {archive})) << GetLastQuenzelLogErrorMsg();
    const std::string log = ReadWholeFile(std::wstring(mapiLog.begin(), mapiLog.end()));
    EXPECT_NE(log.find("subject=Crash report\n"), std::string::npos) << log;
    EXPECT_NE(log.find("to class=1 name=bob@y.test address=SMTP:bob@y.test\n"), std::string::npos) << log;
    EXPECT_NE(log.find("file path=" + archive + " name=BugReport.zip position=-1\n"), std::string::npos)
        << log;
    EXPECT_NE(log.find("note=Tom & Jerry\n"), std::string::npos) << log;
    EXPECT_NE(log.find("logoff session=90"), std::string::npos) << log;
    EXPECT_EQ(ReadWholeFile(std::wstring(mailtoLog.begin(), mailtoLog.end())), "");
}

TEST_F(MailProgram, RefusedLogonFallsBackToTheMailtoHandler)
{
    SetEnvironmentVariableA("SONVELO_MAPI_REFUSE", "1");
    EXPECT_FALSE(SendMAPIMail({"bob@y.test", "S", "B", {archive}, {}, nullptr, false}));
    EXPECT_EQ(GetLastQuenzelLogErrorMsg(), "Cannot LogOn into the MAPI service.");

    ASSERT_TRUE(SendByEmail(Request(), {}, {archive})) << GetLastQuenzelLogErrorMsg();
    const std::string line = WaitForMailtoLog();
    EXPECT_NE(
        line.find(" mailto:bob@y.test?Subject=Crash%0D%0Areport&Body=Tom%20%26%20Jerry%0D%0A%0D%0A%0D%0A"
                  "Call%20stack%3A%20A%20%26%20B"),
        std::string::npos)
        << line;
}

TEST_F(MailProgram, WithoutAHandlerTheSystemSaysWhy)
{
    SetEnvironmentVariableA("SONVELO_MAPI_REFUSE", "1");
    SetValue(HKEY_CLASSES_ROOT, kMailtoCommand, nullptr, "\"" + folder + "missing.exe\" %1");
    EXPECT_FALSE(SendMailtoMail("bob@y.test", "S", "B"));
    EXPECT_EQ(GetLastQuenzelLogErrorCode(), TQuenzelLogErrorCode::eeEmailShellError);
    EXPECT_NE(GetLastQuenzelLogErrorMsg(), "");
}

// The internal error handler's offer: yes (the default button) mails its file to the support
// address through the mail program; when no mail program takes it, a second box says how to
// send the file by hand.
TEST_F(MailProgram, TheInternalErrorOfferMailsTheFileOrSaysHowToSendIt)
{
    const std::string file = folder + "Program.log";
    std::ofstream(file, std::ios::binary) << "Version   : 6.0.10\r\n";
    std::vector<SeenDialog> seen;
    {
        DialogWatcher watcher;
        OfferInternalErrorMail("boom", file);
        seen = watcher.Seen();
    }
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].caption, L"Probably internal bug");
    EXPECT_NE(seen[0].text.find(L"Error: 'boom'"), std::wstring::npos) << Narrow(seen[0].text);
    const std::string log = ReadWholeFile(std::wstring(mapiLog.begin(), mapiLog.end()));
    EXPECT_NE(log.find("subject=QuenzelLog 6.0.10 critical bug.\n"), std::string::npos) << log;
    EXPECT_NE(log.find("note=QuenzelLog 6.0.10 critical bug.\n"), std::string::npos) << log;
    EXPECT_NE(log.find(std::string("address=SMTP:") + kReporterSupportAddress + "\n"), std::string::npos)
        << log;
    EXPECT_NE(log.find("file path=" + file + " "), std::string::npos) << log;

    SetEnvironmentVariableA("SONVELO_MAPI_REFUSE", "1");
    SetValue(HKEY_CLASSES_ROOT, kMailtoCommand, nullptr, "\"" + folder + "missing.exe\" %1");
    {
        DialogWatcher watcher;
        OfferInternalErrorMail("boom", file);
        seen = watcher.Seen();
    }
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].caption, L"Information");
    EXPECT_NE(Narrow(seen[1].text)
                  .find("Send manually the \"" + file + "\" file to the " + kReporterSupportAddress +
                        " email address"),
              std::string::npos)
        << Narrow(seen[1].text);
    DeleteFileA(file.c_str());
}

} // namespace
