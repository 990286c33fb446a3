#include "pipeline/ReportDisplay.h"

#include "dialogs/ClassicDialog.h"
#include "dialogs/DetailDialog.h"
#include "report/Qzlogitem.h"
#include "pipeline/RaisingThread.h"
#include "system/ProcessServices.h"
#include "system/PrivateProfile.h"
#include "delivery/WebApplication.h"

#include <algorithm>
#include <stdexcept>

namespace crashreport {

namespace {

BOOL CALLBACK FoundWindow(HWND, LPARAM found)
{
    *reinterpret_cast<bool*>(found) = true;
    return FALSE;
}

// The caption and the report as one line on the standard output; throws when it cannot be written.
void WriteReportToConsole(const TQzTexts& texts, const std::string& report)
{
    const std::string line = texts[mtDialog_ErrorMsgCaption] + "\r\n\r\n" + report + "\r\n";
    HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD written = 0;
    if (!output || output == INVALID_HANDLE_VALUE ||
        !WriteFile(output, line.data(), static_cast<DWORD>(line.size()), &written, nullptr) ||
        written != line.size())
        throw std::runtime_error(SystemErrorText(GetLastError()));
}

} // namespace

bool IsConsoleHost(const TReporterState& state)
{
    if (state.presentation.windowedHost || !IsConsoleProgram())
        return false;
    bool windows = false;
    EnumThreadWindows(state.mainThreadId, &FoundWindow, reinterpret_cast<LPARAM>(&windows));
    return !windows;
}

TQzTexts ReportTexts(const TQuenzelModuleOptions& options)
{
    TQzTexts texts;
    for (int i = 0; i < kMessageTypeCount; ++i)
        texts[i] = options.GetCustomizedTexts(static_cast<TMessageType>(i));
    return texts;
}

void InsertSection(TReportRun& run, const std::string& section)
{
    if (section.empty())
        return;
    InsertAfterGeneralPart(run.record.ReportText, run.generalPartSize, section);
    const std::size_t size = std::min(run.record.ReportText.size(), run.generalPartSize + 2 + section.size());
    run.details.generalText = run.record.ReportText.substr(0, size);
    run.generalPartSize = size;
}

TQzDialogReport DialogReport(const TReporterState& state, TReportRun& run, bool duplicate)
{
    TQzDialogReport report;
    report.options = &run.options;
    report.dialogType = run.filter.dialog;
    report.message = run.record.ExceptionMessage;
    report.customMessage = state.presentation.customErrorMessage;
    report.reportsInRun = static_cast<int>(state.report.exceptionCount);
    report.duplicate = duplicate;
    report.details = &run.details;
    return report;
}

TQzDialogEvents DialogEvents(TReporterState& state, TReportRun& run)
{
    TQzDialogEvents events;
    events.terminating = [&state, &run](bool execute) {
        TQuenzelActionType action = atTerminating;
        state.events.Raise(&TQuenzelLogHandlers::OnExceptionActionNotify, run.record, action, execute);
        ReloadReportOptions();
        return execute;
    };
    events.customButtonClick = [&state, &run] {
        bool closeDialog = false;
        state.events.Raise(&TQuenzelLogHandlers::OnCustomButtonClickNotify, run.record, closeDialog);
        return closeDialog;
    };
    events.addSection = [&run](const std::string& header, const std::string& text, int index) {
        TLogItem section(index);
        section.AddHeader(header);
        section.AddItem("", text, true);
        InsertSection(run, section.GetString());
    };
    // A valid address the user typed: the report's sender and its item 3.3.
    events.emailChanged = [&state, &run](const std::string& address) {
        run.session.email = address;
        // Published, so that reading the options again after the dialog keeps it.
        if (TQuenzelModuleInfo* own = state.modules.LookupModule(state.module); own && own->Options)
            own->Options->SetSMTPFrom(address);
        run.options.SetSMTPFrom(address);
        run.record.ReportText = WithReportEmail(run.record.ReportText, address);
        run.details.generalText = WithReportEmail(run.details.generalText, address);
    };
    events.readEmail = [] {
        TQzSystemIni ini;
        return ini.Access().ReadString("QuenzelLog.ini", "User", "Email", "");
    };
    events.writeEmail = [](const std::string& address) {
        TQzSystemIni ini;
        ini.Access().WriteString("QuenzelLog.ini", "User", "Email", address);
    };
    return events;
}

TShowType ShowTypeOf(const TReporterState& state, TRaiserType mode)
{
    if (mode == TRaiserType::Web || (mode == TRaiserType::Unknown && IsWebApplication(state.module)))
        return TShowType::Web;
    return IsConsoleHost(state) ? TShowType::Console : TShowType::GUI;
}

void ShowReport(TReporterState& state, TReportRun& run, bool duplicate, TShowType form, bool& execute)
{
    const char* what = form == TShowType::Console ? "Console" : "GUI";
    try {
        if (state.presentation.reportDisplay) {
            state.presentation.reportDisplay(run.record, execute);
            return;
        }
        const TQzTexts texts = ReportTexts(run.options);
        switch (form) {
        case TShowType::Web:
            DeliverErrorPage(state.module, run.record.ReportText, run.options.HTMLLayout, texts, execute);
            return;
        case TShowType::Console:
            WriteReportToConsole(texts, run.record.ReportText);
            break;
        case TShowType::GUI:
            ShowReportDialogs(DialogReport(state, run, duplicate), run.session, DialogEvents(state, run));
            break;
        }
        execute = true;
    } catch (const std::exception& error) {
        const std::string message = error.what();
        SetLastQuenzelLogError(TQuenzelLogErrorCode::eeShowError, StepErrorNote(what, &message));
        execute = false;
    } catch (...) {
        SetLastQuenzelLogError(TQuenzelLogErrorCode::eeShowError, StepErrorNote(what, nullptr));
        execute = false;
    }
}

} // namespace crashreport
