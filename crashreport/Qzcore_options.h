// A module's crash-reporter options: defaults, the options stream, the INI texts file and the
// log file's name.
#pragma once

#include "Qzbytes.h"
#include "Qzcore.h"
#include "Qztypes.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace crashreport {

// Byte every stored string of the options stream (and every name of old debug data) is XOR-ed
// with. It hides nothing: no password belongs in that stream.
inline constexpr std::uint8_t ScrambleByte = 0xA7;

struct TQuenzelExceptionFilter {
    bool Active = true;
    std::string ExceptionClass;
    std::string ExceptionMessage;
    TFilterExceptionType ExceptionType = fetAll;
    TFilterDialogType DialogType = fdtNone;
    TFilterHandlerType HandlerType = fhtNone;
    TFilterActionType ActionType = fatNone;
    friend bool operator==(const TQuenzelExceptionFilter&, const TQuenzelExceptionFilter&) = default;
};

class TQuenzelModuleOptions {
public:
    explicit TQuenzelModuleOptions(std::string moduleName = {});
    virtual ~TQuenzelModuleOptions() = default;

    void SetToDefaultOptions();
    // Every field but Active, ModuleName and ModuleHandle.
    void Assign(const TQuenzelModuleOptions& source);

    // The options stream of the current version.
    std::vector<std::uint8_t> SaveToStream() const;
    // Reads a stream written by data version `version` (600-602 already read as 6000-6002).
    // A stream that ends early, or holds a length it cannot back, raises EReadError and leaves
    // the options unchanged.
    void LoadFromStream(const std::uint8_t* data, std::size_t size, int version);
    // The same from the reader's position; the reader ends after the stream.
    void LoadFromStream(QzByteReader& in, int version);

    // Texts of the INI texts file, section "Exception Log"; both set TextsCollection to the
    // file's name without extension.
    void SaveCustomizedTextsToFile(IQzIniStore& ini, const std::string& fileName);
    void LoadCustomizedTextsFromFile(IQzIniStore& ini, const std::string& fileName);

    const std::string& GetCustomizedTexts(TMessageType type) const { return CustomizedTexts[type]; }
    std::string GetCustomizedExpandedTexts(TMessageType type, const EnvLookup& env) const;
    void SetCustomizedTexts(TMessageType type, std::string text) { CustomizedTexts[type] = std::move(text); }
    // 0 stores 1.
    void SetErrorsNumberToSave(std::int32_t value) { ErrorsNumberToSave = value == 0 ? 1 : value; }

    // What the log file's name is built from besides the options.
    struct OutputContext {
        bool ntSixOrLater = true;
        std::string userProfileFolder; // the per-user folder's base
        std::string computerName;
    };
    std::string OutputFile(const std::string& fileName, const OutputContext& context) const;
    std::string OutputLogFile(const std::string& moduleFileName, const OutputContext& context) const;

    std::string SMTPFrom, SMTPHost, SMTPUserID, SMTPPassword;
    std::uint16_t SMTPPort = 25;
    std::string ProxyURL, ProxyUserID, ProxyPassword;
    std::uint16_t ProxyPort = 8080;
    std::string TrakerUserID, TrakerPassword, TrakerAssignTo, TrakerProject, TrakerCategory, TrakerTrialID;
    std::string ZipPassword;
    // Carried and copied only: nothing runs a command from them, and they are never streamed.
    std::string PreBuildEvent, PostSuccessfulBuildEvent, PostFailureBuildEvent;
    TCompiledFileOptions CompiledFileOptions;
    TTerminateBtnOperation TerminateBtnOperation = tbRestart;
    bool FreezeActivate = false;
    std::int32_t FreezeTimeout = 60;
    std::string ModuleName;
    std::uintptr_t ModuleHandle = 0;
    TShowOptions ShowOptions;
    TExceptionDialogType ExceptionDialogType = edtMSClassic;
    std::vector<TQuenzelExceptionFilter> ExceptionsFilters;
    std::array<std::string, kMessageTypeCount> CustomizedTexts;
    std::string TextsCollection;
    bool ActivateLog = false; // stored and copied only
    bool ActivateHandle = true;
    bool AppendLogs = false;
    bool SaveLogFile = true;
    TLogOptions LogOptions;
    TCommonSendOptions CommonSendOptions;
    TForegroundType ForegroundTab = ftGeneral;
    std::int32_t ErrorsNumberToSave = 32;
    std::int32_t ErrorsNumberToShowTerminateBtn = 3;
    std::string OutputPath;
    std::string EMailAddresses, EMailSubject, EMailMessage;
    TEmailSendMode EMailSendMode = esmNoSend;
    TWebSendMode WebSendMode = wsmNoSend;
    std::string AttachedFiles;
    TExceptionDialogOptions ExceptionDialogOptions;
    std::int32_t AutoCloseDialogSecs = 0;
    std::string SupportURL;
    std::string HTMLLayout;
    TTerminateBtnOperation AutoCrashOperation = tbRestart;
    std::int32_t AutoCrashNumber = 10;
    std::int32_t AutoCrashMinutes = 1;
    TCallStackOptions CallStackOptions;
    TBehaviourOptions BehaviourOptions;
    TLeaksOptions LeaksOptions; // stored and copied only
    std::string WebURL, WebUserID, WebPassword;
    std::int32_t WebPort = 0;
    bool Active = true; // never streamed, not copied by Assign
};

// Names of the password fields that hold a text. The options stream only scrambles them, so
// data built into a module must hold none.
std::vector<std::string> StoredPasswordFields(const TQuenzelModuleOptions& options);

// The page template of web applications; the report replaces "<%HTML_TAG%>".
const std::string& DefaultHTMLLayout();

} // namespace crashreport
