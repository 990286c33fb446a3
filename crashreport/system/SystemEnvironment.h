// Variables of the process environment, as the reporter reads them (it never writes them:
// the report's own variables stay in TQzReportVariables).
#pragma once

#include "system/ReportVariables.h"

#include <string>

namespace crashreport {

// The value; empty when unset.
std::string GetEnvVariable(const std::string& name);
// GetEnvVariable as a lookup.
EnvLookup ProcessEnvironment();
// The lookup of the reporter's texts: the report's variables first, then the process environment.
// The lookup refers to `variables`, which must outlive it.
EnvLookup ReporterEnvironment(const TQzReportVariables& variables);

} // namespace crashreport
