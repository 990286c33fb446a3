#include "delivery/WebErrorPage.h"

#include "support/AsciiCase.h"
#include "streams/IniFile.h"
#include "base/Qzcore.h"
#include "base/ModuleOptions.h"

#include <cstdio>

namespace crashreport {

const char kContentTag[] = "<%HTML_TAG%>";
const char kOkButtonMarkup[] =
    "<br><input type=button value=\"Ok\" OnClick=\"history.go(-1)\" "
    "style=\"width:75;height:25;z-index:100;font-style:normal;font-size:10pt;text-decoration:none;\">";

namespace {

constexpr std::size_t kWinCgiIniLimit = 102400;

} // namespace

std::string HtmlEscape(const std::string& text)
{
    std::string out = QuickStringReplace(text, "&", "&amp;");
    out = QuickStringReplace(out, "\"", "&quot;");
    out = QuickStringReplace(out, "'", "&#039;");
    out = QuickStringReplace(out, "<", "&lt;");
    out = QuickStringReplace(out, ">", "&gt;");
    out = QuickStringReplace(out, "  ", "&nbsp;&nbsp;");
    return QuickStringReplace(out, "\r\n", "<br>\r\n");
}

std::string PageMarker(std::uint32_t value)
{
    char text[40];
    std::snprintf(text, sizeof text, "<!-- QuenzelLog ID: %08X -->", static_cast<unsigned>(value));
    return text;
}

std::string BuildHTMLPage(const std::string& layout, const std::string& content, const std::string& title,
                          const std::string& marker)
{
    std::string page = Trim(OneString(layout)).empty() ? DefaultHTMLLayout() : layout;
    std::string lower = AsciiLowerCase(page);
    const std::string tag = AsciiLowerCase(kContentTag);
    if (std::size_t at = lower.find(tag); at != std::string::npos)
        page.replace(at, tag.size(), kContentTag);
    const std::size_t open = lower.find("<title>"), close = lower.find("</title>");
    if (open == std::string::npos || close == std::string::npos || close <= open)
        page = "<title>" + title + "</title>" + page;
    return QuickStringReplace(page, kContentTag, content) + marker;
}

std::string GenerateHTML(const std::string& layout, const std::string& text, bool okButton,
                         const std::string& title, const std::string& marker)
{
    return BuildHTMLPage(layout, HtmlEscape(text) + (okButton ? kOkButtonMarkup : ""), title, marker);
}

std::string WebErrorPageHeader(bool statusLine, std::size_t pageLength)
{
    return (statusLine ? std::string("Status: 200 Error\r\n") : std::string()) +
           "Content-Type: text/html\r\n" + "Content-Length: " + std::to_string(pageLength) +
           "\r\nContent:\r\n\r\n";
}

bool IsWinCGI(bool console, const std::vector<std::string>& arguments, IQzWebFiles& files,
              std::string& outputFile)
{
    outputFile.clear();
    if (console || arguments.empty())
        return false;
    const std::string& iniFile = arguments[0];
    std::string content;
    if (iniFile.empty() || iniFile.find_first_of("*?") != std::string::npos || !files.Exists(iniFile) ||
        !files.Read(iniFile, kWinCgiIniLimit, content) || content.size() > kWinCgiIniLimit)
        return false;
    const IniDocument ini(content);
    if (ini.ReadString("CGI", "Request Method", "").empty())
        return false;
    outputFile = arguments.size() > 2 ? arguments[2] : std::string();
    if (outputFile.empty())
        outputFile = ini.ReadString("System", "Output File", "");
    return !outputFile.empty() && files.Exists(outputFile);
}

} // namespace crashreport
