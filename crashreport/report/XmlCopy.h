// The XML copy of the log: each stored report cut into its sections and written as elements
// with attributes (one Log element per report inside Doc).
#pragma once

#include "report/Qzlogfile.h"
#include "report/Qzxmlbuilder.h"

#include <string>

namespace crashreport {

// The sections of one stored report as text; empty when their markers are missing.
std::string ReportGenerals(const std::string& report);
std::string ReportCallStack(const std::string& report);
std::string ReportModules(const std::string& report);
std::string ReportProcesses(const std::string& report, const std::string& version);
std::string ReportAssembler(const std::string& report, const std::string& version);
std::string ReportCPU(const std::string& report, const std::string& version);
std::string ReportReproduce(const std::string& report, const std::string& version);

// `password` deciphers enciphered names of the call stack; empty leaves them as stored.
std::string LogReportXml(const TLogFile& log, std::size_t index, const TAnsiHighTable& table);
std::string LogXml(const TLogFile& log, const TAnsiHighTable& table);
// False when the file cannot be written.
bool SaveXMLCopy(const TLogFile& log, const std::string& fileName, const TAnsiHighTable& table);

} // namespace crashreport
