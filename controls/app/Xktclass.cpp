#include "app/Xktclass.h"

#include "text/AnsiText.h"
#include "windowing/Application.h"
#include "text/DateTime.h"
#include "windowing/Form.h"
#include "windowing/Screen.h"
#include "runtime/ThreadTimer.h"
#include "support/WinHandles.h"
#include "common/Xktconst.h"
#include "common/Xktprocs_system.h"

#include <filesystem>
#include <system_error>

namespace {

TXKTApplication* running = nullptr;

// The pool's tick on the class library's timer service.
class ServiceClock : public IXKTPoolClock {
public:
    explicit ServiceClock(TXKTTimerPool& pool) : timer_([&pool] { pool.Tick(); }) {}
    bool Start(unsigned intervalMs) override
    {
        timer_.SetInterval(intervalMs);
        timer_.Start();
        return timer_.Running();
    }
    void Stop() override { timer_.Stop(); }
    void ReportTickException() noexcept override { ReportBoundaryException(TBoundary::Timer); }

private:
    TThreadTimer timer_;
};

class SystemExit : public IXKTSystemExit {
public:
    bool EnableShutdownPrivilege() override
    {
        HANDLE token = nullptr;
        if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token))
            return false;
        KernelHandle owned(token);
        TOKEN_PRIVILEGES privileges{};
        privileges.PrivilegeCount = 1;
        privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
        if (!LookupPrivilegeValueW(nullptr, L"SeShutdownPrivilege", &privileges.Privileges[0].Luid))
            return false;
        if (!AdjustTokenPrivileges(token, FALSE, &privileges, 0, nullptr, nullptr))
            return false;
        return GetLastError() == ERROR_SUCCESS;
    }
    bool RequestExit(UINT mode) override { return ExitWindowsEx(mode, 0) != 0; }
    void TerminateApplication() override { Application().Terminate(); }
};

std::string ProgramPath()
{
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    return ToAnsi(std::wstring_view(path, length));
}

bool Blank(const std::string& text)
{
    return text.find_first_not_of(' ') == std::string::npos;
}

std::string WithBackslash(std::string folder)
{
    if (!folder.empty() && folder.back() != '\\')
        folder += '\\';
    return folder;
}

std::string NowText(bool date)
{
    SYSTEMTIME now;
    GetLocalTime(&now);
    const TDateTime value = EncodeDate(now.wYear, now.wMonth, now.wDay) +
                            EncodeTime(now.wHour, now.wMinute, now.wSecond, now.wMilliseconds);
    return date ? DateToStr(value) : TimeToStr(value);
}

// Whether this code runs in a DLL inside another program's process.
bool InsideAnotherProcess()
{
    HMODULE own = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&InsideAnotherProcess), &own);
    return own != nullptr && own != GetModuleHandleW(nullptr);
}

void SendThemeChangedDepthFirst(const TWinControl& parent)
{
    for (TControl* child : parent.Controls()) {
        auto* windowed = dynamic_cast<TWinControl*>(child);
        if (windowed == nullptr)
            continue;
        if (windowed->HandleAllocated())
            SendMessageW(windowed->Handle(), WM_THEMECHANGED, 0, 0);
        SendThemeChangedDepthFirst(*windowed);
    }
}

} // namespace

std::unique_ptr<IXKTSystemExit> XKTSystemExit()
{
    return std::make_unique<SystemExit>();
}

XKTEOneInstError::XKTEOneInstError(const std::string& name, int reason)
    : Exception(reason == 0   ? name + ":\r" + XKTConstText(IDS_INVALIDOWNER)
                : reason == 1 ? name + ":\r" + "Already one " + name + " control in this project!"
                              : std::string())
{
}

bool XKTCheckForSameClass(const TComponent* owner, const TClass* classType, bool allowDataModule)
{
    if (owner == nullptr || (dynamic_cast<const TForm*>(owner) == nullptr &&
                             !(allowDataModule && owner->InheritsFrom("TDataModule"))))
        return true;
    if (classType == nullptr)
        return false;
    int count = 0;
    for (const auto& component : owner->Components()) {
        if (component->InheritsFrom(*classType) && ++count > 1)
            return true;
    }
    return false;
}

TXKTApplication::TXKTApplication(Services services)
    : TComponent(nullptr), styles_(services.styles), windowsNT_(services.windowsNT),
      exit_(services.exit ? std::move(services.exit) : XKTSystemExit()), resources_(services.resources),
      iniCtrl_(std::make_unique<TXKTIniCtrl>(nullptr))
{
    if (!Designing() && !InsideAnotherProcess()) {
        std::string name = std::filesystem::path(ProgramPath()).filename().string();
        std::wstring wide = ToWide(name);
        CharUpperBuffW(wide.data(), static_cast<DWORD>(wide.size()));
        mutex_.Reset(CreateMutexW(nullptr, FALSE, wide.c_str()));
        alreadyRunning_ = mutex_ && GetLastError() == ERROR_ALREADY_EXISTS;
    }
    TXKTTimerPool::ClockFactory clock = services.clock;
    if (!clock)
        clock = [](TXKTTimerPool& pool) { return std::make_unique<ServiceClock>(pool); };
    timerPool_ = std::make_unique<TXKTTimerPool>(nullptr, 50, std::move(clock));
    if (resources_ != nullptr) {
        timerPool_->SetTexts({XKTLoadStr(*resources_, IDS_LISTINDEXERROR),
                              XKTLoadStr(*resources_, IDS_INTERVALNOTFIT),
                              XKTLoadStr(*resources_, IDS_NOTIMERS)});
    }
    timerIdents_ = std::make_unique<TXKTTimerIdents>(*timerPool_);
    SetLogName({});
    LARGE_INTEGER frequency;
    if (QueryPerformanceFrequency(&frequency))
        timerFrequency_ = static_cast<long double>(frequency.QuadPart);

    if (const BitmapHandle checks(LoadBitmapW(nullptr, MAKEINTRESOURCEW(32759))); checks) {
        BITMAP info{};
        GetObjectW(checks.Get(), sizeof info, &info);
        checkWidth_ = info.bmWidth / 4;
        checkHeight_ = info.bmHeight / 3;
    }
}

TXKTApplication::~TXKTApplication()
{
    // The pool first: its items' handlers may reach into the rest.
    timerIdents_.reset();
    timerPool_.reset();
}

void TXKTApplication::SetEditMode(TXKTEditModes value)
{
    if (value == editMode_)
        return;
    editMode_ = value;
    if (OnEditModeChange)
        OnEditModeChange(*this);
}

void TXKTApplication::SetLogPrefix(TXKTPathPrefix value)
{
    if (value == logPrefix_)
        return;
    logPrefix_ = value;
    SetLogName(logName_);
}

void TXKTApplication::SetLogName(const std::string& value)
{
    std::filesystem::path name(value);
    if (Blank(value)) {
        name = std::filesystem::path(ProgramPath()).replace_extension(".LOG");
    } else {
        const std::string extension = name.extension().string();
        if (extension.size() <= 1 || Blank(extension.substr(1)))
            name = std::filesystem::path(value + ".LOG");
    }
    logName_ = logPrefix_ == TXKTPathPrefix::ppFixed
                   ? name.string()
                   : XKTCreatePathPrefix(logPrefix_, true) + name.filename().string();
}

void TXKTApplication::WriteHeader(std::ofstream& log)
{
    const std::string stars(80, '*');
    log << "\r\n"
        << "LogFile started: " << NowText(true) << " " << NowText(false) << "\r\n"
        << "Application    : " << Application().Title() << "\r\n"
        << "Path/ExeName   : " << ProgramPath() << "\r\n";
    if (!Blank(Version))
        log << "Version        : " << Version << "\r\n";
    if (OnHeaderWrite)
        OnHeaderWrite(*this, log);
    log << stars << "\r\n\r\nEntries:\r\n";
}

void TXKTApplication::LogWrite(const std::string& text)
{
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path path(logName_);
    bool fresh = false;
    if (MaxLogSize > 100 && fs::exists(path, error)) {
        const auto size = fs::file_size(path, error);
        if (!error && size > static_cast<std::uintmax_t>(MaxLogSize)) {
            bool cancel = false;
            if (OnMaxLogSize)
                OnMaxLogSize(*this, logName_, cancel);
            if (cancel)
                return;
            if (LogAction == laClearLog) {
                fresh = true;
            } else if (LogAction == laBackupLog) {
                fs::path backup;
                for (int n = 0;; ++n) {
                    backup = fs::path(path).replace_extension(".l" + std::to_string(n));
                    if (!fs::exists(backup, error))
                        break;
                }
                fs::rename(path, backup, error);
                fresh = true;
                Application().ProcessMessages();
            }
        }
    }
    const bool clear =
        !fs::exists(path, error) || ((Options & XKTOption(aoLogAlwaysClear)) && !writtenThisRun_) || fresh;
    std::ofstream log(path, std::ios::binary | (clear ? std::ios::trunc : std::ios::app));
    if (!log)
        return;
    if (fresh || (!writtenThisRun_ && (Options & XKTOption(aoLogHeader))))
        WriteHeader(log);
    if (text == "#CR") {
        log << "\r\n";
    } else if (text == "#Header") {
        WriteHeader(log);
    } else if (text == "#Line") {
        log << std::string(80, '*') << "\r\n";
    } else {
        ++logCount_;
        std::string line;
        for (const char c : LogFormat) {
            if (c == '#' && (Options & XKTOption(aoLogNr))) {
                char number[16];
                std::snprintf(number, sizeof number, "%.5d: ", static_cast<int>(logCount_));
                line += number;
            } else if (c == 't' && (Options & XKTOption(aoLogTime))) {
                line += " [" + NowText(false) + "]";
            } else if (c == 'd' && (Options & XKTOption(aoLogDate))) {
                line += " [" + NowText(true) + "]";
            } else if (c == 'l') {
                line += text;
            }
        }
        log << line << "\r\n";
    }
    log.close();
    writtenThisRun_ = true;
}

void TXKTApplication::LogException(const TObject* sender)
{
    if (!std::current_exception())
        return;
    // C++ exceptions carry no address.
    std::string text = std::string(CurrentExceptionText()) + ", Address: 00000000";
    if (auto* component = dynamic_cast<const TComponent*>(sender);
        component != nullptr && !component->Name().empty())
        text = std::string(component->ClassName()) + " (Name: " + component->Name() + "): " + text;
    else if (sender != nullptr)
        text = std::string(sender->ClassName()) + ": " + text;
    LogWrite(text);
}

void TXKTApplication::HandleException(TObject* sender)
{
    bool cancel = false;
    if (OnException)
        OnException(sender, std::current_exception(), cancel);
    if (cancel)
        return;
    if (Options & XKTOption(aoLogException))
        LogException(sender);
    Application().HandleException();
}

int TXKTApplication::GetCheckCustomWidth() const
{
    return checkBitmap_ ? checkBitmap_->Width() / 6 : 0;
}

int TXKTApplication::GetCheckCustomHeight() const
{
    return checkBitmap_ ? checkBitmap_->Height() : 0;
}

void TXKTApplication::SetCheckBitmap(const TBitmap& bitmap)
{
    if (!checkBitmap_)
        checkBitmap_ = std::make_unique<TBitmap>();
    checkBitmap_->Assign(bitmap);
}

TBitmap& TXKTApplication::GetBrushBitmap(TColor color)
{
    if (brushBitmap_ && color == brushColor_)
        return *brushBitmap_;
    if (!brushBitmap_) {
        brushBitmap_ = std::make_unique<TBitmap>(8, 8);
        TCanvas& canvas = brushBitmap_->Canvas();
        canvas.Brush().SetColor(clWhite);
        canvas.FillRect(RECT{0, 0, 8, 8});
    }
    TCanvas& canvas = brushBitmap_->Canvas();
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            if ((x % 2) != (y % 2))
                canvas.SetPixel(x, y, color);
        }
    }
    brushColor_ = color;
    return *brushBitmap_;
}

TBitmap& TXKTApplication::GetBitmap()
{
    if (!bitmap_) {
        bitmap_ = std::make_unique<TBitmap>();
        bitmap_->Assign(GetBrushBitmap(0));
    }
    return *bitmap_;
}

void TXKTApplication::STWStart()
{
    if (stwRunning_)
        STWStop();
    stwStart_ = GetTickCount();
    stwStop_ = 0;
    stwRunning_ = true;
}

std::uint32_t TXKTApplication::STWStop()
{
    if (!stwRunning_)
        return 0;
    stwStop_ = GetTickCount();
    stwRunning_ = false;
    return stwStop_ - stwStart_;
}

std::string TXKTApplication::GetDefaultRegPath() const
{
    std::string path = "Software\\";
    if (!Blank(Company))
        path += WithBackslash(Company);
    path += WithBackslash(Blank(Application().Title()) ? ProgramPath() : Application().Title());
    if (!Blank(Version))
        path += WithBackslash(Version);
    return path;
}

bool TXKTApplication::QuitWindows(TXKTExitCode exitCode)
{
    UINT mode = EWX_LOGOFF;
    if (exitCode != ecRestart) {
        if (windowsNT_ && !exit_->EnableShutdownPrivilege())
            return false;
        mode = exitCode == ecQuit ? EWX_SHUTDOWN | EWX_FORCE : EWX_REBOOT | EWX_FORCE;
    }
    if (!exit_->RequestExit(mode))
        return false;
    exit_->TerminateApplication();
    return true;
}

bool TXKTApplication::XPThemesSupported() const
{
    return styles_ != nullptr && styles_->available && styles_->IsThemeActive != nullptr &&
           styles_->IsThemeActive();
}

void TXKTApplication::InitXPSupport()
{
    useXPThemes_ = XPThemesSupported();
}

void TXKTApplication::SetXPThemeSupport(bool value)
{
    if (value == useXPThemes_ || (value && !XPThemesSupported()))
        return;
    useXPThemes_ = value;
    if (Designing() || styles_ == nullptr || !styles_->available)
        return;
    if (TForm* mainForm = Application().MainForm(); mainForm != nullptr && mainForm->HandleAllocated())
        SendMessageW(mainForm->Handle(), WM_THEMECHANGED, 0, 0);
    if (styles_->SetThemeAppProperties != nullptr) {
        if (value)
            styles_->SetThemeAppProperties(STAP_ALLOW_NONCLIENT | STAP_ALLOW_CONTROLS);
        else if (!xpXKTOnly_)
            styles_->SetThemeAppProperties(0);
    }
    DoThemeChange();
}

void TXKTApplication::SetXPXKTOnly(bool value)
{
    if (value == xpXKTOnly_)
        return;
    xpXKTOnly_ = value;
    if (value && !useXPThemes_ && styles_ != nullptr && styles_->available) {
        if (styles_->SetThemeAppProperties != nullptr)
            styles_->SetThemeAppProperties(STAP_ALLOW_NONCLIENT | STAP_ALLOW_CONTROLS);
        DoThemeChange();
    }
}

void TXKTApplication::DoThemeChange()
{
    for (TForm* form : Screen().Forms()) {
        if (!form->Visible())
            continue;
        for (TControl* control : form->Controls())
            control->Perform(CM_XKTTHEMECHANGED, 0, 0);
        SendThemeChangedDepthFirst(*form);
        if (!xpXKTOnly_ && form->HandleAllocated())
            SendMessageW(form->Handle(), WM_THEMECHANGED, 0, 0);
    }
}

std::uint16_t TXKTApplication::AddTimer(std::uint16_t interval, std::function<void(TXKTTimerPool&)> onTimer)
{
    return timerIdents_->AddTimer(interval, std::move(onTimer));
}

std::uint16_t TXKTApplication::AddTimerExt(std::uint16_t interval, std::int32_t callCount, bool enabled,
                                           std::function<void(TXKTTimerPool&)> onTimer)
{
    return timerIdents_->AddTimerExt(interval, callCount, enabled, std::move(onTimer));
}

void TXKTApplication::RemoveTimer(std::uint16_t ident)
{
    timerIdents_->RemoveTimer(ident);
}

TXKTTimerItem* TXKTApplication::GetTimer(std::uint16_t ident) const
{
    return timerIdents_->GetTimer(ident);
}

TXKTApplication* XKTApplicationOrNull()
{
    return running;
}

TXKTApplication& XKTApplication()
{
    if (running == nullptr)
        throw EInvalidOperation("The control set's application object does not exist");
    return *running;
}

void XKTSetApplication(TXKTApplication* application)
{
    running = application;
}
