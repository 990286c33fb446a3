#include "delivery/Delivery.h"

#include "runtime/Clipboard.h"
#include "delivery/BugTrackers.h"
#include "system/ProcessServices.h"
#include "base/FileNames.h"
#include "delivery/HttpConnection.h"
#include "report/Qzlogfile.h"
#include "report/Qzlogmanager.h"
#include "delivery/MapiMail.h"
#include "delivery/SmtpMail.h"
#include "system/SystemEnvironment.h"
#include "delivery/UrlRoutines.h"
#include "delivery/WebUpload.h"
#include "delivery/WebErrors.h"
#include "report/XmlCopy.h"
#include "delivery/Qzzip.h"
#include "streams/WholeFile.h"

#include <windows.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <optional>

namespace crashreport {

namespace {

bool WriteWholeFile(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out.flush());
}

void CreateXMLCopy(const TQzDeliveryRequest& request, const std::string& logCopy, const std::string& xmlCopy)
{
    TLogFile log;
    if (std::optional<std::string> bytes = logCopy.empty() ? std::nullopt : ReadWholeFile(logCopy))
        log.LoadFromStream(*bytes);
    else
        log.Append(request.textToSend, 1);
    log.Password = request.passPhrase;
    SaveXMLCopy(log, xmlCopy, SystemAnsiHighTable());
}

// The send window's feed of an upload's steps.
class TUploadFeed {
public:
    TUploadFeed(IQzSendWindow& dialog, const TQzTexts& texts) : dialog_(dialog), texts_(texts) {}
    void operator()(TConnectionType kind, std::uint64_t total, std::uint64_t done)
    {
        switch (kind) {
        case ctConnection:
            dialog_.Progress(0);
            dialog_.Status(texts_[mtSendDialog_Connecting]);
            break;
        case ctConnected:
            dialog_.Status(texts_[mtSendDialog_Connected]);
            break;
        case ctSending:
            dialog_.Status(texts_[mtSendDialog_Sending]);
            dialog_.Progress(total == 0 ? 100
                                        : static_cast<int>(std::lround(double(done) / double(total) * 100)));
            break;
        }
    }

private:
    IQzSendWindow& dialog_;
    const TQzTexts& texts_;
};

bool SendDialogWanted(const TQzDeliveryRequest& request)
{
    const auto& options = request.options;
    return options.CommonSendOptions.Has(sndShowSendDialog) && request.interactive &&
           (options.EMailSendMode != esmNoSend || options.WebSendMode != wsmNoSend);
}

// The send window's caption in the reporter's own look.
bool OwnLook(const TQzDeliveryRequest& request)
{
    return request.options.ExceptionDialogOptions.Has(edoUseQuenzelLogLookAndFeel);
}

// The window in place of a send window the request has no maker for.
class TNoSendWindow final : public IQzSendWindow {
public:
    void Status(const std::string&) override {}
    void Progress(int) override {}
    void Close() override {}
    bool Shown() const override { return false; }
};

// The send window of a delivery method (a window that shows nothing unless one is wanted).
std::unique_ptr<IQzSendWindow> SendWindow(const TQzDeliveryRequest& request)
{
    const bool foreground = !request.options.CommonSendOptions.Has(sndSendInSeparatedThread);
    if (request.sendWindow)
        if (auto window = request.sendWindow(SendDialogWanted(request), request.texts[mtSendDialog_Caption],
                                             OwnLook(request), foreground))
            return window;
    return std::make_unique<TNoSendWindow>();
}

// Records the upload's outcome as the last error; true on success.
bool WebErrorText(TQuenzelLogErrorCode kind, const std::string& protocol, long code,
                  const std::string& response)
{
    if (code == 0)
        return true;
    SetLastQuenzelLogError(kind, WebErrorMessage(protocol, code, response));
    return false;
}

std::vector<std::string> AttachmentNames(const TQzDeliveryRequest& request, const TQzFileNaming& nameOf,
                                         const std::vector<std::string>& files)
{
    std::vector<std::string> names;
    for (const std::string& file : files)
        names.push_back(AttachmentFileName(nameOf(file), request.options, request.files));
    return names;
}

TUploadProxy UploadProxy(const TQuenzelModuleOptions& options)
{
    return {options.ProxyURL + ":" + std::to_string(options.ProxyPort), options.ProxyUserID,
            options.ProxyPassword};
}

bool SendByHTTP(const TQzDeliveryRequest& request, const TQzDeliveryEvents& events,
                const TQzFileNaming& nameOf, const std::vector<std::string>& attachments,
                const TUrlParts& url, IQzSendWindow& dialog)
{
    std::vector<std::string> fields;
    if (events.customWebFields)
        events.customWebFields(fields);
    const auto& options = request.options;
    THttpUpload upload;
    upload.Ssl = options.WebSendMode == wsmHTTPS;
    upload.Host = url.Host;
    upload.Path = "/" + url.Path;
    upload.Port = options.WebPort != 0 ? options.WebPort : (upload.Ssl ? 443 : 80);
    upload.User = options.WebUserID;
    upload.Password = options.WebPassword;
    upload.Files = attachments;
    upload.FileNames = AttachmentNames(request, nameOf, attachments);
    upload.Fields = fields;
    const auto kind =
        upload.Ssl ? TQuenzelLogErrorCode::eeWebHTTPSError : TQuenzelLogErrorCode::eeWebHTTPError;
    const std::string protocol = upload.Ssl ? "HTTPS" : "HTTP";
    long code = 0;
    std::string response;
    if (!attachments.empty()) {
        TUploadFeed feed(dialog, request.texts);
        code = HTTPUploadFiles(upload, UploadProxy(options), std::ref(feed), response);
    }
    dialog.Close();
    bool sent = WebErrorText(kind, protocol, code, response);
    if (sent && !upload.Ssl && (!upload.User.empty() || !upload.Password.empty()))
        SetLastQuenzelLogError(kind,
                               "HTTP: the user name and password were not sent (Basic authentication is only "
                               "used over HTTPS).");
    return sent;
}

bool SendByFTP(const TQzDeliveryRequest& request, const TQzFileNaming& nameOf,
               const std::vector<std::string>& attachments, const TUrlParts& url, IQzSendWindow& dialog)
{
    const auto& options = request.options;
    TFtpUpload upload;
    upload.Host = url.Host;
    upload.Folder = url.Path;
    upload.Port = options.WebPort != 0 ? options.WebPort : 21;
    upload.User = options.WebUserID;
    upload.Password = options.WebPassword;
    upload.Files = attachments;
    upload.FileNames = AttachmentNames(request, nameOf, attachments);
    std::string response;
    TUploadFeed feed(dialog, request.texts);
    long code = FTPUploadFiles(upload, UploadProxy(options), std::ref(feed), response);
    dialog.Close();
    return WebErrorText(TQuenzelLogErrorCode::eeWebFTPError, "FTP", code, response);
}

// The send window's feed of a tracker posting's steps.
class TTrackerFeed {
public:
    TTrackerFeed(IQzSendWindow& dialog, const TQzTexts& texts) : dialog_(dialog), texts_(texts) {}
    void operator()(TSendState state, int value)
    {
        static constexpr TMessageType kTexts[] = {mtSendDialog_Connecting,    mtSendDialog_Connected,
                                                  mtSendDialog_Login,         mtSendDialog_SelectProject,
                                                  mtSendDialog_Searching,     mtSendDialog_Modifying,
                                                  mtSendDialog_Sending,       mtSendDialog_Sent,
                                                  mtSendDialog_Disconnecting, mtSendDialog_Disconnected};
        if (state < 0 || static_cast<std::size_t>(state) >= std::size(kTexts))
            return;
        dialog_.Status(texts_[kTexts[state]]);
        if (const int position = SendStateProgress(state, value); position >= 0)
            dialog_.Progress(position);
    }

private:
    IQzSendWindow& dialog_;
    const TQzTexts& texts_;
};

std::unique_ptr<THTTPSendReport> TrackerClient(TWebSendMode mode)
{
    switch (mode) {
    case wsmBugZilla:
        return std::make_unique<THTTPBugzillaSendReport>();
    case wsmFogBugz:
        return std::make_unique<THTTPFogBugzSendReport>();
    case wsmMantis:
        return std::make_unique<THTTPMantisSendReport>();
    default:
        return nullptr;
    }
}

// The report as an entry of the developers' bug tracker. The tracker's and the proxy's
// credentials go to the connection, never into a URL text. `quietOutcome` is set when the
// bug-closed message took the place of the delivery's own outcome message.
bool SendToTracker(const TQzDeliveryRequest& request, const TQzFileNaming& nameOf,
                   const std::vector<std::string>& attachments, IQzSendWindow& dialog, bool& quietOutcome)
{
    const auto& options = request.options;
    const TQzTrackerFacts& facts = request.tracker;
    TTrackerPosting posting;
    posting.AppVersion = facts.appVersion;
    posting.ExceptionClass = facts.exceptionClass;
    posting.ExceptionMessage = facts.exceptionMessage;
    posting.BugId = facts.bugId;
    posting.TrackerURL = options.WebURL;
    AddAuthenticationToURL(posting.TrackerURL, "", "", options.WebPort);
    posting.ProxyURL = options.ProxyURL;
    AddAuthenticationToURL(posting.ProxyURL, "", "", options.ProxyPort);
    posting.User = options.TrakerUserID;
    posting.Password = options.TrakerPassword;
    posting.Project = options.TrakerProject;
    posting.Category = options.TrakerCategory;
    posting.AssignTo = options.TrakerAssignTo;
    posting.AttachedFile = attachments.empty() ? std::string() : attachments.front();
    posting.AttachedFileName = posting.AttachedFile.empty() ? std::string() : nameOf(posting.AttachedFile);
    posting.ExtraFields = {"FogBugzTrialID=" + options.TrakerTrialID, "OSType=" + facts.osType,
                           "OSBuild=" + facts.osBuild, "ReproduceText=" + facts.reproduceText};

    const THttpCredentials credentials{options.WebUserID, options.WebPassword, options.ProxyUserID,
                                       options.ProxyPassword};
    TTrackerFeed feed(dialog, request.texts);
    const THTTPConnectionClass connectionClass = [&](const std::string& url, const std::string& proxy) {
        return std::make_unique<THttpConnection>(url, proxy, std::ref(feed), credentials);
    };
    std::unique_ptr<THTTPSendReport> client = TrackerClient(options.WebSendMode);
    THTTPResponse response;
    TSendResult result = srUnknownError;
    std::string failure;
    const bool dialogShown = dialog.Shown();
    try {
        result = SendWebTrakerReport(connectionClass, *client, posting, response);
    } catch (const std::exception& error) {
        failure = error.what();
    }
    dialog.Close();
    if (!failure.empty()) {
        SetLastQuenzelLogError(TQuenzelLogErrorCode::eeWebTrakerError, failure);
        return false;
    }
    if (result == srBugClosed && dialogShown) {
        MessageBoxA(nullptr, request.texts[mtSend_BugClosedMsg].c_str(),
                    request.texts[mtInformationMsgCaption].c_str(),
                    MB_OK | MB_ICONINFORMATION | MB_TASKMODAL | MB_TOPMOST);
        quietOutcome = true;
    }
    const std::string text = TrackerResultText(result, response, request.texts);
    if (text.empty())
        return true;
    SetLastQuenzelLogError(TQuenzelLogErrorCode::eeWebTrakerError, text);
    return false;
}

// One delivery method framed by its events: the action before it (a handler may cancel the
// method), the attempts while an error handler asks for a retry, and the action after it.
bool RunDeliveryMethod(const TQzDeliveryEvents& events, TQuenzelActionType before, TQuenzelActionType after,
                       const std::function<bool()>& attempt)
{
    bool result = true;
    if (events.action)
        events.action(before, result);
    if (!result)
        return false;
    bool retry;
    do {
        result = attempt();
        retry = false;
        if (!result && events.error)
            events.error(after, retry);
    } while (retry);
    bool execute = result;
    if (events.action)
        events.action(after, execute);
    return result;
}

void ShowOutcome(const TQzDeliveryRequest& request, bool result)
{
    if (!request.options.CommonSendOptions.Has(sndShowSuccessFailureMsg) || !request.interactive)
        return;
    const UINT type = MB_OK | MB_TASKMODAL | MB_TOPMOST | MB_SERVICE_NOTIFICATION |
                      (result ? MB_ICONINFORMATION : MB_ICONERROR);
    MessageBoxA(nullptr, request.texts[result ? mtSend_SuccessMsg : mtSend_FailureMsg].c_str(),
                request.texts[mtInformationMsgCaption].c_str(), type);
}

bool SendByWebNoting(const TQzDeliveryRequest& request, const TQzDeliveryEvents& events,
                     const TQzFileNaming& nameOf, const std::vector<std::string>& attachments,
                     bool& quietOutcome)
{
    const auto& options = request.options;
    return RunDeliveryMethod(events, atSendingWebMessage, atSentWebMessage, [&] {
        bool result = false;
        const std::unique_ptr<IQzSendWindow> window = SendWindow(request);
        IQzSendWindow& dialog = *window;
        TUrlParts url;
        if (!ElaborateURL(options.WebURL, url)) {
            SetLastQuenzelLogError(TQuenzelLogErrorCode::eeWebHTTPError,
                                   "Invalid web address: " + options.WebURL);
        } else if (options.WebSendMode == wsmHTTP || options.WebSendMode == wsmHTTPS) {
            result = SendByHTTP(request, events, nameOf, attachments, url, dialog);
        } else if (options.WebSendMode == wsmFTP) {
            result = SendByFTP(request, nameOf, attachments, url, dialog);
        } else if (TrackerClient(options.WebSendMode)) {
            result = SendToTracker(request, nameOf, attachments, dialog, quietOutcome);
        } else {
            SetLastQuenzelLogError(TQuenzelLogErrorCode::eeWebHTTPError, "Unknown web send mode.");
        }
        return result;
    });
}

} // namespace

TAnsiHighTable SystemAnsiHighTable()
{
    TAnsiHighTable table{};
    for (std::size_t i = 0; i < table.size(); ++i) {
        char byte = static_cast<char>(0x80 + i);
        wchar_t wide[2] = {};
        int count = MultiByteToWideChar(CP_ACP, 0, &byte, 1, wide, 2);
        table[i] = count == 1 ? static_cast<char32_t>(wide[0]) : static_cast<char32_t>(0x80 + i);
    }
    return table;
}

void ZipAttachments(const std::string& archive, const std::string& password,
                    const std::vector<std::string>& list, const TQzFileNaming& nameOf)
{
    if (list.empty())
        return;
    TZipWriter writer(archive, password);
    for (const std::string& file : list)
        writer.AddFile(file, nameOf(file));
}

void BuildAttachmentList(bool email, const TQzDeliveryRequest& request, const TQzDeliveryEvents& events,
                         const TQzReportFileSet& made, TOwnFiles& own, std::string& archive,
                         std::vector<std::string>& list)
{
    ListReportFiles(email, request.options, made, list);
    if (events.attachedFiles)
        events.attachedFiles(list);
    std::erase_if(list, [](const std::string& file) { return !FileExists(file); });
    if (!list.empty() && archive.empty())
        archive = own.Make(ZipFileName(request.files));
    if (!archive.empty())
        ZipAttachments(archive, request.options.ZipPassword, list,
                       [&own](const std::string& file) { return own.NameOf(file); });
    list.assign(1, archive);
}

namespace {

bool MailReport(const TQzDeliveryRequest& request, const TQzDeliveryEvents& events,
                const TQzFileNaming& nameOf, const std::vector<std::string>& attachments)
{
    const auto& options = request.options;
    const EnvLookup environment = request.environment ? request.environment : ProcessEnvironment();
    const std::string subject = ExpandEnvVars(options.EMailSubject, environment);
    const std::string body = ExpandEnvVars(options.EMailMessage, environment);
    const std::string suffix = options.AppendLogs ? "\r\n\r\n\r\n" + request.textToSend : std::string();
    auto attachmentName = [&request, &nameOf](const std::string& file) {
        return AttachmentFileName(nameOf(file), request.options, request.files);
    };
    return RunDeliveryMethod(events, atSendingEmail, atSentEmail, [&] {
        bool result = false;
        if (options.EMailSendMode == esmSMTPClient || options.EMailSendMode == esmSMTPServer) {
            const std::unique_ptr<IQzSendWindow> window = SendWindow(request);
            IQzSendWindow& dialog = *window;
            TSmtpMail mail;
            mail.serverMode = options.EMailSendMode == esmSMTPServer;
            mail.sender = options.SMTPFrom;
            mail.host = options.SMTPHost;
            mail.port = options.SMTPPort;
            mail.user = options.SMTPUserID;
            mail.password = options.SMTPPassword;
            mail.recipients = options.EMailAddresses;
            mail.subject = subject;
            mail.body = body + suffix;
            mail.extraFiles = attachments;
            mail.attachmentName = attachmentName;
            TSmtpFeed feed;
            feed.status = [&dialog](const std::string& text) { dialog.Status(text); };
            feed.progress = [&dialog](int percent) { dialog.Progress(percent); };
            result = SendSMTPMail(mail, request.texts, feed);
            dialog.Close();
        } else if (options.EMailSendMode == esmEmailClient) {
            TMapiMail mail;
            mail.recipients = options.EMailAddresses;
            mail.subject = subject;
            mail.body = body + suffix;
            mail.extraFiles = attachments;
            mail.attachmentName = attachmentName;
            mail.showDialog = options.CommonSendOptions.Has(sndShowSendDialog);
            result = SendMAPIMail(mail) || SendMailtoMail(options.EMailAddresses, subject,
                                                          body + "\r\n\r\n\r\n" + request.reportText);
        }
        return result;
    });
}

} // namespace

bool SendByEmail(const TQzDeliveryRequest& request, const TQzDeliveryEvents& events,
                 const std::vector<std::string>& attachments)
{
    return MailReport(request, events, &ExtractFileName, attachments);
}

bool SendByWeb(const TQzDeliveryRequest& request, const TQzDeliveryEvents& events,
               const std::vector<std::string>& attachments)
{
    bool quietOutcome = false;
    return SendByWebNoting(request, events, &ExtractFileName, attachments, quietOutcome);
}

bool DeliverReport(const TQzDeliveryRequest& request, const TQzDeliveryEvents& events)
{
    const auto& options = request.options;
    bool result = true;
    ClearLastQuenzelLogError();
    // Every file made here is new, under its usual name or, where a file of that name is there
    // already (a report without a folder of its own works in the temporary folder itself), under
    // a name of its own; each goes under its usual name and only these are removed at the end.
    TOwnFiles own;
    const TQzFileNaming nameOf = [&own](const std::string& file) { return own.NameOf(file); };
    TQzReportFileSet made;
    made.logCopy = own.Make(LogCopyFileName(request.files));
    made.xmlCopy = own.Make(XMLCopyFileName(options, request.files));
    if (request.files.lastPageCaptured)
        made.lastPage = own.Make(LastHTMLPageFileName(options, request.files));
    if (options.CommonSendOptions.Has(sndSendScreenshot) && !request.files.screenshotFile.empty()) {
        made.screenshot = request.files.screenshotFile;
        own.Adopt(made.screenshot, kScreenshotName);
    }

    std::string text = request.textToSend;
    if (text.size() < 6 || text.compare(text.size() - 6, 6, "\r\n\r\n\r\n") != 0)
        text += "\r\n\r\n\r\n";
    const bool logWritten = !made.logCopy.empty() && WriteWholeFile(made.logCopy, text);
    SaveLastHTMLPage(made.lastPage, request.lastPage);
    if (!made.xmlCopy.empty()) {
        try {
            CreateXMLCopy(request, logWritten ? made.logCopy : std::string(), made.xmlCopy);
        } catch (...) {
        }
    }

    std::string archive;
    std::vector<std::string> attachments;
    bool quietOutcome = false;
    if (options.EMailSendMode != esmNoSend) {
        BuildAttachmentList(true, request, events, made, own, archive, attachments);
        result = MailReport(request, events, nameOf, attachments);
    }
    if (options.WebSendMode != wsmNoSend) {
        if (options.EMailSendMode == esmNoSend || options.AppendLogs)
            BuildAttachmentList(false, request, events, made, own, archive, attachments);
        result = SendByWebNoting(request, events, nameOf, attachments, quietOutcome) && result;
    }
    if (!result && options.BehaviourOptions.Has(boCopyLogInCaseOfError))
        CopyTextToClipboard(request.reportText);
    if (!quietOutcome)
        ShowOutcome(request, result);
    if (!result && options.BehaviourOptions.Has(boSaveCompressedCopyInCaseOfError) && FileExists(archive) &&
        !request.logOutputFolder.empty()) {
        const std::string copy =
            request.logOutputFolder + AttachmentFileName("BugReport.zip", options, request.files);
        // The archive may be that copy already (the log kept in the temporary folder).
        if (SameFile(archive, copy) ||
            MoveFileExA(archive.c_str(), copy.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED)) {
            own.Keep(archive);
            KeepNewestZipFiles(request.logOutputFolder);
        }
    }
    return result;
}

bool StartDelivery(const TQzDeliveryRequest& request, const TQzDeliveryEvents& events)
{
    return DeliverReport(request, events);
}

} // namespace crashreport
