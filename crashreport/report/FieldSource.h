// The values of the report's general items read from the system, with what the report itself
// knows (times, modules, exception) handed in.
#pragma once

#include "report/FieldValues.h"
#include "report/ReportText.h"

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace crashreport {

// What the report knows of itself.
struct TQzReportFacts {
    double startTime = 0; // local date-times
    double exceptionTime = 0;
    int gmtHours = 0; // local minus UTC, whole hours
    std::string mainModuleFile, mainModuleDescription, mainModuleVersion;
    std::vector<std::string> parameters;
    double compiledDate = 0; // UTC; 0: none
    std::uint64_t exceptionAddress = 0;
    std::string exceptionModuleFile, exceptionModuleDescription, exceptionModuleVersion;
    std::string exceptionType;
    std::string exceptionMessage; // as the message rule gives it (rewritten, full stop)
    std::string bugId;
    std::string email;
    std::string focusClass, focusText; // captured at dispatch, masked already
    std::string libraryFile;           // this library: its drive gives the disk items
    QzArch arch = QzArch::i686;
    // The up-time text of a duration in days.
    std::function<std::string(double days)> upTime;
};

class TQzSystemFieldSource : public IQzFieldSource {
public:
    explicit TQzSystemFieldSource(TQzReportFacts facts) : facts_(std::move(facts)) {}
    TQzNetworkTexts Network() override;
    std::string Value(TQzItem item) override;

private:
    TQzReportFacts facts_;
};

// A string value under HKEY_LOCAL_MACHINE (a leading "\" of the key dropped); empty when missing.
std::string ReadMachineKey(const std::string& key, const std::string& value);
std::string PrivilegesOfThisProcess();
TQzOsVersion OsVersion();
std::string LanguageText();
std::vector<TQzAdapter> NetworkAdapters();
std::string VideoCardOfTheSystem();
std::string PrinterOfTheSystem();
// The product version of a file's version information; empty without one.
std::string ProductVersion(const std::string& fileName);

// The facts an access violation's message is written from: the owner of the committed region
// of the address, read or write and the target. False when the record holds no information.
bool ReadAccessViolation(const EXCEPTION_RECORD& record, std::uint64_t address, TQzAccessViolation& av);

} // namespace crashreport
