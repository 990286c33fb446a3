#include "report/Qzlogmanager.h"

#include "base/FileNames.h"
#include "system/Folders.h"
#include "report/Qzlogitem.h"
#include "report/MachineNames.h"

#include <algorithm>
#include <stdexcept>

namespace crashreport {

namespace {

constexpr DWORD kShareReadWrite = FILE_SHARE_READ | FILE_SHARE_WRITE;

std::string WithoutTrailingBackslash(std::string folder)
{
    while (folder.size() > 1 && folder.back() == '\\')
        folder.pop_back();
    return folder;
}

std::string SystemErrorText(const std::string& what, const std::string& fileName)
{
    return what + " \"" + fileName + "\" (system error " + std::to_string(GetLastError()) + ")";
}

// Closes the shared log object when a step ends, also by an exception.
class SharedLogScope {
public:
    explicit SharedLogScope(TQzLogManager& logs) : logs_(logs) {}
    ~SharedLogScope() { logs_.CloseSharedLogFile(); }
    SharedLogScope(const SharedLogScope&) = delete;
    SharedLogScope& operator=(const SharedLogScope&) = delete;

private:
    TQzLogManager& logs_;
};

} // namespace

std::string ProgramName()
{
    char path[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
    std::string name = ExtractFileName(std::string(path, length < sizeof path ? length : 0));
    return name.substr(0, name.size() - ExtractFileExt(name).size());
}

TQzWorkingFile SystemWorkingFile()
{
    return [](std::string& name, bool programFolder, bool readOnly) {
        return GetWorkingFile(name, programFolder, readOnly);
    };
}

std::string LogFileName(const TQuenzelModuleOptions& options, const EnvLookup& env,
                        const std::string& profileFolder)
{
    OSVERSIONINFOA version{};
    version.dwOSVersionInfoSize = sizeof version;
    TQuenzelModuleOptions::OutputContext context;
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#endif
    context.ntSixOrLater = !GetVersionExA(&version) ||
                           (version.dwPlatformId == VER_PLATFORM_WIN32_NT && version.dwMajorVersion > 5);
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif
    context.userProfileFolder = WithoutTrailingBackslash(profileFolder);
    context.computerName = ComputerName();
    return ExpandEnvVars(options.OutputLogFile("", context), env);
}

TLogFileOnDisk::TLogFileOnDisk(std::string fileName, bool readOnly, const TQzWorkingFile& workingFile)
    : fileName_(std::move(fileName)), readOnly_(readOnly)
{
    if (workingFile)
        workingFile(fileName_, true, readOnly_);
    if (GetFileAttributesA(fileName_.c_str()) == INVALID_FILE_ATTRIBUTES)
        return;
    stream_.Reset(CreateFileA(fileName_.c_str(), readOnly_ ? GENERIC_READ : GENERIC_READ | GENERIC_WRITE,
                              kShareReadWrite, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    // A log that exists but cannot be read is not written over.
    if (!stream_)
        throw std::runtime_error(SystemErrorText("Cannot open file", fileName_));
    std::string bytes;
    char buffer[65536];
    DWORD read = 0;
    while (ReadFile(stream_.Get(), buffer, sizeof buffer, &read, nullptr) && read > 0)
        bytes.append(buffer, read);
    Log.LoadFromStream(bytes);
}

void TLogFileOnDisk::Save()
{
    if (readOnly_)
        throw std::runtime_error("The log file \"" + fileName_ + "\" is open for reading only");
    if (!stream_) {
        stream_.Reset(CreateFileA(fileName_.c_str(), GENERIC_READ | GENERIC_WRITE, kShareReadWrite, nullptr,
                                  OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!stream_)
            throw std::runtime_error(SystemErrorText("Cannot create file", fileName_));
    }
    const std::string text = Log.SaveToStream();
    if (SetFilePointer(stream_.Get(), 0, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER)
        throw std::runtime_error(SystemErrorText("Cannot write file", fileName_));
    std::size_t done = 0;
    while (done < text.size()) {
        DWORD written = 0;
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(text.size() - done, 1u << 20));
        if (!WriteFile(stream_.Get(), text.data() + done, chunk, &written, nullptr) || written == 0)
            throw std::runtime_error(SystemErrorText("Cannot write file", fileName_));
        done += written;
    }
    if (!SetEndOfFile(stream_.Get()))
        throw std::runtime_error(SystemErrorText("Cannot write file", fileName_));
}

TLogFileOnDisk& TQzLogManager::OpenSharedLogFile(const std::string& fileName)
{
    if (shared_ && requested_ != fileName)
        shared_.reset();
    if (!shared_) {
        shared_ = std::make_unique<TLogFileOnDisk>(fileName, false, workingFile);
        requested_ = fileName;
    }
    return *shared_;
}

bool CountDuplicateReport(TQzLogManager& logs, const std::string& logFileName,
                          const TQuenzelModuleOptions& options, const std::string& bugId, bool count)
{
    if (!options.LogOptions.Has(loNoDuplicateErrors))
        return false;
    SharedLogScope scope(logs);
    TLogFileOnDisk& file = logs.OpenSharedLogFile(logFileName);
    const int index = file.Log.FindItem({"2.7"}, {bugId});
    if (index != -1 && count) {
        const int stored = StrToIntDef(file.Log.GetItemValue("2.8", index), 1);
        file.Log.SetItemValue("2.8", std::to_string(stored + 1), "Count", index);
        file.Save();
    }
    return index != -1;
}

bool DeleteLogAtVersionChange(TQzLogManager& logs, const std::string& logFileName,
                              const TQuenzelModuleOptions& options, const std::string& programVersion)
{
    if (!options.LogOptions.Has(loDeleteLogAtVersionChange))
        return false;
    std::string stored;
    {
        SharedLogScope scope(logs);
        const TLogFile& log = logs.OpenSharedLogFile(logFileName).Log;
        stored = log.GetItemValue("1.3", static_cast<int>(log.GetCount()) - 1);
    }
    return !stored.empty() && stored != programVersion && DeleteFileA(logFileName.c_str());
}

bool SaveReportToLog(TQzLogManager& logs, const TQzLogSaveRequest& request, const TQzLogSaveEvents& events)
{
    auto lastError = [&](TQuenzelLogErrorCode code, const std::string& note) {
        if (events.lastError)
            events.lastError(code, note);
    };
    bool execute = true;
    lastError(TQuenzelLogErrorCode::eeNone, {});
    if (events.saving)
        events.saving(execute);
    bool retry = false;
    do {
        lastError(TQuenzelLogErrorCode::eeNone, {});
        try {
            TLogFileOnDisk& file = logs.OpenSharedLogFile(request.logFileName);
            if (!request.duplicate)
                file.Log.Append(request.reportText, request.limit);
            if (request.sendEntireLog && request.deliveryCopy)
                *request.deliveryCopy = file.Log.GetText();
            if (execute)
                file.Save();
        } catch (const std::exception& e) {
            const std::string message = e.what();
            lastError(TQuenzelLogErrorCode::eeLogError, StepErrorNote("Log", &message));
            execute = false;
        } catch (...) {
            lastError(TQuenzelLogErrorCode::eeLogError, StepErrorNote("Log", nullptr));
            execute = false;
        }
        retry = false;
        if (!execute && events.error)
            events.error(retry);
        if (retry) {
            // Tried again from the file: the report is appended once, and saved this time.
            logs.CloseSharedLogFile();
            execute = true;
        }
    } while (retry);
    logs.CloseSharedLogFile();
    if (events.saved)
        events.saved(execute);
    return execute;
}

std::string SystemTempFolder()
{
    char path[MAX_PATH + 1] = {};
    const DWORD length = GetTempPathA(sizeof path, path);
    std::string folder(path, length < sizeof path ? length : 0);
    if (folder.empty() || folder.back() != '\\')
        folder += '\\';
    return folder;
}

TQzReportFileContext ReportFileContext(const std::string& logFileName, double exceptionTime)
{
    TQzReportFileContext context;
    context.tempFolder = SystemTempFolder();
    context.logFileName = logFileName;
    context.computerName = ComputerName();
    context.exceptionTime = exceptionTime;
    return context;
}

void SaveLastHTMLPage(const std::string& fileName, const std::string& text)
{
    if (fileName.empty())
        return;
    FileHandle file(CreateFileA(fileName.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file)
        return;
    std::string lines;
    for (const std::string& line : SplitLines(text))
        lines += line + "\r\n";
    DWORD written = 0;
    WriteFile(file.Get(), lines.data(), static_cast<DWORD>(lines.size()), &written, nullptr);
}

std::string LoadTextFile(const std::string& fileName)
{
    if (fileName.empty())
        return {};
    FileHandle file(CreateFileA(fileName.c_str(), GENERIC_READ, kShareReadWrite, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file)
        return {};
    std::string bytes;
    char buffer[65536];
    DWORD read = 0;
    while (ReadFile(file.Get(), buffer, sizeof buffer, &read, nullptr) && read > 0)
        bytes.append(buffer, read);
    std::string text;
    for (const std::string& line : SplitLines(bytes))
        text += line + "\r\n";
    return text;
}

} // namespace crashreport
