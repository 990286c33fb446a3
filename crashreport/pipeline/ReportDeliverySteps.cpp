#include "pipeline/ReportDeliverySteps.h"

#include "delivery/Delivery.h"
#include "report/Qzlogmanager.h"
#include "symbols/ModuleRegistry.h"
#include "dialogs/SendDialog.h"
#include "pipeline/PipelineRules.h"
#include "system/SystemEnvironment.h"
#include "base/FileNames.h"
#include "system/Folders.h"
#include "dispatch/ReporterState.h"

namespace crashreport {

namespace {

// The report's folder under the temporary folder, made on first need; the temporary folder
// itself when none can be made.
const std::string& ReportFolder(TReporterState& state)
{
    TReportFolder& folder = state.delivery.reportFolder;
    if (folder.path.empty()) {
        const std::string temp = SystemTempFolder();
        folder.path = MakeOwnFolder(temp);
        folder.own = !folder.path.empty();
        if (!folder.own)
            folder.path = temp;
    }
    return folder.path;
}

// The screenshot's file, and the report's own folder with whatever the delivery left in it.
void RemoveReportFiles(TReporterState& state)
{
    if (!state.delivery.screenshot.savedFile.empty())
        DeleteFileA(state.delivery.screenshot.savedFile.c_str());
    state.delivery.screenshot = TReportScreenshot();
    if (state.delivery.reportFolder.own)
        RemoveFolderAndFiles(state.delivery.reportFolder.path);
    state.delivery.reportFolder = TReportFolder();
}

void CaptureScreenshot(TReporterState& state, const TQuenzelModuleOptions& options)
{
    RemoveReportFiles(state); // a report cut short left its own
    if (!options.CommonSendOptions.Has(sndSendScreenshot) || !SendModeSet(options))
        return; // nothing can go with a report
    TQzScreenshotRequest request;
    request.onlyActiveWindow = options.CommonSendOptions.Has(sndUseOnlyActiveWindow);
    request.focusWindow = GetFocus();
    request.cursor = GetCursor();
    auto capture = std::make_unique<TQzScreenshot>();
    capture->Capture(request);
    state.delivery.screenshot.capture = std::move(capture);
}

void FinishScreenshot(TReporterState& state, bool attach)
{
    std::unique_ptr<TQzScreenshot> capture = std::move(state.delivery.screenshot.capture);
    if (!capture || !attach)
        return;
    // A file of its own, never one that was there (the temporary folder itself may be the
    // report's folder).
    const std::string fileName = MakeNewFile(ReportFolder(state) + kScreenshotName);
    if (fileName.empty())
        return;
    if (capture->Save(fileName))
        state.delivery.screenshot.savedFile = fileName;
    else
        DeleteFileA(fileName.c_str());
}

// The pass phrase of the reporter's own module data (deciphers names in the XML copy).
std::string PassPhrase(TReporterState& state)
{
    const TQuenzelModuleInfo* info = state.modules.LookupModule(state.module);
    return info && info->PasswordValid ? info->Password : std::string();
}

TQzDeliveryRequest DeliveryRequest(TReporterState& state, const TReportDeliveryInput& input)
{
    const TQuenzelExceptionRecord& record = *input.record;
    TQzDeliveryRequest request;
    request.options = *record.Options;
    const EnvLookup environment = ReporterEnvironment(state.report.variables);
    request.environment = environment;
    for (int i = 0; i < kMessageTypeCount; ++i)
        request.texts[i] =
            request.options.GetCustomizedExpandedTexts(static_cast<TMessageType>(i), environment);
    request.textToSend = input.textToSend;
    request.reportText = record.ReportText;
    request.files = ReportFileContext(input.logFileName, input.exceptionTime);
    request.files.tempFolder = ReportFolder(state);
    if (input.screenshot)
        request.files.screenshotFile = state.delivery.screenshot.savedFile;
    request.files.lastPageCaptured = input.lastPage.has_value();
    request.lastPage = input.lastPage.value_or(std::string());
    request.logOutputFolder = ExtractFilePath(input.logFileName);
    request.passPhrase = PassPhrase(state);
    request.tracker.appVersion = input.appVersion;
    request.tracker.exceptionClass = record.ExceptionClass;
    request.tracker.exceptionMessage = record.ExceptionMessage;
    request.tracker.bugId = record.BugId;
    request.tracker.osType = input.osType;
    request.tracker.osBuild = input.osBuild;
    request.tracker.reproduceText = input.reproduceText;
    request.sendWindow = &MakeSendDialog;
    return request;
}

// The delivery's events raise the pipeline's own (the delivery runs in the raising thread).
TQzDeliveryEvents DeliveryEvents(TReporterState& state, const TQuenzelExceptionRecord& record)
{
    TQzDeliveryEvents events;
    events.action = [&state, &record](TQuenzelActionType action, bool& execute) {
        state.events.Raise(&TQuenzelLogHandlers::OnExceptionActionNotify, record, action, execute);
    };
    events.error = [&state, &record](TQuenzelActionType action, bool& retry) {
        state.events.Raise(&TQuenzelLogHandlers::OnExceptionErrorNotify, record, action, retry);
    };
    events.attachedFiles = [&state, &record](std::vector<std::string>& files) {
        state.events.Raise(&TQuenzelLogHandlers::OnAttachedFilesRequest, record, files);
    };
    events.customWebFields = [&state, &record](std::vector<std::string>& fields) {
        state.events.Raise(&TQuenzelLogHandlers::OnCustomWebFieldsRequest, record, fields);
    };
    return events;
}

} // namespace

TReportDelivery MakeReportDelivery(TReporterState& state)
{
    TReportDelivery delivery;
    delivery.captureScreenshot = [&state](const TQuenzelModuleOptions& options) {
        CaptureScreenshot(state, options);
    };
    delivery.finishScreenshot = [&state](bool attach) { FinishScreenshot(state, attach); };
    delivery.deliver = [&state](const TReportDeliveryInput& input) {
        if (!input.record || !input.record->Options)
            return;
        StartDelivery(DeliveryRequest(state, input), DeliveryEvents(state, *input.record));
    };
    delivery.afterDelivery = [&state] { RemoveReportFiles(state); };
    return delivery;
}

} // namespace crashreport
