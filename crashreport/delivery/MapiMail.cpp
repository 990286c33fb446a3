#include "delivery/MapiMail.h"

#include "system/ProcessServices.h"
#include "system/ProcessWindows.h"
#include "base/Qzcore.h"
#include "base/FileNames.h"
#include "system/SystemEnvironment.h"
#include "delivery/MailText.h"
#include "system/RegistryValues.h"
#include "base/TextRoutines.h"
#include "support/WinHandles.h"

#include <windows.h>
#include <mapi.h>

#include <memory>

namespace crashreport {

namespace {

constexpr std::size_t kMaxMapiFiles = 32;
constexpr std::size_t kMaxRecipientLength = 251;
constexpr DWORD kInputIdleMs = 10000;
constexpr DWORD kSettleMs = 2000;

std::string ExpandedPath(const std::string& path)
{
    char expanded[MAX_PATH * 4] = {};
    const DWORD size = ExpandEnvironmentStringsA(path.c_str(), expanded, sizeof expanded);
    return size > 0 && size <= sizeof expanded ? std::string(expanded) : path;
}

// The default mail client's "DLLPath", from the user's settings, then the machine's.
std::string MailClientLibraryPath()
{
    for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
        const std::string client = ReadKey(root, "SOFTWARE\\Clients\\Mail", "");
        if (client.empty())
            continue;
        const std::string path = ReadKey(root, "SOFTWARE\\Clients\\Mail\\" + client, "DLLPath");
        if (!path.empty())
            return ExpandedPath(path);
    }
    return {};
}

LibraryHandle LoadMapiLibrary()
{
    const std::string path = MailClientLibraryPath();
    LibraryHandle library(path.empty() ? nullptr : LoadLibraryA(path.c_str()));
    if (!library)
        library.Reset(LoadLibraryA("mapi32.dll"));
    return library;
}

// The main window, when it belongs to the calling thread.
HWND ParentWindow()
{
    HWND main = MainWindowOf(GetCurrentProcessId());
    return main && GetWindowThreadProcessId(main, nullptr) == GetCurrentThreadId() ? main : nullptr;
}

bool MapiFailure(const char* text)
{
    SetLastQuenzelLogError(TQuenzelLogErrorCode::eeEmailMAPIError, text);
    return false;
}

struct TMapiSession {
    LPMAPILOGOFF logoff = nullptr;
    LHANDLE session = 0;
    HWND parent = nullptr;
    ~TMapiSession()
    {
        if (logoff && session)
            logoff(session, reinterpret_cast<ULONG_PTR>(parent), 0, 0);
    }
};

} // namespace

bool SendMAPIMail(const TMapiMail& mail)
{
    const std::vector<std::string> recipients = SplitRecipients(mail.recipients);
    LibraryHandle library = LoadMapiLibrary();
    if (!library)
        return MapiFailure("Cannot open the MAPI dll.");
    auto logon =
        reinterpret_cast<LPMAPILOGON>(reinterpret_cast<void*>(GetProcAddress(library.Get(), "MAPILogon")));
    auto logoff =
        reinterpret_cast<LPMAPILOGOFF>(reinterpret_cast<void*>(GetProcAddress(library.Get(), "MAPILogoff")));
    auto sendMail = reinterpret_cast<LPMAPISENDMAIL>(
        reinterpret_cast<void*>(GetProcAddress(library.Get(), "MAPISendMail")));
    if (!logon || !logoff || !sendMail)
        return MapiFailure("Cannot found the MAPI functions.");

    TMapiSession session;
    session.parent = ParentWindow();
    if (logon(reinterpret_cast<ULONG_PTR>(session.parent), nullptr, nullptr, MAPI_LOGON_UI, 0,
              &session.session) != SUCCESS_SUCCESS) {
        session.session = 0;
        return MapiFailure("Cannot LogOn into the MAPI service.");
    }
    session.logoff = logoff;

    std::vector<std::string> paths, names;
    for (const auto* list : {&mail.files, &mail.extraFiles}) {
        for (const std::string& file : *list) {
            if (paths.size() == kMaxMapiFiles)
                break;
            const std::string path = FullPath(ExpandedPath(file));
            if (file.empty() || !FileExists(path))
                continue;
            paths.push_back(path);
            names.push_back(mail.attachmentName ? mail.attachmentName(file) : ExtractFileName(path));
        }
    }
    std::vector<MapiFileDesc> files(paths.size());
    for (std::size_t i = 0; i < paths.size(); ++i) {
        files[i].nPosition = static_cast<ULONG>(-1);
        files[i].lpszPathName = paths[i].data();
        files[i].lpszFileName = names[i].data();
    }

    std::vector<std::string> recipientNames, addresses;
    for (const std::string& recipient : recipients) {
        const std::string kept = recipient.substr(0, kMaxRecipientLength);
        recipientNames.push_back(kept);
        addresses.push_back("SMTP:" + kept);
    }
    std::vector<MapiRecipDesc> recipientDescs(recipients.size());
    for (std::size_t i = 0; i < recipients.size(); ++i) {
        recipientDescs[i].ulRecipClass = MAPI_TO;
        recipientDescs[i].lpszName = recipientNames[i].data();
        recipientDescs[i].lpszAddress = addresses[i].data();
    }

    std::string subject = FoldControlCharacters(mail.subject);
    std::string body = mail.body;
    MapiMessage message{};
    message.lpszSubject = subject.data();
    message.lpszNoteText = body.data();
    message.nRecipCount = static_cast<ULONG>(recipientDescs.size());
    message.lpRecips = recipientDescs.empty() ? nullptr : recipientDescs.data();
    message.nFileCount = static_cast<ULONG>(files.size());
    message.lpFiles = files.empty() ? nullptr : files.data();
    const FLAGS flags = MAPI_LOGON_UI | (mail.showDialog ? MAPI_DIALOG : 0);
    const ULONG result =
        sendMail(session.session, reinterpret_cast<ULONG_PTR>(session.parent), &message, flags, 0);
    if (result != SUCCESS_SUCCESS && result != MAPI_USER_ABORT)
        return MapiFailure("Cannot send the MAPI message.");
    return true;
}

bool SendMailtoMail(const std::string& recipients, const std::string& subject, const std::string& body)
{
    const std::string command = ExpandedPath(ReadKey(HKEY_CLASSES_ROOT, "mailto\\shell\\open\\command", ""));
    const std::size_t fixed = command.size() >= 2 ? command.size() - 2 : 0;
    const std::size_t limit = kCommandLineLimit > fixed + 1 ? kCommandLineLimit - fixed - 1 : 0;
    const std::string url = MailtoUrl(recipients, subject, body, limit);
    std::string line = QuickStringReplace(command, "%1", url);

    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWMAXIMIZED;
    PROCESS_INFORMATION started{};
    if (line.empty() || !CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE,
                                        NORMAL_PRIORITY_CLASS | CREATE_DEFAULT_ERROR_MODE, nullptr, nullptr,
                                        &startup, &started)) {
        const DWORD code = line.empty() ? ERROR_FILE_NOT_FOUND : GetLastError();
        SetLastQuenzelLogError(TQuenzelLogErrorCode::eeEmailShellError, SystemErrorText(code));
        return false;
    }
    const ProcessInformation process(started);
    // Never wait for the mail program to end: it may stay open as long as the user likes.
    if (WaitForInputIdle(process.Process(), kInputIdleMs) == 0 &&
        WaitForSingleObject(process.Process(), kSettleMs) == WAIT_TIMEOUT) {
        if (HWND window = MainWindowOf(process.Id()))
            SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    }
    return true;
}

} // namespace crashreport

BOOL QzQuenzelLogSendEmail(const char* recipients, const char* subject, const char* body, const char* files)
{
    using namespace crashreport;
    try {
        const EnvLookup environment = ProcessEnvironment();
        TMapiMail mail;
        mail.recipients = recipients ? recipients : "";
        mail.subject = ExpandEnvVars(subject ? subject : "", environment);
        mail.body = ExpandEnvVars(body ? body : "", environment);
        ExtractStringsEx(",;", files ? files : "", mail.extraFiles);
        return SendMAPIMail(mail) ? TRUE : FALSE;
    } catch (const std::exception& error) {
        SetLastQuenzelLogError(TQuenzelLogErrorCode::eeEmailMAPIError, error.what());
        return FALSE;
    }
}
