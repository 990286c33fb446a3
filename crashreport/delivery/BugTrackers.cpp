#include "delivery/BugTrackers.h"

#include "support/AsciiCase.h"
#include "delivery/HtmlScraping.h"
#include "delivery/Multipart.h"

#include <cstdio>
#include <stdexcept>

namespace crashreport {

namespace {

std::string ExtraField(const TTrackerPosting& posting, const std::string& name)
{
    for (const std::string& line : posting.ExtraFields) {
        auto [fieldName, value] = FieldOfLine(line);
        if (EqualsIgnoringAsciiCase(fieldName, name))
            return value;
    }
    return {};
}

// One step of a posting: the request is made ready by `fill` (which reads the last answer),
// sent, and its answer tested with each (page, wanted text) pair; true when one holds.
class TSteps {
public:
    TSteps(THTTPConnectionBase& connection, THTTPResponse& response) : c(connection), response_(response) {}

    template <class Fill>
    bool Run(const std::string& page, TRequestMethod method, Fill fill,
             std::initializer_list<std::pair<const char*, const char*>> tests)
    {
        c.SetRequest(page, method);
        fill();
        if (!c.SendRequest(response_, true))
            return false;
        for (const auto& [answerPage, wanted] : tests)
            if (c.IsSuccessfulSend(answerPage, wanted))
                return true;
        return false;
    }
    void AttachFile(const char* field, const TTrackerPosting& posting)
    {
        if (posting.AttachedFile.empty())
            return;
        c.Files.push_back(std::string(field) + "=" + posting.AttachedFile);
        c.FileNames.resize(c.Files.size());
        c.FileNames.back() = posting.AttachedFileName;
    }
    const std::string& Page() const { return c.Response().Content; }

    THTTPConnectionBase& c;

private:
    THTTPResponse& response_;
};

void AddFieldValues(THTTPConnectionBase& c, std::initializer_list<const char*> names)
{
    for (const char* name : names)
        c.AddFieldValue(name);
}

void AddDefaults(THTTPConnectionBase& c, std::initializer_list<const char*> names)
{
    for (const char* name : names)
        c.AddFieldByDefaultList(name);
}

} // namespace

std::unique_ptr<THTTPConnectionBase> THTTPSendReport::Connect(const TTrackerPosting& posting) const
{
    if (!connectionClass_)
        throw std::logic_error("No connection class for the tracker.");
    return connectionClass_(posting.TrackerURL, posting.ProxyURL);
}

TSendResult THTTPMantisSendReport::PostBug(const TTrackerPosting& p, THTTPResponse& response)
{
    std::unique_ptr<THTTPConnectionBase> connection = Connect(p);
    TSteps s(*connection, response);
    THTTPConnectionBase& c = s.c;

    c.SetSendState(ssLogin, 0);
    if (!s.Run("login.php", rmPOST,
               [&] {
                   c.AddField("return", "login_select_proj_page.php");
                   c.AddField("username", p.User);
                   c.AddField("password", p.Password);
               },
               {{"login_select_proj_page.php", "name=\"project_id\""}}))
        return srInvalidLogin;

    c.SetSendState(ssSelectProject, 0);
    const std::string listed1 = ">" + p.Project + "</option>", listed2 = " " + p.Project + "</option>";
    if (!s.Run("set_project.php", rmPOST, [&] { c.AddFieldByListTitle("project_id", p.Project); },
               {{"my_view_page.php", listed1.c_str()}, {"my_view_page.php", listed2.c_str()}}))
        return srInvalidSelection;

    c.SetSendState(ssSearching, 0);
    if (!s.Run("view_all_set.php?f=3", rmPOST,
               [&] {
                   c.AddField("type", "1");
                   c.AddField("page_number", "1");
                   c.AddField("view_type", "simple");
                   c.AddSearchText("search", p.AppVersion, p.BugId, p.ExceptionClass);
               },
               {{"view_all_bug_page.php", "name=\"reset_query_button\""},
                {"view_all_bug_page.php", "[Reset Filter]"}}))
        return srInvalidSearch;

    std::string bug = TextAfterMarker(s.Page(), "bug_update_page.php?bug_id=");
    if (bug.empty())
        bug = TextAfterMarker(s.Page(), "bug_update_advanced_page.php?bug_id=");
    const std::string lower = AsciiLowerCase(s.Page());
    if (lower.find("bug_update_page.php?bug_id=") == std::string::npos &&
        lower.find("bug_update_advanced_page.php?bug_id=") == std::string::npos) {
        if (!s.Run("bug_report_advanced_page.php", rmGET, [] {},
                   {{"bug_report_advanced_page.php", "name=\"file\" type=\"file\""}}))
            return srInvalidInsert;
        if (!s.Run("bug_report.php", rmBinaryPOST,
                   [&] {
                       AddFieldValues(c, {"m_id", "project_id"});
                       c.AddFieldByListTitle("handler_id", p.AssignTo);
                       c.AddFieldByListTitle("category", p.Category);
                       c.AddField("reproducibility", "10");
                       AddDefaults(c, {"severity", "priority"});
                       c.AddFieldValue("platform");
                       c.AddField("os", ExtraField(p, "OSType"));
                       c.AddField("os_build", ExtraField(p, "OSBuild"));
                       c.AddField("build", p.AppVersion);
                       c.AddBugSummary("summary", p.AppVersion, p.BugId, p.ExceptionClass);
                       c.AddField("description", p.ExceptionMessage);
                       c.AddField("steps_to_reproduce", ExtraField(p, "ReproduceText"));
                       c.AddField("additional_info", "");
                       c.AddField("view_state", "10");
                       c.AddFieldValue("report_stay");
                       s.AttachFile("file", p);
                   },
                   {{"bug_report.php", "href=\"view.php?id="}}))
            return srInvalidInsert;
        return srOK;
    }

    c.SetSendState(ssModifying, 0);
    if (!s.Run("bug_update_page.php", rmGET, [&] { c.AddField("bug_id", bug); },
               {{"bug_update_page.php", "name=\"severity\""}}))
        return srInvalidModify;
    c.SetRequest("bug_update.php", rmPOST);
    if (!c.GetBugCountField("summary"))
        return srOK;
    std::string status;
    SelectDefault(s.Page(), "status", status);
    if (status == "80" || status == "90")
        return srBugClosed;
    c.AddFieldValue("bug_id");
    c.AddFieldValue("update_mode");
    AddDefaults(c, {"category", "severity", "reproducibility", "reporter_id", "view_state", "handler_id",
                    "priority", "resolution"});
    for (const char* area : {"description", "additional_information", "bugnote_text"})
        c.AddFieldByTextArea(area);
    if (!c.SendRequest(response, true) || !c.IsSuccessfulSend("bug_update.php", "href=\"view.php?id="))
        return srInvalidModify;
    return srOK;
}

TSendResult THTTPBugzillaSendReport::PostBug(const TTrackerPosting& p, THTTPResponse& response)
{
    std::unique_ptr<THTTPConnectionBase> connection = Connect(p);
    TSteps s(*connection, response);
    THTTPConnectionBase& c = s.c;

    c.SetSendState(ssLogin, 0);
    if (!s.Run("enter_bug.cgi", rmPOST,
               [&] {
                   c.AddField("project", p.Project);
                   c.AddField("Bugzilla_login", p.User);
                   c.AddField("Bugzilla_password", p.Password);
               },
               {{"enter_bug.cgi", "relogin.cgi"}}))
        return srInvalidLogin;

    c.SetSendState(ssSearching, 0);
    if (!s.Run("buglist.cgi", rmGET,
               [&] {
                   c.AddField("query_format", "specific");
                   c.AddField("order", "relevance desc");
                   c.AddField("bug_status", "__all__");
                   c.AddField("product", p.Project);
                   c.AddSearchText("content", p.AppVersion, p.BugId, p.ExceptionClass);
               },
               {{"buglist.cgi", "href=\"query.cgi?"}}))
        return srInvalidSearch;

    if (AsciiLowerCase(s.Page()).find("show_bug.cgi?id=") == std::string::npos) {
        c.SetSendState(ssSelectProject, 0);
        if (!s.Run("enter_bug.cgi", rmGET, [&] { c.AddField("product", p.Project); },
                   {{"enter_bug.cgi", "action=\"post_bug.cgi\""}}))
            return srInvalidSelection;
        if (!s.Run("post_bug.cgi", rmPOST,
                   [&] {
                       c.AddFieldValue("product");
                       AddDefaults(c, {"version", "component", "rep_platform", "op_sys", "priority",
                                       "bug_severity", "target_milestone"});
                       c.AddFieldValue("bug_status");
                       c.AddField("assigned_to", p.AssignTo);
                       AddFieldValues(c, {"qa_contact", "cc", "estimated_time", "deadline", "bug_file_loc"});
                       c.AddBugSummary("short_desc", p.AppVersion, p.BugId, p.ExceptionClass);
                       c.AddField("comment", p.ExceptionMessage);
                       AddFieldValues(c, {"keywords", "dependson", "blocked"});
                       c.AddField("form_name", "enter_bug");
                   },
                   {{"post_bug.cgi", "show_bug.cgi?id="}}))
            return srInvalidInsert;
        if (!s.Run("attachment.cgi", rmBinaryPOST,
                   [&] {
                       std::string id;
                       InputValue(s.Page(), "id", id);
                       c.AddField("bugid", id);
                       c.AddField("action", "insert");
                       c.AddField("description", "FILE");
                       c.AddField("contenttypemethod", "list");
                       c.AddField("contenttypeselection", "application/octet-stream");
                       c.AddField("contenttypeentry", "");
                       for (const char* flag : {"flag_type-1", "flag_type-2", "flag_type-3", "flag_type-4"})
                           c.AddField(flag, "X");
                       c.AddField("comment", "");
                       s.AttachFile("data", p);
                   },
                   {{"attachment.cgi", "attachment.cgi"}}))
            return srInvalidInsert;
        return srOK;
    }

    c.SetSendState(ssModifying, 0);
    const std::string bug = TextAfterMarker(s.Page(), "show_bug.cgi?id=");
    if (!s.Run("show_bug.cgi", rmGET, [&] { c.AddField("id", bug); },
               {{"show_bug.cgi", "name=\"form_name\""}}))
        return srInvalidModify;
    c.SetRequest("process_bug.cgi", rmPOST);
    if (!c.GetBugCountField("short_desc"))
        return srOK;
    if (AsciiLowerCase(s.Page()).find("value=\"reopen\"") != std::string::npos)
        return srBugClosed;
    AddFieldValues(c, {"delta_ts", "longdesclength", "id", "alias"});
    AddDefaults(c, {"product", "component", "rep_platform", "op_sys", "version", "priority", "bug_severity",
                    "target_milestone"});
    AddFieldValues(c, {"newcc", "cc", "qa_contact", "bug_file_loc", "status_whiteboard", "keywords"});
    c.AddField("flag_type-6", "X");
    AddFieldValues(c, {"requestee_type-6", "dependson", "blocked"});
    c.AddFieldByTextArea("comment");
    c.AddField("knob", "none");
    c.AddFieldByDefaultList("resolution");
    AddFieldValues(c, {"dup_id", "assigned_to", "form_name"});
    if (!c.SendRequest(response, true) || !c.IsSuccessfulSend("process_bug.cgi", "show_bug.cgi?id="))
        return srInvalidModify;
    return srOK;
}

TSendResult THTTPFogBugzSendReport::PostBug(const TTrackerPosting& p, THTTPResponse& response)
{
    std::unique_ptr<THTTPConnectionBase> connection = Connect(p);
    TSteps s(*connection, response);
    THTTPConnectionBase& c = s.c;

    c.SetSendState(ssLogin, 0);
    if (!s.Run("default.asp", rmPOST,
               [&] {
                   c.AddField("pre", "preLogon");
                   c.AddField("sPerson", p.User);
                   c.AddField("sPassword", p.Password);
                   c.AddField("fRememberPassword", "0");
                   if (const std::string trial = ExtraField(p, "FogBugzTrialID"); !trial.empty())
                       c.AddField("ID", trial);
               },
               {{"default.asp", "pre=preLogOff"}}))
        return srInvalidLogin;

    c.SetSendState(ssSearching, 0);
    if (!s.Run("default.asp", rmGET,
               [&] {
                   c.AddField("pre", "preSearch");
                   c.AddField("pg", "pgList");
                   c.AddField("pgBack", "pgSearch");
                   c.AddField("search", "1");
                   c.AddField("bAlsoSearchClosedBugs", "ON");
                   c.AddSearchText("searchFor", p.AppVersion, p.BugId, p.ExceptionClass);
               },
               {{"default.asp", "searchFor="}}))
        return srInvalidSearch;

    const std::string lower = AsciiLowerCase(s.Page());
    if (lower.find("default.asp?pg=pgeditbug") == std::string::npos &&
        lower.find("default.asp?pgx=ev&amp;ixbug=") == std::string::npos) {
        c.SetSendState(ssSelectProject, 0);
        if (!s.Run("default.asp", rmGET,
                   [&] {
                       c.AddField("command", "new");
                       c.AddField("pg", "pgEditBug");
                   },
                   {{"default.asp", ""}}))
            return srInvalidInsert;
        if (!s.Run("default.asp?pre=preSubmitBug", rmBinaryPOST,
                   [&] {
                       AddFieldValues(c, {"command", "dtTimeStamp", "ixBug", "ixBugEventLatest",
                                          "ixPersonLastOwner", "ixDiscussTopic", "ixScreenshot",
                                          "sOriginalTitle"});
                       c.AddBugSummary("sTitle", p.AppVersion, p.BugId, p.ExceptionClass);
                       c.AddField("sEvent", p.ExceptionMessage);
                       c.AddFieldByListTitle("ixProject", p.Project);
                       c.AddFieldByListTitle("ixArea", p.Project + ": " + p.Category);
                       if (p.AssignTo.empty())
                           c.AddFieldByDefaultList("ixPersonAssignedTo");
                       else
                           c.AddFieldByListTitle("ixPersonAssignedTo", p.AssignTo);
                       AddDefaults(c, {"ixCategory", "ixFixFor"});
                       c.AddField("ixPriority", "1");
                       AddFieldValues(c, {"sDueDate", "sDueTime"});
                       c.AddField("hrsCurrEstNew", "");
                       c.AddFieldValue("hrsElapsedNew");
                       s.AttachFile("File1", p);
                   },
                   {{"default.asp", "command=resolve"}}))
            return srInvalidInsert;
        return srOK;
    }

    c.SetSendState(ssModifying, 0);
    const std::string bug = TextAfterMarker(s.Page(), "ixBug=");
    if (!s.Run("default.asp", rmGET,
               [&] {
                   c.AddField("pg", "pgEditBug");
                   c.AddField("command", "edit");
                   c.AddField("ixBug", bug);
               },
               {{"default.asp", "name=\"OK\""}}))
        return srInvalidModify;
    c.SetRequest("default.asp?pre=preSubmitBug", rmBinaryPOST);
    if (!c.GetBugCountField("sTitle"))
        return srOK;
    if (AsciiLowerCase(s.Page()).find("default.asp?pg=pgeditreleasenotes") != std::string::npos)
        return srBugClosed;
    AddFieldValues(c, {"command", "dtTimeStamp", "ixBug", "ixBugEventLatest", "ixPersonLastOwner",
                       "ixDiscussTopic", "ixScreenshot", "sOriginalTitle", "sEvent"});
    AddDefaults(c, {"ixProject", "ixArea", "ixPersonAssignedTo", "ixCategory", "ixFixFor", "ixPriority"});
    AddFieldValues(c, {"sDueDate", "sDueTime", "hrsCurrEstNew", "hrsElapsedNew"});
    if (!c.SendRequest(response, true) || !c.IsSuccessfulSend("default.asp", "command=resolve"))
        return srInvalidModify;
    return srOK;
}

TSendResult SendWebTrakerReport(const THTTPConnectionClass& connectionClass, THTTPSendReport& report,
                                const TTrackerPosting& posting, THTTPResponse& response)
{
    report.SetHTTPConnectionClass(connectionClass);
    return report.PostBug(posting, response);
}

std::string TrackerResultText(TSendResult result, const THTTPResponse& response, const TQzTexts& texts)
{
    TMessageType message;
    switch (result) {
    case srOK:
    case srBugClosed:
        return {};
    case srInvalidLogin:
        message = mtSend_InvalidLoginMsg;
        break;
    case srInvalidSelection:
        message = mtSend_InvalidSelectionMsg;
        break;
    case srInvalidSearch:
        message = mtSend_InvalidSearchMsg;
        break;
    case srInvalidInsert:
        message = mtSend_InvalidInsertMsg;
        break;
    case srInvalidModify:
        message = mtSend_InvalidModifyMsg;
        break;
    default:
        message = mtSend_UnknownErrorMsg;
        break;
    }
    return texts[message] + "\r\n\r\nError Code: " + std::to_string(response.ErrorCode) +
           "\r\nError Message: \"" + response.ErrorMessage + "\"";
}

} // namespace crashreport
