// Stand-in for the outside copier "FileCopy.exe" that the updater starts:
//   FileCopy.exe -id <pid> -p "<program path> -u" -f "<target>" [-f "<target>" ...]
// Records its command line in "FileCopy.log" next to itself, waits for the
// process <pid> to end, then puts each target in place in its own folder
// (the program folder): "<target>.temp" when there is one, else the target.
// The log then says "done" when everything went well, and the program is
// started again with "-u" ("restarted" or "not restarted" after "done").
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

class Log {
public:
    explicit Log(const std::wstring& path) : file_(_wfopen(path.c_str(), L"wb")) {}
    ~Log()
    {
        if (file_)
            fclose(file_);
    }
    void Line(const std::wstring& text)
    {
        if (!file_)
            return;
        // UTF-8, one line each.
        const int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr,
                                             0, nullptr, nullptr);
        std::string line(static_cast<std::size_t>(size), '\0');
        WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), line.data(), size,
                            nullptr, nullptr);
        line += '\n';
        fwrite(line.data(), 1, line.size(), file_);
        fflush(file_);
    }

private:
    FILE* file_;
};

std::wstring OwnFolder()
{
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path, length);
    return folder.substr(0, folder.find_last_of(L"\\/") + 1);
}

// The command line without the program's own name.
std::wstring Arguments()
{
    std::wstring line = GetCommandLineW();
    std::size_t at = 0;
    if (!line.empty() && line[0] == L'"')
        at = line.find(L'"', 1) == std::wstring::npos ? line.size() : line.find(L'"', 1) + 1;
    else
        at = line.find(L' ') == std::wstring::npos ? line.size() : line.find(L' ');
    while (at < line.size() && line[at] == L' ')
        ++at;
    return line.substr(at);
}

struct Request {
    DWORD processId = 0;
    std::wstring program;
    std::vector<std::wstring> targets;
};

// Reads `expected` then a quoted text at `at`.
bool TakeQuoted(const std::wstring& text, std::size_t& at, const std::wstring& expected, std::wstring& value)
{
    if (text.compare(at, expected.size(), expected) != 0)
        return false;
    at += expected.size();
    const std::size_t end = text.find(L'"', at);
    if (end == std::wstring::npos)
        return false;
    value = text.substr(at, end - at);
    at = end + 1;
    return true;
}

bool Parse(const std::wstring& text, Request& request)
{
    if (text.compare(0, 4, L"-id ") != 0)
        return false;
    std::size_t at = 4;
    const std::size_t digits = text.find_first_not_of(L"0123456789", at);
    if (digits == at || digits == std::wstring::npos)
        return false;
    request.processId = static_cast<DWORD>(std::stoul(text.substr(at, digits - at)));
    at = digits;
    std::wstring program;
    if (!TakeQuoted(text, at, L" -p \"", program) || program.size() < 3 ||
        program.compare(program.size() - 3, 3, L" -u") != 0)
        return false;
    request.program = program.substr(0, program.size() - 3);
    while (at < text.size()) {
        std::wstring target;
        if (!TakeQuoted(text, at, L" -f \"", target))
            return false;
        request.targets.push_back(target);
    }
    return true;
}

} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    const std::wstring folder = OwnFolder();
    Log log(folder + L"FileCopy.log");
    const std::wstring arguments = Arguments();
    log.Line(L"args: " + arguments);
    Request request;
    if (!Parse(arguments, request)) {
        log.Line(L"error: unexpected command line");
        return 2;
    }
    log.Line(L"program: " + request.program);

    if (HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, request.processId)) {
        const DWORD waited = WaitForSingleObject(process, 60000);
        CloseHandle(process);
        if (waited != WAIT_OBJECT_0) {
            log.Line(L"error: the program did not end");
            return 3;
        }
    }
    log.Line(L"program ended");

    for (const std::wstring& target : request.targets) {
        const std::wstring temp = target + L".temp";
        const bool fromTemp = GetFileAttributesW(temp.c_str()) != INVALID_FILE_ATTRIBUTES;
        const std::wstring source = fromTemp ? temp : target;
        const std::wstring destination = folder + target.substr(target.find_last_of(L"\\/") + 1);
        if (!CopyFileW(source.c_str(), destination.c_str(), FALSE)) {
            log.Line(L"error: cannot copy " + source);
            return 4;
        }
        if (fromTemp)
            DeleteFileW(temp.c_str());
        log.Line(L"installed: " + destination);
    }
    log.Line(L"done");

    std::wstring commandLine = L"\"" + request.program + L"\" -u";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    if (CreateProcessW(request.program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                       nullptr, &startup, &started)) {
        CloseHandle(started.hThread);
        CloseHandle(started.hProcess);
        log.Line(L"restarted: " + request.program);
    } else {
        log.Line(L"not restarted: " + request.program);
    }
    return 0;
}
