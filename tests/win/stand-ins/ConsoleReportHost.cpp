// A console program that hosts the control library's test build and reports one exception from
// its main thread, as a console (or, with REQUEST_METHOD set, CGI) host of the control would.
// Arguments: the profile folder that takes the log, and the dialog type of the module's options;
// optionally a recipient, the port of an SMTP server on 127.0.0.1 and the common send options:
// then the report is mailed there, and the host first writes a page to its standard output in
// two blocks (kFirstBlock, kSecondBlock).
// Exit code 2: the test build could not be used; 0: the program went on after the report.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr char kFirstBlock[] = "Content-Type: text/html\r\n\r\n<html><body>\r\n<p>First block</p>\r\n";
constexpr char kSecondBlock[] = "<p>Second block</p>\r\n</body></html>\r\n";

bool WriteBlock(const char* block)
{
    DWORD written = 0;
    return WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), block, static_cast<DWORD>(std::strlen(block)), &written,
                     nullptr) != FALSE;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
        return 2;
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path);
    folder.erase(folder.find_last_of(L"\\/") + 1);
    HMODULE library = LoadLibraryW((folder + L"faults\\SonveloXControl1.dll").c_str());
    if (!library)
        return 2;
    auto find = [library](const char* name) {
        return reinterpret_cast<void*>(GetProcAddress(library, name));
    };
    auto setProfile = reinterpret_cast<void (*)(const char*)>(find("SonveloSetReportProfile"));
    auto setOptions = reinterpret_cast<void (*)(int, int)>(find("SonveloSetReportOptions"));
    auto report = reinterpret_cast<void(WINAPI*)(const wchar_t*, const wchar_t*, const wchar_t*)>(
        find("CallQuenzelLog"));
    if (!setProfile || !setOptions || !report)
        return 2;
    setProfile(argv[1]);
    setOptions(std::atoi(argv[2]), 0);
    if (argc >= 6) {
        using SetEmail =
            unsigned (*)(int, const char*, const char*, const char*, int, const char*, const char*, unsigned);
        auto setEmail = reinterpret_cast<SetEmail>(find("SonveloSetEmailDelivery"));
        const int smtpClient = 2;
        if (!setEmail)
            return 2;
        setEmail(smtpClient, argv[3], "reporter@monitor.test", "127.0.0.1", std::atoi(argv[4]), "", "",
                 static_cast<unsigned>(std::strtoul(argv[5], nullptr, 10)));
        if (!WriteBlock(kFirstBlock) || !WriteBlock(kSecondBlock))
            return 2;
    }
    report(L"EOleSysError", L"Console host <failure> & more", L"Form1.Button1Click\r\n");
    std::fputs("carried on\n", stdout);
    return 0;
}
