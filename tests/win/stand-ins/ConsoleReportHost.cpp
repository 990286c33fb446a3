// A console program that hosts the control library's test build and reports one exception from
// its main thread, as a console (or, with REQUEST_METHOD set, CGI) host of the control would.
// Arguments: the profile folder that takes the log, and the dialog type of the module's options.
// Exit code 2: the test build could not be used; 0: the program went on after the report.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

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
    report(L"EOleSysError", L"Console host <failure> & more", L"Form1.Button1Click\r\n");
    std::fputs("carried on\n", stdout);
    return 0;
}
