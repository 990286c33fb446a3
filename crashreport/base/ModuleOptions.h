// A module's crash-reporter options: defaults, the options stream, the INI texts file and the
// log file's name.
#pragma once

#include "base/LittleEndian.h"
#include "base/Qzcore.h"
#include "base/Qztypes.h"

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
    // The options stream in a file (Windows build, OptionsFile.cpp): SaveToFile creates or
    // replaces the file; LoadFromFile reads it opened read-only, denying writers meanwhile.
    // EFCreateError or EFOpenError when the file cannot be made or opened, EReadError for a
    // file too large to be an options stream.
    void SaveToFile(const std::string& fileName) const;
    void LoadFromFile(const std::string& fileName, int version);

    // Texts of the INI texts file, section "Exception Log"; both set TextsCollection to the
    // file's name without extension.
    void SaveCustomizedTextsToFile(IQzIniStore& ini, const std::string& fileName);
    void LoadCustomizedTextsFromFile(IQzIniStore& ini, const std::string& fileName);

    const std::string& GetCustomizedTexts(TMessageType type) const { return CustomizedTexts[type]; }
    std::string GetCustomizedExpandedTexts(TMessageType type, const EnvLookup& env) const;
    void SetCustomizedTexts(TMessageType type, std::string text)
    {
        Store(CustomizedTexts[type], std::move(text));
    }
    // 0 stores 1.
    void SetErrorsNumberToSave(std::int32_t value) { Store(ErrorsNumberToSave, value == 0 ? 1 : value); }
    virtual void SetActive(bool value) { Store(Active, value); }

    // Publishing to the module's shared options block: every setter, SetToDefaultOptions, Assign
    // and LoadFromStream end in SaveToSharedData, which stores only while no write hold is on
    // and only for the options of the module that holds the reporter. Bulk changes hold writes
    // so that one publication follows the whole change.
    void DisableSharedDataWrite() { ++writeHold_.count; }
    void EnableSharedDataWrite() { --writeHold_.count; }
    void SaveToSharedData();
    virtual void StoreSharedData() {}
    virtual void LoadSharedData() {}
    virtual bool HoldsReporter() const { return false; }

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

    // One setter per field: stores the value and publishes it (SetExceptionsFilters replaces the
    // whole list).
    virtual void SetFreezeActivate(decltype(FreezeActivate) value)
    {
        Store(FreezeActivate, std::move(value));
    }
    void SetModuleName(decltype(ModuleName) value) { Store(ModuleName, std::move(value)); }
    void SetModuleHandle(decltype(ModuleHandle) value) { Store(ModuleHandle, std::move(value)); }
    void SetActivateHandle(decltype(ActivateHandle) value) { Store(ActivateHandle, std::move(value)); }
    void SetActivateLog(decltype(ActivateLog) value) { Store(ActivateLog, std::move(value)); }
    void SetAppendLogs(decltype(AppendLogs) value) { Store(AppendLogs, std::move(value)); }
    void SetEMailAddresses(decltype(EMailAddresses) value) { Store(EMailAddresses, std::move(value)); }
    void SetEMailMessage(decltype(EMailMessage) value) { Store(EMailMessage, std::move(value)); }
    void SetEMailSendMode(decltype(EMailSendMode) value) { Store(EMailSendMode, std::move(value)); }
    void SetEMailSubject(decltype(EMailSubject) value) { Store(EMailSubject, std::move(value)); }
    void SetErrorsNumberToShowTerminateBtn(decltype(ErrorsNumberToShowTerminateBtn) value)
    {
        Store(ErrorsNumberToShowTerminateBtn, std::move(value));
    }
    void SetExceptionsFilters(decltype(ExceptionsFilters) value)
    {
        Store(ExceptionsFilters, std::move(value));
    }
    // Changes of the filter list, each published like a setter; an index outside the list
    // changes nothing (Insert accepts the end).
    void AddFilter(TQuenzelExceptionFilter filter);
    void InsertFilter(std::size_t index, TQuenzelExceptionFilter filter);
    void DeleteFilter(std::size_t index);
    void ClearFilters();
    void SetForegroundTab(decltype(ForegroundTab) value) { Store(ForegroundTab, std::move(value)); }
    void SetFreezeTimeout(decltype(FreezeTimeout) value) { Store(FreezeTimeout, std::move(value)); }
    void SetLogOptions(decltype(LogOptions) value) { Store(LogOptions, std::move(value)); }
    void SetOutputPath(decltype(OutputPath) value) { Store(OutputPath, std::move(value)); }
    void SetPostFailureBuildEvent(decltype(PostFailureBuildEvent) value)
    {
        Store(PostFailureBuildEvent, std::move(value));
    }
    void SetPostSuccessfulBuildEvent(decltype(PostSuccessfulBuildEvent) value)
    {
        Store(PostSuccessfulBuildEvent, std::move(value));
    }
    void SetPreBuildEvent(decltype(PreBuildEvent) value) { Store(PreBuildEvent, std::move(value)); }
    void SetProxyPassword(decltype(ProxyPassword) value) { Store(ProxyPassword, std::move(value)); }
    void SetProxyPort(decltype(ProxyPort) value) { Store(ProxyPort, std::move(value)); }
    void SetProxyURL(decltype(ProxyURL) value) { Store(ProxyURL, std::move(value)); }
    void SetProxyUserID(decltype(ProxyUserID) value) { Store(ProxyUserID, std::move(value)); }
    void SetSaveLogFile(decltype(SaveLogFile) value) { Store(SaveLogFile, std::move(value)); }
    void SetShowOptions(decltype(ShowOptions) value) { Store(ShowOptions, std::move(value)); }
    void SetSMTPFrom(decltype(SMTPFrom) value) { Store(SMTPFrom, std::move(value)); }
    void SetSMTPHost(decltype(SMTPHost) value) { Store(SMTPHost, std::move(value)); }
    void SetSMTPPassword(decltype(SMTPPassword) value) { Store(SMTPPassword, std::move(value)); }
    void SetSMTPPort(decltype(SMTPPort) value) { Store(SMTPPort, std::move(value)); }
    void SetSMTPUserID(decltype(SMTPUserID) value) { Store(SMTPUserID, std::move(value)); }
    void SetTerminateBtnOperation(decltype(TerminateBtnOperation) value)
    {
        Store(TerminateBtnOperation, std::move(value));
    }
    void SetTextsCollection(decltype(TextsCollection) value) { Store(TextsCollection, std::move(value)); }
    void SetWebSendMode(decltype(WebSendMode) value) { Store(WebSendMode, std::move(value)); }
    void SetWebURL(decltype(WebURL) value) { Store(WebURL, std::move(value)); }
    void SetWebPassword(decltype(WebPassword) value) { Store(WebPassword, std::move(value)); }
    void SetWebPort(decltype(WebPort) value) { Store(WebPort, std::move(value)); }
    void SetWebUserID(decltype(WebUserID) value) { Store(WebUserID, std::move(value)); }
    void SetZipPassword(decltype(ZipPassword) value) { Store(ZipPassword, std::move(value)); }
    void SetCommonSendOptions(decltype(CommonSendOptions) value)
    {
        Store(CommonSendOptions, std::move(value));
    }
    void SetCompiledFileOptions(decltype(CompiledFileOptions) value)
    {
        Store(CompiledFileOptions, std::move(value));
    }
    void SetAttachedFiles(decltype(AttachedFiles) value) { Store(AttachedFiles, std::move(value)); }
    void SetExceptionDialogOptions(decltype(ExceptionDialogOptions) value)
    {
        Store(ExceptionDialogOptions, std::move(value));
    }
    void SetExceptionDialogType(decltype(ExceptionDialogType) value)
    {
        Store(ExceptionDialogType, std::move(value));
    }
    void SetAutoCloseDialogSecs(decltype(AutoCloseDialogSecs) value)
    {
        Store(AutoCloseDialogSecs, std::move(value));
    }
    void SetAutoCrashMinutes(decltype(AutoCrashMinutes) value) { Store(AutoCrashMinutes, std::move(value)); }
    void SetAutoCrashNumber(decltype(AutoCrashNumber) value) { Store(AutoCrashNumber, std::move(value)); }
    void SetAutoCrashOperation(decltype(AutoCrashOperation) value)
    {
        Store(AutoCrashOperation, std::move(value));
    }
    void SetHTMLLayout(decltype(HTMLLayout) value) { Store(HTMLLayout, std::move(value)); }
    void SetSupportURL(decltype(SupportURL) value) { Store(SupportURL, std::move(value)); }
    void SetBehaviourOptions(decltype(BehaviourOptions) value) { Store(BehaviourOptions, std::move(value)); }
    void SetCallStackOptions(decltype(CallStackOptions) value) { Store(CallStackOptions, std::move(value)); }
    void SetTrakerAssignTo(decltype(TrakerAssignTo) value) { Store(TrakerAssignTo, std::move(value)); }
    void SetTrakerCategory(decltype(TrakerCategory) value) { Store(TrakerCategory, std::move(value)); }
    void SetTrakerPassword(decltype(TrakerPassword) value) { Store(TrakerPassword, std::move(value)); }
    void SetTrakerProject(decltype(TrakerProject) value) { Store(TrakerProject, std::move(value)); }
    void SetTrakerTrialID(decltype(TrakerTrialID) value) { Store(TrakerTrialID, std::move(value)); }
    void SetTrakerUserID(decltype(TrakerUserID) value) { Store(TrakerUserID, std::move(value)); }

private:
    template <class Field, class Value>
    void Store(Field& field, Value&& value)
    {
        field = std::forward<Value>(value);
        SaveToSharedData();
    }
    // The write-hold counter belongs to the object: copies do not take it over.
    struct TWriteHold {
        int count = 0;
        TWriteHold() = default;
        TWriteHold(const TWriteHold&) {}
        TWriteHold& operator=(const TWriteHold&) { return *this; }
    };
    TWriteHold writeHold_;
};

// Names of the password fields that hold a text. The options stream only scrambles them, so
// data built into a module must hold none.
std::vector<std::string> StoredPasswordFields(const TQuenzelModuleOptions& options);

// The page template of web applications; the report replaces "<%HTML_TAG%>".
const std::string& DefaultHTMLLayout();

} // namespace crashreport
