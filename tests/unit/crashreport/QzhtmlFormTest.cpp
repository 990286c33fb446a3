// The form-page reader of the tracker clients: tag contents, entities, the values of inputs,
// text areas and lists, and the form operations of a connection on its last answer page.
#include "delivery/HtmlScraping.h"
#include "delivery/HttpConnectionBase.h"

#include <gtest/gtest.h>

using namespace crashreport;

namespace {

// A connection whose last answer is a given page.
class PageConnection : public THTTPConnectionBase {
public:
    // Puts the page directly where a request would have left its answer. The form operations read
    // only that stored answer, so no request is ever sent and SendRequest can simply refuse.
    explicit PageConnection(const std::string& page, const std::string& pageName = "page.php")
    {
        response_.Content = page;
        response_.PageName = pageName;
    }
    bool SendRequest(THTTPResponse&, bool) override { return false; }
};

} // namespace

TEST(QzhtmlScraping, TagContentRespectsQuotesAndMarkers)
{
    // The position is the place in the raw page where the end marker begins, not a place in the
    // decoded content. In the first case that is 27, the final ">", because the ">" inside the
    // quotes does not count. In the option case it is 52, counted before the entities shrink. It
    // stays 0 when the tag is absent.
    struct Case {
        const char* page;
        const char* start;
        std::vector<std::string> end;
        const char* content;
        std::size_t position;
    } cases[] = {
        {"<input name=\"a\" value=\"x>y\">rest", "<input ", kInputEnd, "name=\"a\" value=\"x>y\"", 27},
        {"<INPUT name = 'b' value= 'c'/>", "<input ", kInputEnd, "name='b' value='c'", 28},
        {"<textarea name=\"t\">one <b>two</b></textarea>", "<textarea ", kTextAreaEnd,
         "name=\"t\">one <b>two</b>", 33},
        {"<p>nothing</p>", "<input ", kInputEnd, "", 0},
        {"<option value=1>caf&eacute; &amp;eacute; &#65;&#x41;</option>", "<option ", kOptionEnd,
         "value=1>caf\xE9 &eacute; A&#x41;", 52},
    };
    for (const auto& c : cases) {
        std::size_t position = 0;
        EXPECT_EQ(TagContent(c.page, c.start, c.end, position), c.content) << c.page;
        EXPECT_EQ(position, c.position) << c.page;
    }
    // Entities are decoded in one pass: "&amp;" becomes "&", and the "eacute;" behind it must not
    // then be read as a new entity.
    EXPECT_EQ(DecodeEntities("&amp;eacute;"), "&eacute;");
    // What the reader does not know stays as it stands: here "&Uuml;", the number 300, which does
    // not fit into one byte, and a reference without digits.
    EXPECT_EQ(DecodeEntities("a&nbsp;b&Uuml;&#300;&#;"), "a b&Uuml;&#300;&#;");
    EXPECT_EQ(Unquote("\"x\""), "x");
    // A leading quote is removed even when its partner is missing.
    EXPECT_EQ(Unquote("'x"), "x");
}

TEST(QzhtmlScraping, FieldValuesOfAPage)
{
    const std::string page =
        "<form><input type=hidden value=\"early\" name=\"late\">"
        "<input type=text name=\"empty\" value=\"\"><input name=\"empty\" value=\"second\">"
        "<input name=\"summary\" value=\"[v1.0 - 41]: 1A2B (EAccessViolation)\"/>"
        "<textarea name=\"notes\" rows=3>first line</textarea><textarea name=\"open\"/>"
        "<select name=\"project_id\"><option value=\"1\">Alpha</option>"
        "<option value=\"7\" selected>&raquo; Beta &nbsp;Plus</option></select>"
        "<select name=\"none\"><option value=\"1\">One</option></select></form>"
        "<a href=\"bug_update_page.php?bug_id=0042&amp;x=1\">42</a> <a href=\"view.php?id=9'\">";
    std::string value;
    EXPECT_FALSE(InputValue(page, "late", value)); // its value comes before its name
    ASSERT_TRUE(InputValue(page, "EMPTY", value));
    // Two inputs bear this name. The first has an empty value, so the search goes on and takes the
    // second; the name is matched without regard to case.
    EXPECT_EQ(value, "second");
    ASSERT_TRUE(TextAreaContent(page, "notes", value));
    EXPECT_EQ(value, "first line");
    EXPECT_FALSE(TextAreaContent(page, "open", value));
    ASSERT_TRUE(SelectDefault(page, "project_id", value));
    EXPECT_EQ(value, "7");
    ASSERT_TRUE(SelectByTitle(page, "project_id", "alpha", value));
    EXPECT_EQ(value, "1");
    // The result tells whether the list exists, not whether the title was found: an unknown title
    // gives true with an empty value, and only the missing list further down gives false. A list
    // with no selected option behaves the same in SelectDefault.
    ASSERT_TRUE(SelectByTitle(page, "project_id", "Missing", value));
    EXPECT_EQ(value, "");
    ASSERT_TRUE(SelectDefault(page, "none", value));
    EXPECT_EQ(value, "");
    EXPECT_FALSE(SelectByTitle(page, "absent", "Alpha", value));
    EXPECT_EQ(TextAfterMarker(page, "BUG_UPDATE_PAGE.php?bug_id="), "0042");
    // The optional number picks an occurrence, counted from 1. "id=" is first met inside "bug_id="
    // and then in the view link, whose text ends at the quote. There is no third, so the text is
    // empty.
    EXPECT_EQ(TextAfterMarker(page, "id=", 2), "9");
    EXPECT_EQ(TextAfterMarker(page, "id=", 3), "");

    // The same page through the connection. A lookup that returns false adds no field, so "late"
    // and "absent" leave no trace, while the unknown title still adds "project_id=" with nothing
    // behind it. Fields keep the order of the calls.
    PageConnection c(page);
    c.AddFieldValue("late");
    c.AddFieldValue("empty");
    c.AddFieldByTextArea("notes");
    c.AddFieldByDefaultList("project_id");
    c.AddFieldByListTitle("project_id", "Missing");
    c.AddFieldByListTitle("absent", "Alpha");
    EXPECT_TRUE(c.GetBugCountField("summary"));
    EXPECT_EQ(c.Fields,
              (std::vector<std::string>{"empty=second", "notes=first line", "project_id=7",
                                        "project_id=", "summary=[v1.0 - 42]: 1A2B (EAccessViolation)"}));
}

// The number after " - " is raised by one, up to 9999. At 9999 or above the call returns false,
// and the form gets no field. Text without a readable number is not a failure: it passes through
// unchanged with true.
TEST(QzhtmlScraping, BugCounter)
{
    struct Case {
        const char* value;
        bool result;
        const char* raised;
    } cases[] = {
        {"[v1.0 - 1]: 1A2B (EAccessViolation)", true, "[v1.0 - 2]: 1A2B (EAccessViolation)"},
        {"[v1.0 - 41]: 1A2B (E)", true, "[v1.0 - 42]: 1A2B (E)"},
        {"[v1.0 - 9998]: x", true, "[v1.0 - 9999]: x"},
        {"[v1.0 - 9999]: x", false, ""},
        {"[v1.0 - 12345]: x", false, ""},
        {"x - 5", true, "x - 6"},
        {"no counter", true, "no counter"},
        {"[v1.0 - many]: x", true, "[v1.0 - many]: x"},
        {"", true, ""},
    };
    for (const auto& c : cases) {
        std::string raised;
        EXPECT_EQ(RaiseBugCount(c.value, raised), c.result) << c.value;
        // The raised text is compared only on success; after a refusal nothing is expected of it.
        if (c.result) {
            EXPECT_EQ(raised, c.raised) << c.value;
        }
        // Each value is then read from a page, to check that the form operation gives the same
        // answer and adds exactly one field on success and none on refusal. An empty value counts
        // as found, so it too adds its field.
        PageConnection page(std::string("<input name=\"s\" value=\"") + c.value + "\">");
        EXPECT_EQ(page.GetBugCountField("s"), c.result) << c.value;
        EXPECT_EQ(page.Fields.size(), c.result ? 1u : 0u) << c.value;
    }
}

TEST(QzhtmlScraping, SuccessTestsAndTexts)
{
    // The three tests are the page's name, a text that must occur and one that must not. An empty
    // one is not applied, so with all three empty the send counts as successful. Comparisons
    // ignore case, as the differing spellings in the page and the table show.
    PageConnection c("<A HREF=\"View.php?id=3\">done</a>", "bug_report.php");
    struct Case {
        const char *page, *wanted, *unwanted;
        bool result;
    } cases[] = {
        {"BUG_REPORT.PHP", "href=\"view.php?id=", "", true},
        {"other.php", "href=\"view.php?id=", "", false},
        {"", "missing", "", false},
        {"", "", "DONE", false},
        {"", "done", "failed", true},
        {"", "", "", true},
    };
    for (const auto& t : cases)
        EXPECT_EQ(c.IsSuccessfulSend(t.page, t.wanted, t.unwanted), t.result) << t.page << "|" << t.wanted;
    // A new summary starts its counter at 1, in the form that GetBugCountField raises later. The
    // search text leaves out version and counter, since both differ between reports of the same
    // error.
    c.AddBugSummary("summary", "2.1", "1A2B", "EAccessViolation");
    c.AddSearchText("search", "2.1", "1A2B", "EAccessViolation");
    EXPECT_EQ(c.Fields, (std::vector<std::string>{"summary=[v2.1 - 1]: 1A2B (EAccessViolation)",
                                                  "search=1A2B (EAccessViolation)"}));
}
