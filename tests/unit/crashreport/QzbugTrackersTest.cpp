// The tracker clients' step tables against a scripted connection: the requests each step
// sends, the markers each answer is tested for, and the result of each way through.
#include "delivery/BugTrackers.h"
#include "base/Qzconsts.h"

#include <gtest/gtest.h>

#include <memory>

using namespace crashreport;

namespace {

// One request as it stood when it was sent. The lists are copies, so what the client puts into its
// connection for the next step does not change an earlier record.
struct Request {
    std::string page;
    TRequestMethod method;
    std::vector<std::string> fields, files;
};

// The answers a tracker gives, in order, and what was asked of it.
struct Script {
    // Answers are matched to requests by position alone. The page name is the page the client ends
    // up on, which may differ from the one it asked for: login.php is answered by
    // login_select_proj_page.php.
    std::vector<std::pair<std::string, std::string>> answers; // page name, content
    std::vector<Request> requests;
    std::string url, proxy;
    bool closed = false;
};

// Plays a Script back to a tracker client and records what the client asks. It holds the script by
// reference, so the script must outlive the connection; the destructor marks it closed, which lets
// a test see that the connection was let go.
class ScriptedConnection : public THTTPConnectionBase {
public:
    explicit ScriptedConnection(Script& script) : script_(script) {}
    ~ScriptedConnection() override { script_.closed = true; }
    bool SendRequest(THTTPResponse& response, bool) override
    {
        // The request is recorded before it is answered, so a failing one is counted too. The
        // count is therefore one ahead of the answer's index.
        script_.requests.push_back({requestPage_, method_, Fields, Files});
        response.Clear();
        // Running out of answers stands for a lost server: with three answers given, the fourth
        // request makes 4 > 3 and fails.
        if (script_.requests.size() > script_.answers.size()) {
            response.ErrorCode = 12029;
            response.ErrorMessage = "A connection with the server could not be established";
            return false;
        }
        const auto& [page, content] = script_.answers[script_.requests.size() - 1];
        response.PageName = page;
        response.Content = content;
        response_ = response;
        return true;
    }

private:
    Script& script_;
};

// The posting shared by the tests, a fresh copy for each call. The expected titles are built from
// it: version 2.1, bug id 1A2B and the exception class give "[v2.1 - 1]: 1A2B (EAccessViolation)"
// for a first report.
TTrackerPosting Posting()
{
    TTrackerPosting p;
    p.AppVersion = "2.1";
    p.ExceptionClass = "EAccessViolation";
    p.ExceptionMessage = "Access violation at address 00401000.";
    p.BugId = "1A2B";
    p.TrackerURL = "http://127.0.0.1:8080/mantis/";
    p.User = "reporter";
    p.Password = "secret";
    p.Project = "Monitor";
    p.Category = "Crash";
    p.AssignTo = "lead";
    p.AttachedFile = "C:\\temp\\BugReport.zip";
    // The trial id must stay first, since the FogBugz test replaces it by index 0.
    p.ExtraFields = {"FogBugzTrialID=", "OSType=Windows 10", "OSBuild=19045", "ReproduceText=Pressed play"};
    return p;
}

// Runs one whole posting with the given tracker client. The client and the response are new for
// each call, so nothing carries over between the cases of a loop, and the factory notes the
// address and proxy it was asked to connect with.
template <class Report>
TSendResult Post(Script& script, const TTrackerPosting& posting = Posting())
{
    Report report;
    THTTPResponse response;
    return SendWebTrakerReport(
        [&script](const std::string& url, const std::string& proxy) {
            script.url = url;
            script.proxy = proxy;
            return std::make_unique<ScriptedConnection>(script);
        },
        report, posting, response);
}

std::string Field(const Request& request, const std::string& name)
{
    for (const std::string& line : request.fields)
        if (line.compare(0, name.size() + 1, name + "=") == 0)
            return line.substr(name.size() + 1);
    return "<none>";
}

const std::string kSummaryInput = "<input name=\"summary\" value=\"[v2.1 - 1]: 1A2B (EAccessViolation)\">";
// The client must turn the project's name into the option's value: "Monitor" becomes project_id=4
// in the next request.
const std::string kMantisLogin = "<select name=\"project_id\"><option value=\"4\">Monitor</option></select>";
const std::string kMantisProject = "<option value=\"4\" selected>Monitor</option>";
const std::string kMantisSearch = "<input type=submit name=\"reset_query_button\">";
// The reset button alone means that the search worked and found nothing. The added link is what
// turns the posting into an update, and its bug_id is the entry to fetch.
const std::string kMantisFound = kMantisSearch + "<a href=\"bug_update_page.php?bug_id=17\">17</a>";
// The handler is found by its text ("lead" gives 3), while the severity is taken from the option
// already selected. There is no priority list, so that a test can see what happens to a field the
// form lacks.
const std::string kMantisReportForm =
    "<input name=\"m_id\" value=\"0\"><input name=\"project_id\" value=\"4\">"
    "<select name=\"handler_id\"><option value=\"0\"></option><option value=\"3\">lead</option></select>"
    "<select name=\"category\"><option value=\"Crash\">Crash</option></select>"
    "<select name=\"severity\"><option value=\"50\" selected>minor</option></select>"
    "<input name=\"file\" type=\"file\">";
// The form of an existing entry. The summary carries the count to be raised, and the selected
// status decides whether the entry is still open.
std::string MantisUpdateForm(const std::string& summary, const std::string& status)
{
    return "<input name=\"bug_id\" value=\"17\"><select name=\"severity\"><option value=\"50\" "
           "selected>minor</option>"
           "</select><select name=\"status\"><option value=\"" +
           status +
           "\" selected>s</option></select>"
           "<input name=\"summary\" value=\"" +
           summary + "\"><textarea name=\"description\">It broke.</textarea>";
}

} // namespace

TEST(QzbugTrackers, MantisFilesANewEntry)
{
    Script script;
    script.answers = {{"login_select_proj_page.php", kMantisLogin},
                      {"my_view_page.php", kMantisProject},
                      {"view_all_bug_page.php", kMantisSearch},
                      {"bug_report_advanced_page.php", kMantisReportForm},
                      {"bug_report.php", "<a href=\"view.php?id=18\">"}};
    // A fatal check, as are those on the number of requests: the lines below index the recorded
    // requests and must not run on a shorter list.
    ASSERT_EQ(Post<THTTPMantisSendReport>(script), srOK);
    ASSERT_EQ(script.requests.size(), 5u);
    EXPECT_EQ(script.url, "http://127.0.0.1:8080/mantis/");
    EXPECT_TRUE(script.closed);
    const auto& r = script.requests;
    EXPECT_EQ(r[0].page, "login.php");
    EXPECT_EQ(r[0].method, rmPOST);
    // Comparing the whole list fixes the order of the fields and shows that nothing else is sent.
    EXPECT_EQ(r[0].fields, (std::vector<std::string>{"return=login_select_proj_page.php", "username=reporter",
                                                     "password=secret"}));
    EXPECT_EQ(r[1].fields, std::vector<std::string>{"project_id=4"});
    EXPECT_EQ(r[2].page, "view_all_set.php?f=3");
    // The search text leaves out the "[v2.1 - 1]: " part, because the count in it changes with
    // each repeated report and would hide the entry.
    EXPECT_EQ(Field(r[2], "search"), "1A2B (EAccessViolation)");
    EXPECT_EQ(r[3].method, rmGET);
    EXPECT_EQ(r[4].page, "bug_report.php");
    EXPECT_EQ(r[4].method, rmBinaryPOST);
    EXPECT_EQ(Field(r[4], "summary"), "[v2.1 - 1]: 1A2B (EAccessViolation)");
    EXPECT_EQ(Field(r[4], "handler_id"), "3");
    EXPECT_EQ(Field(r[4], "category"), "Crash");
    EXPECT_EQ(Field(r[4], "severity"), "50");
    // A field the fetched form does not offer is left out altogether, not sent empty.
    EXPECT_EQ(Field(r[4], "priority"), "<none>");
    // OSType, OSBuild and ReproduceText of the extra fields arrive under the tracker's own names.
    EXPECT_EQ(Field(r[4], "os"), "Windows 10");
    EXPECT_EQ(Field(r[4], "os_build"), "19045");
    EXPECT_EQ(Field(r[4], "steps_to_reproduce"), "Pressed play");
    EXPECT_EQ(Field(r[4], "description"), "Access violation at address 00401000.");
    EXPECT_EQ(r[4].files, std::vector<std::string>{"file=C:\\temp\\BugReport.zip"});
}

TEST(QzbugTrackers, MantisUpdatesAFoundEntry)
{
    // An open entry (10 or 50) has its count raised by one, as 41 to 42. Status 80 or 90 counts as
    // closed and stops after the form is fetched, with four requests. A count of 9999 is not
    // raised: the posting still succeeds, but no update is sent.
    struct Case {
        const char* summary;
        const char* status;
        TSendResult result;
        std::size_t requests;
        const char* sent;
    } cases[] = {
        {"[v2.1 - 1]: 1A2B (EAccessViolation)", "10", srOK, 5, "[v2.1 - 2]: 1A2B (EAccessViolation)"},
        {"[v2.1 - 41]: 1A2B (EAccessViolation)", "50", srOK, 5, "[v2.1 - 42]: 1A2B (EAccessViolation)"},
        {"[v2.1 - 3]: 1A2B (EAccessViolation)", "80", srBugClosed, 4, ""},
        {"[v2.1 - 3]: 1A2B (EAccessViolation)", "90", srBugClosed, 4, ""},
        {"[v2.1 - 9999]: 1A2B (EAccessViolation)", "10", srOK, 4, ""},
    };
    for (const auto& c : cases) {
        Script script;
        // All five answers are supplied even where four requests are expected, so an unwanted
        // update would be answered and show up in the count.
        script.answers = {{"login_select_proj_page.php", kMantisLogin},
                          {"my_view_page.php", kMantisProject},
                          {"view_all_bug_page.php", kMantisFound},
                          {"bug_update_page.php", MantisUpdateForm(c.summary, c.status)},
                          {"bug_update.php", "<a href=\"view.php?id=17\">"}};
        EXPECT_EQ(Post<THTTPMantisSendReport>(script), c.result) << c.summary << " " << c.status;
        ASSERT_EQ(script.requests.size(), c.requests) << c.summary;
        EXPECT_EQ(script.requests[3].page, "bug_update_page.php");
        EXPECT_EQ(script.requests[3].fields, std::vector<std::string>{"bug_id=17"});
        if (c.requests == 5) {
            const Request& update = script.requests[4];
            EXPECT_EQ(update.page, "bug_update.php");
            EXPECT_EQ(Field(update, "summary"), c.sent);
            EXPECT_EQ(Field(update, "bug_id"), "17");
            // The text already in the entry goes back unchanged; the new report's message does not
            // replace it, and the file is not attached again.
            EXPECT_EQ(Field(update, "description"), "It broke.");
            EXPECT_TRUE(update.files.empty());
        }
    }
}

TEST(QzbugTrackers, FailingStepsEndThePosting)
{
    const std::vector<std::pair<std::string, std::string>> mantis = {
        {"login_select_proj_page.php", kMantisLogin},
        {"my_view_page.php", kMantisProject},
        {"view_all_bug_page.php", kMantisSearch},
        {"bug_report_advanced_page.php", kMantisReportForm},
        {"bug_report.php", "<a href=\"view.php?id=18\">"}};
    // The result names the step that failed, whether its request got no answer or its answer
    // lacked the marker. Fetching the report form and sending it both count as the insert, so {3,
    // -1} and {5, 4} end alike.
    struct Case {
        std::size_t answers; // how many of the answers are given (the next request fails)
        int wrongAnswer;     // an answer replaced by a page without its marker, or -1
        TSendResult result;
    } cases[] = {
        {0, -1, srInvalidLogin}, {5, 0, srInvalidLogin},   {5, 1, srInvalidSelection},
        {5, 2, srInvalidSearch}, {3, -1, srInvalidInsert}, {5, 4, srInvalidInsert},
    };
    for (const auto& c : cases) {
        Script script;
        script.answers.assign(mantis.begin(), mantis.begin() + c.answers);
        // Only the content is replaced and the page name stays right, so these cases show that the
        // name alone does not pass a step.
        if (c.wrongAnswer >= 0)
            script.answers[c.wrongAnswer].second = "<p>Your account may be disabled</p>";
        EXPECT_EQ(Post<THTTPMantisSendReport>(script), c.result) << c.answers << " " << c.wrongAnswer;
    }

    // A project that the list does not hold.
    TTrackerPosting posting = Posting();
    posting.Project = "Unknown";
    Script script;
    script.answers = mantis;
    // The script is the one that succeeds for "Monitor". The selection request still goes out with
    // an empty id, and its answer must not be taken as a selection of "Unknown".
    EXPECT_EQ(Post<THTTPMantisSendReport>(script, posting), srInvalidSelection);
    EXPECT_EQ(script.requests[1].fields, std::vector<std::string>{"project_id="});
}

TEST(QzbugTrackers, BugzillaNewAndFoundEntries)
{
    Script fresh;
    // One marker per step: the relogin link, the query link, the form, the new entry's link, the
    // attachment's link. The attachment is a request of its own here, made after the entry exists.
    fresh.answers = {{"enter_bug.cgi", "<a href=\"relogin.cgi\">Log out</a>"},
                     {"buglist.cgi", "<a href=\"query.cgi?format=specific\">Search</a>"},
                     {"enter_bug.cgi",
                      "<form action=\"post_bug.cgi\"><input name=\"product\" value=\"Monitor\">"
                      "<select name=\"version\"><option value=\"2.1\" selected>2.1</option></select>"},
                     {"post_bug.cgi", "<a href=\"show_bug.cgi?id=5\"></a><input name=\"id\" value=\"5\">"},
                     {"attachment.cgi", "<a href=\"attachment.cgi?id=9\">"}};
    ASSERT_EQ(Post<THTTPBugzillaSendReport>(fresh), srOK);
    ASSERT_EQ(fresh.requests.size(), 5u);
    EXPECT_EQ(Field(fresh.requests[0], "Bugzilla_password"), "secret");
    EXPECT_EQ(fresh.requests[1].method, rmGET);
    EXPECT_EQ(Field(fresh.requests[1], "content"), "1A2B (EAccessViolation)");
    EXPECT_EQ(Field(fresh.requests[3], "version"), "2.1");
    EXPECT_EQ(Field(fresh.requests[3], "short_desc"), "[v2.1 - 1]: 1A2B (EAccessViolation)");
    // The fetched form holds no such field, so the client has to add it.
    EXPECT_EQ(Field(fresh.requests[3], "form_name"), "enter_bug");
    // The id comes out of the answer to the step before: "show_bug.cgi?id=5" makes the file go to
    // entry 5.
    EXPECT_EQ(Field(fresh.requests[4], "bugid"), "5");
    EXPECT_EQ(fresh.requests[4].files, std::vector<std::string>{"data=C:\\temp\\BugReport.zip"});

    const std::string found = "<a href=\"query.cgi?x\"></a><a href=\"show_bug.cgi?id=5\">";
    const std::string form = "<input name=\"form_name\" value=\"process_bug\">"
                             "<input name=\"short_desc\" value=\"[v2.1 - 1]: 1A2B (EAccessViolation)\">";
    // The two runs differ only in the radio button that offers to reopen. Its presence means the
    // entry is closed, and the posting ends before process_bug.cgi is asked; otherwise the count
    // goes from 1 to 2.
    for (const bool closed : {false, true}) {
        Script script;
        script.answers = {{"enter_bug.cgi", "relogin.cgi"},
                          {"buglist.cgi", found},
                          {"show_bug.cgi", form + (closed ? "<input type=radio value=\"reopen\">" : "")},
                          {"process_bug.cgi", "show_bug.cgi?id=5"}};
        EXPECT_EQ(Post<THTTPBugzillaSendReport>(script), closed ? srBugClosed : srOK);
        ASSERT_EQ(script.requests.size(), closed ? 3u : 4u);
        EXPECT_EQ(script.requests[2].fields, std::vector<std::string>{"id=5"});
        if (!closed) {
            EXPECT_EQ(Field(script.requests[3], "short_desc"), "[v2.1 - 2]: 1A2B (EAccessViolation)");
            EXPECT_EQ(Field(script.requests[3], "knob"), "none");
        }
    }
}

TEST(QzbugTrackers, FogBugzNewAndFoundEntries)
{
    TTrackerPosting posting = Posting();
    // Replaces the empty trial id from Posting(), which is sent as the login's ID field.
    posting.ExtraFields[0] = "FogBugzTrialID=trial7";
    // With nobody to assign to, the client has to fall back on the form's selected option, value
    // 1.
    posting.AssignTo.clear();
    Script fresh;
    fresh.answers = {{"default.asp", "<a href=\"default.asp?pre=preLogOff\">"},
                     {"default.asp", "<a href=\"default.asp?searchFor=\">"},
                     {"default.asp",
                      "<input name=\"ixBug\" value=\"0\">"
                      "<select name=\"ixProject\"><option value=\"2\">Monitor</option></select>"
                      "<select name=\"ixArea\"><option value=\"6\">Monitor: Crash</option></select>"
                      "<select name=\"ixPersonAssignedTo\"><option value=\"1\" selected>Anybody</option>"
                      "</select>"},
                     {"default.asp", "<a href=\"default.asp?command=resolve&ixBug=3\">"}};
    ASSERT_EQ(Post<THTTPFogBugzSendReport>(fresh, posting), srOK);
    ASSERT_EQ(fresh.requests.size(), 4u);
    EXPECT_EQ(Field(fresh.requests[0], "ID"), "trial7");
    EXPECT_EQ(Field(fresh.requests[1], "searchFor"), "1A2B (EAccessViolation)");
    EXPECT_EQ(fresh.requests[3].page, "default.asp?pre=preSubmitBug");
    EXPECT_EQ(Field(fresh.requests[3], "ixProject"), "2");
    // Areas are listed as "project: category", so the category "Crash" must be looked up as
    // "Monitor: Crash" to give 6.
    EXPECT_EQ(Field(fresh.requests[3], "ixArea"), "6");
    EXPECT_EQ(Field(fresh.requests[3], "ixPersonAssignedTo"), "1");
    EXPECT_EQ(Field(fresh.requests[3], "sTitle"), "[v2.1 - 1]: 1A2B (EAccessViolation)");
    EXPECT_EQ(fresh.requests[3].files, std::vector<std::string>{"File1=C:\\temp\\BugReport.zip"});

    // In the search answer the id follows "&amp;", and it must still be read as 3. The release
    // notes link marks a closed entry and stops the posting at three requests.
    for (const bool closed : {false, true}) {
        Script script;
        script.answers = {
            {"default.asp", "pre=preLogOff"},
            {"default.asp", "searchFor=<a href=\"default.asp?pgx=EV&amp;ixBug=3\">"},
            {"default.asp", std::string("<input name=\"OK\" value=\"OK\">"
                                        "<input name=\"sTitle\" value=\"[v2.1 - 7]: 1A2B (E)\">") +
                                (closed ? "<a href=\"default.asp?pg=pgEditReleaseNotes\">" : "")},
            {"default.asp", "command=resolve"}};
        EXPECT_EQ(Post<THTTPFogBugzSendReport>(script, posting), closed ? srBugClosed : srOK);
        ASSERT_EQ(script.requests.size(), closed ? 3u : 4u);
        EXPECT_EQ(Field(script.requests[2], "ixBug"), "3");
        if (!closed) {
            // The title is the form's own, "(E)" and all, with only the count raised from 7 to 8;
            // it is not built anew from the posting.
            EXPECT_EQ(Field(script.requests[3], "sTitle"), "[v2.1 - 8]: 1A2B (E)");
        }
    }
}

TEST(QzbugTrackers, ResultTexts)
{
    TQzTexts texts;
    for (int i = 0; i < kMessageTypeCount; ++i)
        texts[i] = QzVals[i];
    THTTPResponse response;
    response.ErrorCode = 12029;
    response.ErrorMessage = "no server";
    // The response holds an error throughout, to show that these two results give no text whatever
    // it contains.
    EXPECT_EQ(TrackerResultText(srOK, response, texts), "");
    EXPECT_EQ(TrackerResultText(srBugClosed, response, texts), "");
    EXPECT_EQ(TrackerResultText(srInvalidLogin, response, texts),
              "Invalid login request.\r\n\r\nError Code: 12029\r\nError Message: \"no server\"");
    for (TSendResult result :
         {srUnknownError, srInvalidSelection, srInvalidSearch, srInvalidInsert, srInvalidModify})
        EXPECT_NE(TrackerResultText(result, response, texts).find("\r\n\r\nError Code: 12029"),
                  std::string::npos);
}

// The send window's bar through a posting: fixed steps first, then a quarter plus three
// quarters of the transfer (rounded half to even), and the closing states leave it.
TEST(QzbugTrackers, SendStateProgressPositions)
{
    // The transfer's share is rounded before 25 is added: for 2 it is 1.5, rounded to 2, giving
    // 27, whereas rounding 26.5 would give 26. For 6 it is 4.5, rounded to 4, giving 29. A
    // position of -1 means the bar is left where it is.
    struct Case {
        TSendState state;
        int value;
        int position;
    } cases[] = {
        {ssConnecting, 0, 5},     {ssConnected, 0, 10},    {ssLogin, 0, 15},      {ssSelectProject, 0, 20},
        {ssSearching, 0, 25},     {ssModifying, 0, 25},    {ssSending, 40, 55},   {ssSending, 100, 100},
        {ssSending, 2, 27},       {ssSending, 6, 29},      {ssModifying, 10, 33}, {ssSent, 50, -1},
        {ssDisconnecting, 0, -1}, {ssDisconnected, 0, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SendStateProgress(c.state, c.value), c.position) << c.state << " " << c.value;
}
