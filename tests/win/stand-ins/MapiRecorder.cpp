// A mail client's Simple MAPI library for the tests: writes what it is asked to send to the
// file named by SONVELO_MAPI_LOG. With SONVELO_MAPI_REFUSE set, the logon fails.
#include <windows.h>
#include <mapi.h>

#include <cstdio>
#include <string>

namespace {

std::string Variable(const char* name)
{
    char value[MAX_PATH * 2] = {};
    const DWORD size = GetEnvironmentVariableA(name, value, sizeof value);
    return size > 0 && size < sizeof value ? std::string(value) : std::string();
}

void Note(const std::string& line)
{
    const std::string path = Variable("SONVELO_MAPI_LOG");
    if (path.empty())
        return;
    if (FILE* log = std::fopen(path.c_str(), "ab")) {
        std::fprintf(log, "%s\n", line.c_str());
        std::fclose(log);
    }
}

std::string Text(const char* text)
{
    return text ? text : "<null>";
}

} // namespace

extern "C" {

__declspec(dllexport) ULONG WINAPI MAPILogon(ULONG_PTR, LPSTR, LPSTR, FLAGS flags, ULONG, LPLHANDLE session)
{
    Note("logon flags=" + std::to_string(flags));
    if (!Variable("SONVELO_MAPI_REFUSE").empty())
        return MAPI_E_LOGIN_FAILURE;
    *session = 0x5A;
    return SUCCESS_SUCCESS;
}

__declspec(dllexport) ULONG WINAPI MAPILogoff(LHANDLE session, ULONG_PTR, FLAGS, ULONG)
{
    Note("logoff session=" + std::to_string(session));
    return SUCCESS_SUCCESS;
}

__declspec(dllexport) ULONG WINAPI
    MAPISendMail(LHANDLE session, ULONG_PTR, lpMapiMessage message, FLAGS flags, ULONG)
{
    Note("send session=" + std::to_string(session) + " flags=" + std::to_string(flags));
    Note("subject=" + Text(message->lpszSubject));
    Note("note=" + Text(message->lpszNoteText));
    for (ULONG i = 0; i < message->nRecipCount; ++i)
        Note("to class=" + std::to_string(message->lpRecips[i].ulRecipClass) + " name=" +
             Text(message->lpRecips[i].lpszName) + " address=" + Text(message->lpRecips[i].lpszAddress));
    for (ULONG i = 0; i < message->nFileCount; ++i)
        Note("file path=" + Text(message->lpFiles[i].lpszPathName) +
             " name=" + Text(message->lpFiles[i].lpszFileName) +
             " position=" + std::to_string(static_cast<long>(message->lpFiles[i].nPosition)));
    return Variable("SONVELO_MAPI_ABORT").empty() ? SUCCESS_SUCCESS : MAPI_USER_ABORT;
}

} // extern "C"
