#include "delivery/WebApplication.h"

#include "support/AsciiCase.h"
#include "system/ProcessServices.h"
#include "report/FieldValues.h"
#include "delivery/WebErrorPage.h"
#include "streams/WholeFile.h"
#include "support/WinHandles.h"
#include "support/FlagScope.h"

#include <atomic>
#include <mutex>
#include <random>

namespace crashreport {

namespace {

struct TWebPageState {
    std::mutex lock;
    std::string marker;       // of the last page built
    std::string winCgiOutput; // found by IsWinCGI
    EXTENSION_CONTROL_BLOCK* serverECB = nullptr;
    TWriteClient serverWriteClient = nullptr;
    std::atomic<bool> sendingErrorPage{false};
};

TWebPageState& WebPageState()
{
    static TWebPageState state;
    return state;
}

class TSystemWebFiles : public IQzWebFiles {
public:
    bool Exists(const std::string& path) override
    {
        const DWORD attributes = GetFileAttributesA(path.c_str());
        return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
    }
    bool Read(const std::string& path, std::size_t limit, std::string& content) override
    {
        std::optional<std::string> read = ReadWholeFile(path, limit);
        if (read)
            content = std::move(*read);
        return read.has_value();
    }
};

std::string NewPageMarker()
{
    std::random_device random;
    std::string marker = PageMarker(static_cast<std::uint32_t>(random()));
    TWebPageState& state = WebPageState();
    std::lock_guard lock(state.lock);
    state.marker = marker;
    return marker;
}

bool WriteAll(HANDLE handle, const std::string& text)
{
    DWORD written = 0;
    return text.empty() ||
           (WriteFile(handle, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
            written == text.size());
}

} // namespace

bool IsConsoleProgram()
{
    const auto* base = reinterpret_cast<const BYTE*>(GetModuleHandleW(nullptr));
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    return nt->OptionalHeader.Subsystem == IMAGE_SUBSYSTEM_WINDOWS_CUI;
}

bool IsCGI()
{
    return IsConsoleProgram() && GetEnvironmentVariableA("REQUEST_METHOD", nullptr, 0) != 0;
}

bool IsWinCGI()
{
    TSystemWebFiles files;
    std::vector<std::string> arguments = CommandLineParameters(GetCommandLineA());
    std::string output;
    const bool winCgi = IsWinCGI(IsConsoleProgram(), arguments, files, output);
    TWebPageState& state = WebPageState();
    std::lock_guard lock(state.lock);
    state.winCgiOutput = winCgi ? output : std::string();
    return winCgi;
}

bool IsISAPI(HMODULE module)
{
    return module != nullptr && module != GetModuleHandleW(nullptr) &&
           GetProcAddress(module, "HttpExtensionProc") != nullptr;
}

bool IsIntraWeb()
{
    return false;
}

bool IsWebApplication(HMODULE module)
{
    return IsISAPI(module) || IsCGI() || IsWinCGI() || IsIntraWeb();
}

bool CanShowWindows(HMODULE module)
{
    return !IsWebApplication(module) && !IsConsoleProgram();
}

std::string BuildHTMLPage(const std::string& layout, const std::string& content, const std::string& title)
{
    return BuildHTMLPage(layout, content, title, NewPageMarker());
}

std::string GenerateHTML(const std::string& layout, const std::string& text, bool okButton,
                         const std::string& title)
{
    return GenerateHTML(layout, text, okButton, title, NewPageMarker());
}

std::string LastPageMarker()
{
    TWebPageState& state = WebPageState();
    std::lock_guard lock(state.lock);
    return state.marker;
}

void NoteISAPIRequest(EXTENSION_CONTROL_BLOCK* block, TWriteClient serverWriteClient)
{
    TWebPageState& state = WebPageState();
    std::lock_guard lock(state.lock);
    state.serverECB = block;
    state.serverWriteClient = serverWriteClient;
}

void ForgetISAPIRequest(EXTENSION_CONTROL_BLOCK* block)
{
    TWebPageState& state = WebPageState();
    std::lock_guard lock(state.lock);
    if (state.serverECB == block)
        state.serverECB = nullptr;
}

TWriteClient ServerWriteClient()
{
    TWebPageState& state = WebPageState();
    std::lock_guard lock(state.lock);
    return state.serverWriteClient;
}

bool SendingISAPIErrorPage()
{
    return WebPageState().sendingErrorPage;
}

bool SendWebErrorPage(HMODULE module, const std::string& page)
{
    if (IsISAPI(module)) {
        TWebPageState& state = WebPageState();
        EXTENSION_CONTROL_BLOCK* block = nullptr;
        {
            std::lock_guard lock(state.lock);
            block = state.serverECB;
        }
        if (!block) {
            SetLastQuenzelLogError(TQuenzelLogErrorCode::eeShowError, "ISAPI: ServerECB = nil");
            return false;
        }
        // The replaced client-write routine reads it while the error page is sent.
        const TFlagScope sending(state.sendingErrorPage);
        block->dwHttpStatusCode = 200;
        std::string status = "200 Error";
        std::string header = WebErrorPageHeader(false, page.size());
        DWORD statusSize = static_cast<DWORD>(status.size());
        std::string body = page;
        DWORD bodySize = static_cast<DWORD>(body.size());
        if (!block->ServerSupportFunction(block->ConnID, HSE_REQ_SEND_RESPONSE_HEADER, status.data(),
                                          &statusSize, reinterpret_cast<LPDWORD>(header.data())) ||
            !block->WriteClient(block->ConnID, body.data(), &bodySize, 0)) {
            SetLastQuenzelLogError(TQuenzelLogErrorCode::eeShowError, "ISAPI: Cannot write to the client.");
            return false;
        }
        return true;
    }
    if (IsCGI()) {
        // Header and page in one block: the capture of the program's own pages knows the block
        // by the page's marker and leaves it out.
        HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
        if (output == nullptr || output == INVALID_HANDLE_VALUE ||
            !WriteAll(output, WebErrorPageHeader(true, page.size()) + page)) {
            SetLastQuenzelLogError(TQuenzelLogErrorCode::eeShowError, "CGI: Cannot write in the ouput file.");
            return false;
        }
        return true;
    }
    if (IsWinCGI()) {
        std::string path;
        {
            TWebPageState& state = WebPageState();
            std::lock_guard lock(state.lock);
            path = state.winCgiOutput;
        }
        const FileHandle file(CreateFileA(path.c_str(), GENERIC_WRITE,
                                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                          OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        const bool written =
            file && WriteAll(file.Get(), WebErrorPageHeader(true, page.size())) && WriteAll(file.Get(), page);
        const DWORD error = GetLastError();
        if (!written) {
            SetLastQuenzelLogError(TQuenzelLogErrorCode::eeShowError, "[WinCGI] Cannot write \"" + path +
                                                                          "\" (error " +
                                                                          std::to_string(error) + ").");
            return false;
        }
        return true;
    }
    return true;
}

bool ShowIntraWebErrorPage()
{
    SetLastQuenzelLogError(TQuenzelLogErrorCode::eeShowError,
                           "IntraWeb: IntraWebApplication e/o IntraWebServerController are set to nil.");
    return false;
}

void DeliverErrorPage(HMODULE module, const std::string& text, const std::string& layout,
                      const TQzTexts& texts, bool& execute)
{
    const std::string caption = texts[mtDialog_ErrorMsgCaption] + "\r\n\r\n";
    if (IsIntraWeb()) {
        execute = ShowIntraWebErrorPage();
        return;
    }
    if (!IsWebApplication(module))
        return;
    std::string page = GenerateHTML(layout, caption + text, true, texts[mtDialog_Caption]);
    if (AsciiLowerCase(page).find(AsciiLowerCase(kOkButtonMarkup)) == std::string::npos)
        page += kOkButtonMarkup;
    execute = SendWebErrorPage(module, page);
}

} // namespace crashreport
