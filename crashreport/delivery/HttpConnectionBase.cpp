#include "delivery/HttpConnectionBase.h"

#include "support/AsciiCase.h"
#include "delivery/HtmlScraping.h"

#include <cmath>

namespace crashreport {

int SendStateProgress(TSendState state, int value)
{
    switch (state) {
    case ssConnecting:
        return 5;
    case ssConnected:
        return 10;
    case ssLogin:
        return 15;
    case ssSelectProject:
        return 20;
    case ssSearching:
        return 25;
    case ssModifying:
    case ssSending:
        // Rounded half to even, as the send window's other positions.
        return 25 + static_cast<int>(std::nearbyint(value * 3 / 4.0));
    default:
        return -1;
    }
}

void THTTPConnectionBase::SetRequest(const std::string& page, TRequestMethod method)
{
    requestPage_ = page;
    method_ = method;
    Fields.clear();
    Files.clear();
    FileNames.clear();
}

void THTTPConnectionBase::AddField(const std::string& name, const std::string& value)
{
    Fields.push_back(name + "=" + value);
}

void THTTPConnectionBase::AddFieldValue(const std::string& name)
{
    std::string value;
    if (InputValue(response_.Content, name, value))
        AddField(name, value);
}

void THTTPConnectionBase::AddFieldByTextArea(const std::string& name)
{
    std::string text;
    if (TextAreaContent(response_.Content, name, text))
        AddField(name, text);
}

void THTTPConnectionBase::AddFieldByDefaultList(const std::string& name)
{
    std::string value;
    if (SelectDefault(response_.Content, name, value))
        AddField(name, value);
}

void THTTPConnectionBase::AddFieldByListTitle(const std::string& name, const std::string& title)
{
    std::string value;
    if (SelectByTitle(response_.Content, name, title, value))
        AddField(name, value);
}

bool THTTPConnectionBase::GetBugCountField(const std::string& name)
{
    std::string value, raised;
    InputValue(response_.Content, name, value);
    if (!RaiseBugCount(value, raised))
        return false;
    AddField(name, raised);
    return true;
}

bool THTTPConnectionBase::IsSuccessfulSend(const std::string& pageName, const std::string& wanted,
                                           const std::string& unwanted) const
{
    if (!pageName.empty() && !EqualsIgnoringAsciiCase(pageName, response_.PageName))
        return false;
    const std::string page = AsciiLowerCase(response_.Content);
    if (!wanted.empty() && page.find(AsciiLowerCase(wanted)) == std::string::npos)
        return false;
    if (!unwanted.empty())
        return page.find(AsciiLowerCase(unwanted)) == std::string::npos;
    return true;
}

void THTTPConnectionBase::AddBugSummary(const std::string& name, const std::string& a, const std::string& b,
                                        const std::string& c)
{
    AddField(name, "[v" + a + " - 1]: " + b + " (" + c + ")");
}

void THTTPConnectionBase::AddSearchText(const std::string& name, const std::string&, const std::string& b,
                                        const std::string& c)
{
    AddField(name, b + " (" + c + ")");
}

} // namespace crashreport
