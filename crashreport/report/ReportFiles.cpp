#include "report/ReportFiles.h"

#include "base/Qzcore.h"
#include "base/FileNames.h"

#include "text/DateTime.h"

namespace crashreport {

namespace {

std::string WithSuffix(const std::string& name, const std::string& suffix)
{
    const std::string ext = ExtractFileExt(name);
    return name.substr(0, name.size() - ext.size()) + suffix + ext;
}

} // namespace

std::string LogCopyFileName(const TQzReportFileContext& context)
{
    return context.tempFolder + ExtractFileName(context.logFileName);
}

std::string XMLCopyFileName(const TQuenzelModuleOptions& options, const TQzReportFileContext& context)
{
    if (!options.CommonSendOptions.Has(sndSendXMLLogCopy))
        return {};
    const std::string name = ExtractFileName(context.logFileName);
    return context.tempFolder + name.substr(0, name.size() - ExtractFileExt(name).size()) + ".xml";
}

std::string ScreenshotFileName(const TQuenzelModuleOptions& options, const TQzReportFileContext& context)
{
    return options.CommonSendOptions.Has(sndSendScreenshot) ? context.tempFolder + kScreenshotName
                                                            : std::string();
}

std::string LastHTMLPageFileName(const TQuenzelModuleOptions& options, const TQzReportFileContext& context)
{
    return options.CommonSendOptions.Has(sndSendLastHTMLPage) ? context.tempFolder + "LastHTMLPage.html"
                                                              : std::string();
}

std::string ZipFileName(const TQzReportFileContext& context)
{
    return context.tempFolder + "BugReport.zip";
}

std::string AttachmentFileName(const std::string& name, const TQuenzelModuleOptions& options,
                               const TQzReportFileContext& context)
{
    std::string result = ExtractFileName(name);
    if (options.CommonSendOptions.Has(sndAddComputerNameInFileName))
        result = WithSuffix(result, "__" + context.computerName);
    if (options.CommonSendOptions.Has(sndAddDateInFileName) && context.exceptionTime >= -693593.0 &&
        context.exceptionTime < 2958466.0)
        result = WithSuffix(result, "__" + FormatDateTime("yyyymmddhhnnss", context.exceptionTime));
    return result;
}

void SplitToList(std::string_view text, std::string_view delimiters, std::vector<std::string>& list)
{
    const std::string trimmed = Trim(text);
    std::size_t start = 0;
    for (std::size_t i = 0; i <= trimmed.size(); ++i) {
        if (i < trimmed.size() && delimiters.find(trimmed[i]) == std::string_view::npos)
            continue;
        std::string piece = Trim(std::string_view(trimmed).substr(start, i - start));
        if (!piece.empty())
            list.push_back(std::move(piece));
        start = i + 1;
    }
}

void ListReportFiles(bool email, const TQuenzelModuleOptions& options, const TQzReportFileSet& made,
                     std::vector<std::string>& list)
{
    list.clear();
    SplitToList(options.AttachedFiles, ";", list);
    if (!(email && options.AppendLogs) && !made.logCopy.empty())
        list.push_back(made.logCopy);
    for (const std::string* file : {&made.screenshot, &made.lastPage, &made.xmlCopy})
        if (!file->empty())
            list.push_back(*file);
}

} // namespace crashreport
