// The HTML error page a web program answers with instead of a dialog: escaping, the page built
// from the module's template, the header of a CGI answer, and the recognition of a WinCGI run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace crashreport {

extern const char kContentTag[]; // "<%HTML_TAG%>"
extern const char kOkButtonMarkup[];

// "&", quotes, "<", ">", double spaces and line breaks ("<br>" before each CRLF).
std::string HtmlEscape(const std::string& text);
// "<!-- QuenzelLog ID: XXXXXXXX -->".
std::string PageMarker(std::uint32_t value);

// The template (the default layout when it is blank) with every content tag replaced by the
// content, a title in front when it has none, and the marker at its end.
std::string BuildHTMLPage(const std::string& layout, const std::string& content, const std::string& title,
                          const std::string& marker);
// The escaped text, with the Ok button when asked, as a page.
std::string GenerateHTML(const std::string& layout, const std::string& text, bool okButton,
                         const std::string& title, const std::string& marker);

// "Status: 200 Error" (CGI and WinCGI only), content type, length and "Content:" with a blank line.
std::string WebErrorPageHeader(bool statusLine, std::size_t pageLength);

// The files a WinCGI run is recognised by.
class IQzWebFiles {
public:
    virtual ~IQzWebFiles() = default;
    virtual bool Exists(const std::string& path) = 0;
    // The whole file, opened for reading without denying others; false when it cannot be read
    // or is longer than `limit` bytes.
    virtual bool Read(const std::string& path, std::size_t limit, std::string& content) = 0;
};

// A WinCGI run: not a console program, the first argument names a readable INI file of at most
// 100 KB with "Request Method" in section "CGI", and the output file (the third argument, else
// "Output File" of section "System") exists.
bool IsWinCGI(bool console, const std::vector<std::string>& arguments, IQzWebFiles& files,
              std::string& outputFile);

} // namespace crashreport
