#pragma once

// TXKTApplication: the control set's one library-wide object. It carries the
// set's options, the shared timer pool and its identifiers, the visual-style
// switch and its broadcast, an optional text log, the single-instance mutex,
// the checkerboard brush bitmap, the system check-box metrics, a stopwatch
// and the exit of Windows (behind a seam that tests replace).

#include "graphics/Bitmap.h"
#include "persistence/Component.h"
#include "support/Exceptions.h"
#include "streams/Resources.h"
#include "support/WinHandles.h"
#include "app/TimerPool.h"
#include "common/Xktprocs.h"
#include "app/Xktinictrl.h"
#include "app/Xktxpstyles.h"

#include <windows.h>

#include <cstdint>
#include <exception>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

enum TXKTApplicationOption : std::uint8_t {
    aoAutoRealizePalette = 0,
    aoMouseCtrlActive = 1,
    aoLogAlwaysClear = 2,
    aoLogException = 3,
    aoLogHeader = 4,
    aoLogNr = 5,
    aoLogTime = 6,
    aoLogDate = 7,
};
// Set of TXKTApplicationOption: element n is bit n.
using TXKTApplicationOptions = std::uint8_t;
constexpr TXKTApplicationOptions XKTOption(TXKTApplicationOption option)
{
    return static_cast<TXKTApplicationOptions>(1u << option);
}

enum TXKTLogAction : std::uint8_t { laNone, laClearLog, laBackupLog };
enum TXKTExitCode : std::uint8_t { ecQuit, ecReboot, ecRestart };
enum TXKTEditMode : std::uint8_t { emInsert, emShift, emCtrl, emAlt, emCaps, emNum, emScroll };
using TXKTEditModes = std::uint8_t; // bit n: TXKTEditMode n

// The library's message of a style change, broadcast to the controls of every visible form.
inline constexpr UINT CM_XKTTHEMECHANGED = 0xB0D6;

// What QuitWindows asks of the system: the real one shuts Windows down.
class IXKTSystemExit {
public:
    virtual ~IXKTSystemExit() = default;
    // NT family: enables the shut-down privilege of the process's token.
    virtual bool EnableShutdownPrivilege() = 0;
    // Asks the system to log off (0), shut down (5) or reboot (6).
    virtual bool RequestExit(UINT mode) = 0;
    virtual void TerminateApplication() = 0;
};
std::unique_ptr<IXKTSystemExit> XKTSystemExit();

// Raised by form-level components of which a form may hold only one.
class XKTEOneInstError : public Exception {
    CLASSLIB_CLASS(XKTEOneInstError, Exception)
public:
    // Reason 0: invalid owner or second instance; 1: one per project; else no text.
    XKTEOneInstError(const std::string& name, int reason);
};

// True when Owner is no acceptable owner (not a form, nor a data module when
// allowed) or already owns more than one component of that class.
bool XKTCheckForSameClass(const TComponent* owner, const TClass* classType, bool allowDataModule);

class TXKTApplication : public TComponent {
    CLASSLIB_CLASS(TXKTApplication, TComponent)
public:
    struct Services {
        const TXKTXPStyles* styles = nullptr; // not owned; null: no visual styles
        bool windowsNT = true;
        std::unique_ptr<IXKTSystemExit> exit;  // null: the system's
        TXKTTimerPool::ClockFactory clock;     // null: the class library's timer service
        const TResources* resources = nullptr; // not owned; texts of the set (null: built in)
    };
    explicit TXKTApplication(Services services);
    ~TXKTApplication() override;

    std::string LogFormat = "#tdl";
    std::string Company;
    std::string Version;
    TXKTApplicationOptions Options = XKTOption(aoMouseCtrlActive) | XKTOption(aoLogAlwaysClear) |
                                     XKTOption(aoLogHeader) | XKTOption(aoLogNr);
    std::int32_t MaxLogSize = -1;
    TXKTLogAction LogAction = laNone;
    std::function<void(TXKTApplication& sender, const std::string& logName, bool& cancel)> OnMaxLogSize;
    std::function<void(TXKTApplication& sender, std::ofstream& target)> OnHeaderWrite;
    std::function<void(TObject* sender, std::exception_ptr error, bool& cancel)> OnException;
    std::function<void(TXKTApplication& sender)> OnEditModeChange;
    std::uint8_t ExplodeSetting = 3;

    TXKTIniCtrl& IniCtrl() { return *iniCtrl_; }
    TXKTTimerPool& TimerPool() { return *timerPool_; }
    // The identifiers the application hands out for the pool's timers.
    TXKTTimerIdents& TimerIdents() { return *timerIdents_; }

    // Another process of the same program file name holds the mutex.
    bool AlreadyRunning() const { return alreadyRunning_; }
    int CheckWidth() const { return checkWidth_; }
    int CheckHeight() const { return checkHeight_; }
    long double TimerFrequency() const { return timerFrequency_; }

    // The texts of the set given at creation (null: the built-in ones).
    const TResources* Resources() const { return resources_; }
    TXKTEditModes EditMode() const { return editMode_; }
    void SetEditMode(TXKTEditModes value);

    // Log file.
    TXKTPathPrefix LogPrefix() const { return logPrefix_; }
    void SetLogPrefix(TXKTPathPrefix value);
    const std::string& LogName() const { return logName_; }
    void SetLogName(const std::string& value);
    std::int32_t LogCount() const { return logCount_; }
    // One entry, or "#Header", "#Line", "#CR". Errors lose the entry silently.
    void LogWrite(const std::string& text);
    // Logs the exception in flight (call only in a catch block).
    void LogException(const TObject* sender);
    // For the class library's exception display: OnException may cancel;
    // logs with aoLogException, then shows it. Only in a catch block.
    void HandleException(TObject* sender);

    // Check boxes and brushes.
    int GetCheckCustomWidth() const;
    int GetCheckCustomHeight() const;
    void SetCheckBitmap(const TBitmap& bitmap);
    TBitmap* CheckBitmap() const { return checkBitmap_.get(); }
    // The 8 x 8 checkerboard of `color` and white (pixels with exactly one odd coordinate).
    TBitmap& GetBrushBitmap(TColor color);
    TBitmap& GetBitmap();

    // Stopwatch: milliseconds between STWStart and STWStop (0 when not running).
    void STWStart();
    std::uint32_t STWStop();

    std::string GetDefaultRegPath() const;
    bool QuitWindows(TXKTExitCode exitCode);

    // Visual styles.
    // The visual-styles table the application was given (null: none).
    const TXKTXPStyles* StyleTable() const { return styles_; }
    bool XPThemesSupported() const;
    bool UseXPThemes() const { return useXPThemes_ && XPThemesSupported(); }
    void SetXPThemeSupport(bool value);
    bool XPXKTOnly() const { return xpXKTOnly_; }
    void SetXPXKTOnly(bool value);
    void InitXPSupport();
    void DoThemeChange();

    // Timers of the shared pool, under identifiers 0xFD01..0xFDFA; 0 when all are taken.
    std::uint16_t AddTimer(std::uint16_t interval, std::function<void(TXKTTimerPool&)> onTimer);
    std::uint16_t AddTimerExt(std::uint16_t interval, std::int32_t callCount, bool enabled,
                              std::function<void(TXKTTimerPool&)> onTimer);
    void RemoveTimer(std::uint16_t ident);
    TXKTTimerItem* GetTimer(std::uint16_t ident) const;

private:
    void WriteHeader(std::ofstream& log);

    const TXKTXPStyles* styles_;
    bool windowsNT_;
    std::unique_ptr<IXKTSystemExit> exit_;
    const TResources* resources_;
    bool useXPThemes_ = true;
    bool xpXKTOnly_ = false;
    std::unique_ptr<TXKTIniCtrl> iniCtrl_;
    std::unique_ptr<TBitmap> bitmap_;
    std::unique_ptr<TBitmap> brushBitmap_;
    TColor brushColor_ = static_cast<TColor>(0x1FFFFFFF);
    std::unique_ptr<TXKTTimerPool> timerPool_;
    std::unique_ptr<TXKTTimerIdents> timerIdents_;
    TXKTPathPrefix logPrefix_ = TXKTPathPrefix::ppProgram;
    std::string logName_;
    bool writtenThisRun_ = false;
    std::int32_t logCount_ = 0;
    DWORD stwStart_ = 0, stwStop_ = 0;
    bool stwRunning_ = false;
    long double timerFrequency_ = 0;
    std::unique_ptr<TBitmap> checkBitmap_;
    KernelHandle mutex_;
    bool alreadyRunning_ = false;
    int checkWidth_ = 0, checkHeight_ = 0;
    TXKTEditModes editMode_ = 1u << emInsert;
};

// The set's application object while the set runs (see TXKTControlSet), or null.
TXKTApplication* XKTApplicationOrNull();
// The same; raises EInvalidOperation outside the set's run.
TXKTApplication& XKTApplication();
// Made and cleared by the set's start-up only.
void XKTSetApplication(TXKTApplication* application);
