// The HTML error page of a web program: escaping, the page built from its template, the CGI
// answer's header and the recognition of a WinCGI run.
#include "base/ModuleOptions.h"
#include "delivery/WebErrorPage.h"

#include <gtest/gtest.h>

#include <map>

using namespace crashreport;

TEST(QzwebPage, HtmlEscape)
{
    EXPECT_EQ(HtmlEscape("a & b <c> \"d\" 'e'"), "a &amp; b &lt;c&gt; &quot;d&quot; &#039;e&#039;");
    EXPECT_EQ(HtmlEscape("one\r\ntwo   three"), "one<br>\r\ntwo&nbsp;&nbsp; three");
    EXPECT_EQ(HtmlEscape("&amp;"), "&amp;amp;");
}

TEST(QzwebPage, PagesFromTemplates)
{
    const std::string marker = PageMarker(0x00ABCDEF);
    EXPECT_EQ(marker, "<!-- QuenzelLog ID: 00ABCDEF -->");
    struct Case {
        const char* layout;
        const char* page;
    } cases[] = {
        {"<html><body><%html_tag%></body></html>",
         "<title>Error</title><html><body>[text]</body></html><!-- QuenzelLog ID: 00ABCDEF -->"},
        {"<title>Mine</title><%HTML_TAG%>|<%HTML_TAG%>",
         "<title>Mine</title>[text]|[text]<!-- QuenzelLog ID: 00ABCDEF -->"},
        {"</title>x<title><%HTML_TAG%>",
         "<title>Error</title></title>x<title>[text]<!-- QuenzelLog ID: 00ABCDEF -->"},
        {"<TITLE>no end <%HTML_TAG%>",
         "<title>Error</title><TITLE>no end [text]<!-- QuenzelLog ID: 00ABCDEF -->"},
        {"<title>t</title>no tag", "<title>t</title>no tag<!-- QuenzelLog ID: 00ABCDEF -->"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BuildHTMLPage(c.layout, "[text]", "Error", marker), c.page) << c.layout;

    // A blank template is the default layout.
    const std::string page = BuildHTMLPage(" \r\n\t", "[text]", "Error", marker);
    EXPECT_EQ(page, BuildHTMLPage(DefaultHTMLLayout(), "[text]", "Error", marker));
    EXPECT_NE(page.find("[text]"), std::string::npos);

    const std::string generated =
        GenerateHTML("<title>t</title><%HTML_TAG%>", "Line 1\r\nLine <2>", true, "Error", marker);
    EXPECT_EQ(generated,
              std::string("<title>t</title>Line 1<br>\r\nLine &lt;2&gt;") + kOkButtonMarkup + marker);
    EXPECT_NE(PageMarker(1), PageMarker(2));
}

TEST(QzwebPage, CgiHeader)
{
    EXPECT_EQ(WebErrorPageHeader(true, 42),
              "Status: 200 Error\r\nContent-Type: text/html\r\nContent-Length: 42\r\nContent:\r\n\r\n");
    EXPECT_EQ(WebErrorPageHeader(false, 0),
              "Content-Type: text/html\r\nContent-Length: 0\r\nContent:\r\n\r\n");
}

namespace {

class FakeFiles : public IQzWebFiles {
public:
    bool Exists(const std::string& path) override { return files.count(path) != 0; }
    bool Read(const std::string& path, std::size_t limit, std::string& content) override
    {
        if (!Exists(path) || files[path].size() > limit)
            return false;
        content = files[path];
        return true;
    }
    std::map<std::string, std::string> files;
};

} // namespace

TEST(QzwebPage, WinCgiRecognition)
{
    FakeFiles files;
    files.files["C:\\cgi\\req.ini"] =
        "[CGI]\r\nRequest Method=GET\r\n[System]\r\nOutput File=C:\\cgi\\out.txt\r\n";
    files.files["C:\\cgi\\out.txt"] = "";
    files.files["C:\\cgi\\other.txt"] = "";
    files.files["C:\\cgi\\nomethod.ini"] =
        "[CGI]\r\nRequest Method=\r\n[System]\r\nOutput File=C:\\cgi\\out.txt\r\n";
    files.files["C:\\cgi\\big.ini"] = files.files["C:\\cgi\\req.ini"] + std::string(102400, ';');
    struct Case {
        bool console;
        std::vector<std::string> arguments;
        bool result;
        const char* output;
    } cases[] = {
        {false, {"C:\\cgi\\req.ini"}, true, "C:\\cgi\\out.txt"},
        {false, {"C:\\cgi\\req.ini", "x", "C:\\cgi\\other.txt"}, true, "C:\\cgi\\other.txt"},
        {false, {"C:\\cgi\\req.ini", "x", "C:\\cgi\\missing.txt"}, false, "C:\\cgi\\missing.txt"},
        {true, {"C:\\cgi\\req.ini"}, false, ""},
        {false, {"C:\\cgi\\*.ini"}, false, ""},
        {false, {"C:\\cgi\\nomethod.ini"}, false, ""},
        {false, {"C:\\cgi\\big.ini"}, false, ""},
        {false, {"C:\\cgi\\absent.ini"}, false, ""},
        {false, {}, false, ""},
    };
    for (const auto& c : cases) {
        std::string output;
        EXPECT_EQ(IsWinCGI(c.console, c.arguments, files, output), c.result)
            << (c.arguments.empty() ? "" : c.arguments[0]);
        EXPECT_EQ(output, c.output);
    }
}
