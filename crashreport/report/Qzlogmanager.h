// The report log on disk: the log file's name and working place, the process-wide log object
// of one report step, the duplicate counter and the log-save step with its retry.
#pragma once

#include "base/Qzcore.h"
#include "base/ModuleOptions.h"
#include "report/Qzlogfile.h"
#include "report/ReportFiles.h"
#include "base/ReporterTexts.h"

#include "support/WinHandles.h"

#include <windows.h>

#include <functional>
#include <memory>
#include <string>

namespace crashreport {

// The running program's file name without folder and extension.
std::string ProgramName();

using TQzWorkingFile = std::function<bool(std::string& name, bool programFolder, bool readOnly)>;
// GetWorkingFile with this user's folder and this program.
TQzWorkingFile SystemWorkingFile();

// The module's log file: OutputLogFile of the options (OutputPath empty: the per-user folder of
// that profile), variables expanded.
std::string LogFileName(const TQuenzelModuleOptions& options, const EnvLookup& env,
                        const std::string& profileFolder);

// A log file held open (shared for reading and writing) from loading or first save to the end.
class TLogFileOnDisk {
public:
    // A log file that exists but cannot be opened throws std::runtime_error (it is not written over).
    TLogFileOnDisk(std::string fileName, bool readOnly,
                   const TQzWorkingFile& workingFile = SystemWorkingFile());
    // Writes the reports and cuts the file after them; throws std::runtime_error when it cannot.
    void Save();
    const std::string& FileName() const { return fileName_; }

    TLogFile Log;

private:
    std::string fileName_;
    bool readOnly_;
    FileHandle stream_;
};

// The log object of one report step.
class TQzLogManager {
public:
    // The object for that file, made or reused; a different file frees the previous one.
    TLogFileOnDisk& OpenSharedLogFile(const std::string& fileName);
    void CloseSharedLogFile() { shared_.reset(); }
    TLogFileOnDisk* Shared() const { return shared_.get(); }

    TQzWorkingFile workingFile = SystemWorkingFile();

private:
    std::unique_ptr<TLogFileOnDisk> shared_;
    std::string requested_; // the name it was opened by, before any move to the working place
};

// With loNoDuplicateErrors: whether a stored report has this bug identifier; with count set, its
// item 2.8 grows by one and the log is saved. False without that option.
bool CountDuplicateReport(TQzLogManager& logs, const std::string& logFileName,
                          const TQuenzelModuleOptions& options, const std::string& bugId, bool count);

// With loDeleteLogAtVersionChange: the log is deleted when its newest report's item 1.3 is set
// and differs from the program's version. True when it was deleted.
bool DeleteLogAtVersionChange(TQzLogManager& logs, const std::string& logFileName,
                              const TQuenzelModuleOptions& options, const std::string& programVersion);

// The events of the log-save step, each run where the report's raising thread runs them.
struct TQzLogSaveEvents {
    std::function<void(bool& execute)> saving; // before: may cancel
    std::function<void(bool& retry)> error;    // after a failure: may retry
    std::function<void(bool execute)> saved;   // at the end
    std::function<void(TQuenzelLogErrorCode code, const std::string& note)> lastError; // eeNone clears
};

struct TQzLogSaveRequest {
    std::string logFileName;
    std::string reportText;
    bool duplicate = false;
    std::int32_t limit = 32;
    bool sendEntireLog = false;
    std::string* deliveryCopy = nullptr; // becomes every stored report with sendEntireLog
};

// Appends the report (unless a duplicate) and saves; a failure is noted as eeLogError and
// offered for a retry. Returns the final Execute flag.
bool SaveReportToLog(TQzLogManager& logs, const TQzLogSaveRequest& request, const TQzLogSaveEvents& events);

// The temporary folder, ending with "\".
std::string SystemTempFolder();
// The context of the report file names for this process.
TQzReportFileContext ReportFileContext(const std::string& logFileName, double exceptionTime);

// Writes the text as lines ended by CR LF to the last-page file (when it has a name); failures ignored.
void SaveLastHTMLPage(const std::string& fileName, const std::string& text);
// The file's lines, each followed by CR LF; empty for an empty name, a missing file or any failure.
std::string LoadTextFile(const std::string& fileName);

} // namespace crashreport
