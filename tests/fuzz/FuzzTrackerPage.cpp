// The bug trackers' form pages: any page scanned tag by tag, its inputs, text areas and lists
// read, entities decoded and the summary counter raised.
#include "fuzz/FuzzDriver.h"
#include "delivery/HtmlScraping.h"

using namespace crashreport;

std::vector<std::string> FuzzSeeds()
{
    return {
        "<form><input type=\"hidden\" name=\"bug_id\" value=\"1234\">"
        "<input name='summary' value=\"Crash [ID: 4F1A] - 7]\">"
        "<textarea name=\"description\" rows=5>A &lt;b&gt; &amp; &#65;&eacute;</textarea>"
        "<select name=\"project_id\"><option value=\"1\">Monitor</option>"
        "<option value=\"2\" selected>Player &quot;X&quot;</option></select></form>",
        "<a href=\"view.php?id=77&x\">77</a> <a href=view.php?id=78>Bug 78</a> status=closed "
        "<input name=\"token\" value=\"a>b\" ><input name=token value=>",
        "Crash - 9999]",
    };
}

void Fuzz(const std::uint8_t* data, std::size_t size)
{
    const std::string page(reinterpret_cast<const char*>(data), size);
    for (const auto* markers : {&kInputEnd, &kTextAreaEnd, &kOptionEnd, &kSelectEnd, &kAttributeEnd}) {
        std::size_t position = 0;
        for (int step = 0; step < 64; ++step) {
            const std::size_t before = position;
            TagContent(page, "<", *markers, position);
            if (position > size)
                FuzzFail("a scan beyond the page");
            if (position <= before)
                break;
        }
    }
    DecodeEntities(page);
    Unquote(page);
    std::string value;
    InputValue(page, "summary", value);
    InputValue(page, "token", value);
    TextAreaContent(page, "description", value);
    SelectByTitle(page, "project_id", "Monitor", value);
    SelectDefault(page, "project_id", value);
    TextAfterMarker(page, "view.php?id=", 1);
    TextAfterMarker(page, "id=", 3);
    std::string raised;
    RaiseBugCount(page, raised);
}
