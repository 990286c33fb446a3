#!/usr/bin/python3
"""Stand-ins of three web bug trackers, for the tests of the reporter's tracker clients.

    tracker_server.py start STATE_DIR   serve in the background; the port goes to STATE_DIR/port
    tracker_server.py stop STATE_DIR    end the server started for STATE_DIR

On 127.0.0.1, over HTTP/1.1, minimal pages with the field names and markers the clients read:
    /mantis/...    login.php, set_project.php, view_all_set.php, bug_report_advanced_page.php,
                   bug_report.php, bug_update_page.php, bug_update.php (and the pages they lead to)
    /bugzilla/...  enter_bug.cgi, buglist.cgi, post_bug.cgi, attachment.cgi, show_bug.cgi,
                   process_bug.cgi
    /fogbugz/...   default.asp (logon, search, new entry, edit, submit)
They prove what is sent and how the markers are read, nothing about any real tracker.
User "reporter", password "secret"; the Mantis projects are "Monitor" and "Recorder".
    GET /control/reset                       forgets every entry
    GET /control/set?site=S&status=closed    every entry of site S closed
    GET /control/set?site=S&count=N          the counter of every entry of site S set to N
Every request is logged to STATE_DIR/requests.log as "<method> <path> <Authorization or ->";
the entries are written to STATE_DIR/bugs.txt as "site|number|status|summary|attached file"
after every change, attached files to STATE_DIR/uploads/<site>-<number>-<field>=<file name>.
"""
import email.parser
import email.policy
import html
import http.server
import os
import re
import threading
import urllib.parse

import standin

USER, PASSWORD = "reporter", "secret"


class Trackers(standin.Activity):
    def __init__(self, state):
        super().__init__()
        self.state = state
        self.reset()

    def reset(self):
        self.bugs = {"mantis": {}, "bugzilla": {}, "fogbugz": {}}  # number -> dict
        self.logged_in = {"mantis": False, "bugzilla": False, "fogbugz": False}
        self.search = {"mantis": "", "bugzilla": "", "fogbugz": ""}
        self.write_bugs()

    def add(self, site, summary, fields):
        number = len(self.bugs[site]) + 1
        self.bugs[site][number] = {"summary": summary, "status": "open", "file": "", "fields": fields}
        return number

    def matches(self, site, text):
        return [n for n, bug in sorted(self.bugs[site].items()) if text and text in bug["summary"]]

    def write_bugs(self):
        lines = []
        for site, bugs in sorted(self.bugs.items()):
            for number, bug in sorted(bugs.items()):
                lines.append("%s|%d|%s|%s|%s" % (site, number, bug["status"], bug["summary"], bug["file"]))
        path = os.path.join(self.state, "bugs.txt")
        with open(path + ".new", "w") as f:
            f.write("".join(line + "\n" for line in lines))
        os.replace(path + ".new", path)

    def store_file(self, site, number, field, filename, payload):
        folder = os.path.join(self.state, "uploads")
        os.makedirs(folder, exist_ok=True)
        name = os.path.basename("%s-%d-%s=%s" % (site, number, field, filename.replace("\\", "/")))
        with open(os.path.join(folder, name), "wb") as f:
            f.write(payload)
        self.bugs[site][number]["file"] = name


def options(name, items, selected=None):
    return '<select name="%s">%s</select>' % (name, "".join(
        '<option value="%s"%s>%s</option>' % (value, " selected" if value == selected else "", html.escape(title))
        for value, title in items))


def inputs(**values):
    return "".join('<input type="hidden" name="%s" value="%s">' % (name, html.escape(str(value)))
                   for name, value in values.items())


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, format, *args):
        pass

    # Request parts.
    def fields(self):
        query = urllib.parse.urlsplit(self.path).query
        values = {k: v[-1] for k, v in urllib.parse.parse_qs(query, keep_blank_values=True).items()}
        files = {}
        if self.command == "POST":
            length = int(self.headers.get("Content-Length", "0"))
            body = self.rfile.read(length) if length else b""
            kind = self.headers.get("Content-Type", "")
            if kind.startswith("multipart/form-data"):
                head = ("Content-Type: %s\r\n\r\n" % kind).encode()
                message = email.parser.BytesParser(policy=email.policy.HTTP).parsebytes(head + body)
                for part in message.iter_parts():
                    name = part.get_param("name", header="content-disposition")
                    filename = part.get_param("filename", header="content-disposition")
                    payload = part.get_payload(decode=True) or b""
                    if filename is not None:
                        files[name] = (filename, payload)
                    else:
                        values[name] = payload.decode("latin-1")
            else:
                for k, v in urllib.parse.parse_qs(body.decode("latin-1"), keep_blank_values=True).items():
                    values[k] = v[-1]
        return values, files

    def reply(self, status, page="", location=None):
        body = ("<html><body>%s</body></html>" % page).encode("latin-1", "replace")
        self.send_response(status)
        if location:
            self.send_header("Location", location)
        self.send_header("Content-Type", "text/html")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        self.handle_request()

    def do_POST(self):
        self.handle_request()

    def handle_request(self):
        owner = self.server.owner
        owner.log(owner.state, "%s %s %s" % (self.command, self.path, self.headers.get("Authorization", "-")))
        values, files = self.fields()
        path = urllib.parse.urlsplit(self.path).path
        parts = path.strip("/").split("/")
        site, page = (parts[0], parts[-1]) if len(parts) >= 2 else ("", "")
        with owner.lock:
            handler = getattr(self, "%s_%s" % (site, re.sub(r"\W", "_", page)), None)
            if site == "control":
                self.control(page, values)
            elif handler is None:
                self.reply(404, "Not Found")
            else:
                handler(values, files)
            owner.write_bugs()

    def control(self, page, values):
        owner = self.server.owner
        if page == "reset":
            owner.reset()
        elif page == "set":
            for bug in owner.bugs.get(values.get("site", ""), {}).values():
                if values.get("status"):
                    bug["status"] = values["status"]
                if values.get("count"):
                    bug["summary"] = re.sub(r" - \d+\]", " - %s]" % values["count"], bug["summary"])
        self.reply(200, "done")

    def login(self, site, user, password):
        ok = user == USER and password == PASSWORD
        self.server.owner.logged_in[site] = ok
        return ok

    def logged_in(self, site):
        if not self.server.owner.logged_in[site]:
            self.reply(200, "Please log in.")
            return False
        return True

    # Mantis.
    def mantis_login_php(self, values, files):
        if self.login("mantis", values.get("username"), values.get("password")):
            self.reply(302, location="/mantis/login_select_proj_page.php")
        else:
            self.reply(200, "Your account may be disabled or the username/password you entered is incorrect.")

    def mantis_login_select_proj_page_php(self, values, files):
        if self.logged_in("mantis"):
            self.reply(200, '<form action="set_project.php">%s</form>' % options(
                "project_id", [("4", "Monitor"), ("5", "Recorder")]))

    def mantis_set_project_php(self, values, files):
        if self.logged_in("mantis"):
            self.server.owner.project = values.get("project_id", "")
            self.reply(302, location="/mantis/my_view_page.php")

    def mantis_my_view_page_php(self, values, files):
        chosen = getattr(self.server.owner, "project", "")
        projects = {"4": "Monitor", "5": "Recorder"}
        if chosen in projects:
            self.reply(200, options("project_id", [(chosen, projects[chosen])], chosen))
        else:
            self.reply(200, "No project chosen.")

    def mantis_view_all_set_php(self, values, files):
        if self.logged_in("mantis"):
            self.server.owner.search["mantis"] = values.get("search", "")
            self.reply(302, location="/mantis/view_all_bug_page.php")

    def mantis_view_all_bug_page_php(self, values, files):
        owner = self.server.owner
        rows = "".join('<a href="bug_update_page.php?bug_id=%07d">edit</a>' % n
                       for n in owner.matches("mantis", owner.search["mantis"]))
        self.reply(200, '<input type="submit" name="reset_query_button" value="Reset">%s' % rows)

    def mantis_bug_report_advanced_page_php(self, values, files):
        if self.logged_in("mantis"):
            self.reply(200, '<form method="post" enctype="multipart/form-data" action="bug_report.php">' +
                       inputs(m_id="0", project_id="4", platform="PC", report_stay="") +
                       options("handler_id", [("0", ""), ("3", "lead")]) +
                       options("category", [("General", "General"), ("Crash", "Crash")]) +
                       options("severity", [("10", "feature"), ("70", "crash")], "70") +
                       options("priority", [("30", "normal")], "30") +
                       '<input name="file" type="file"></form>')

    def mantis_bug_report_php(self, values, files):
        owner = self.server.owner
        if not self.logged_in("mantis"):
            return
        if not values.get("summary") or values.get("project_id") != "4":
            self.reply(200, "APPLICATION ERROR: a required field was empty.")
            return
        number = owner.add("mantis", values["summary"], values)
        if "file" in files:
            owner.store_file("mantis", number, "file", *files["file"])
        self.reply(200, 'Operation successful. <a href="view.php?id=%d">View</a>' % number)

    def mantis_bug_update_page_php(self, values, files):
        owner = self.server.owner
        bug = owner.bugs["mantis"].get(int(values.get("bug_id", "0") or 0))
        if not self.logged_in("mantis") or bug is None:
            if bug is None:
                self.reply(200, "Issue not found.")
            return
        status = {"open": "10", "resolved": "80", "closed": "90"}.get(bug["status"], "10")
        self.reply(200, '<form method="post" action="bug_update.php">' +
                   inputs(bug_id=values["bug_id"], update_mode="1") +
                   options("category", [("Crash", "Crash")], "Crash") +
                   options("severity", [("70", "crash")], "70") +
                   options("status", [("10", "new"), ("80", "resolved"), ("90", "closed")], status) +
                   '<input type="text" name="summary" value="%s">' % html.escape(bug["summary"]) +
                   '<textarea name="description">%s</textarea>' % html.escape(bug["fields"].get("description", "")) +
                   '<textarea name="bugnote_text"></textarea></form>')

    def mantis_bug_update_php(self, values, files):
        owner = self.server.owner
        bug = owner.bugs["mantis"].get(int(values.get("bug_id", "0") or 0))
        if not self.logged_in("mantis") or bug is None or not values.get("summary"):
            self.reply(200, "APPLICATION ERROR")
            return
        bug["summary"] = values["summary"]
        self.reply(200, 'Operation successful. <a href="view.php?id=%s">View</a>' % values["bug_id"])

    # Bugzilla.
    def bugzilla_enter_bug_cgi(self, values, files):
        if "Bugzilla_login" in values:
            if self.login("bugzilla", values.get("Bugzilla_login"), values.get("Bugzilla_password")):
                self.reply(200, 'Enter a bug for "%s". <a href="relogin.cgi">Log out</a>' %
                           html.escape(values.get("project", "")))
            else:
                self.reply(200, "The username or password you entered is not valid.")
            return
        if not self.logged_in("bugzilla"):
            return
        if values.get("product") != "Monitor":
            self.reply(200, "No such product.")
            return
        self.reply(200, '<form method="post" action="post_bug.cgi"><a href="relogin.cgi">Log out</a>' +
                   inputs(product="Monitor", bug_status="NEW", cc="") +
                   options("version", [("1.0", "1.0"), ("2.1", "2.1")], "2.1") +
                   options("component", [("Player", "Player")], "Player") +
                   options("rep_platform", [("PC", "PC")], "PC") +
                   options("op_sys", [("Windows", "Windows")], "Windows") + '</form>')

    def bugzilla_buglist_cgi(self, values, files):
        owner = self.server.owner
        if not self.logged_in("bugzilla"):
            return
        rows = "".join('<a href="show_bug.cgi?id=%d">%d</a>' % (n, n)
                       for n in owner.matches("bugzilla", values.get("content", "")))
        self.reply(200, '<a href="query.cgi?format=specific">Search</a>%s' % rows)

    def bugzilla_post_bug_cgi(self, values, files):
        owner = self.server.owner
        if not self.logged_in("bugzilla"):
            return
        if not values.get("short_desc") or values.get("product") != "Monitor":
            self.reply(200, "You must enter a summary.")
            return
        number = owner.add("bugzilla", values["short_desc"], values)
        self.reply(200, 'Bug %d has been added. <a href="show_bug.cgi?id=%d">Show</a>%s' % (
            number, number, inputs(id=number)))

    def bugzilla_attachment_cgi(self, values, files):
        owner = self.server.owner
        bug = owner.bugs["bugzilla"].get(int(values.get("bugid", "0") or 0))
        if not self.logged_in("bugzilla") or bug is None:
            self.reply(200, "Invalid bug id.")
            return
        if "data" in files:
            owner.store_file("bugzilla", int(values["bugid"]), "data", *files["data"])
        self.reply(200, 'Attachment added. <a href="attachment.cgi?id=1">Details</a>')

    def bugzilla_show_bug_cgi(self, values, files):
        owner = self.server.owner
        bug = owner.bugs["bugzilla"].get(int(values.get("id", "0") or 0))
        if not self.logged_in("bugzilla") or bug is None:
            self.reply(200, "Bug not found.")
            return
        reopen = '<input type="radio" name="knob" value="reopen">' if bug["status"] != "open" else ""
        self.reply(200, '<form method="post" action="process_bug.cgi">' +
                   inputs(form_name="process_bug", id=values["id"], delta_ts="2026-12-13") +
                   '<input name="short_desc" value="%s">' % html.escape(bug["summary"]) + reopen +
                   options("resolution", [("", "---")], "") + '</form>')

    def bugzilla_process_bug_cgi(self, values, files):
        owner = self.server.owner
        bug = owner.bugs["bugzilla"].get(int(values.get("id", "0") or 0))
        if not self.logged_in("bugzilla") or bug is None or not values.get("short_desc"):
            self.reply(200, "Invalid request.")
            return
        bug["summary"] = values["short_desc"]
        self.reply(200, 'Changes submitted. <a href="show_bug.cgi?id=%s">Back</a>' % values["id"])

    # FogBugz.
    def fogbugz_default_asp(self, values, files):
        owner = self.server.owner
        pre, command = values.get("pre", ""), values.get("command", "")
        if pre == "preLogon":
            if self.login("fogbugz", values.get("sPerson"), values.get("sPassword")):
                self.reply(200, '<a href="default.asp?pre=preLogOff">Log Off</a>')
            else:
                self.reply(200, "Incorrect password or username.")
            return
        if not self.logged_in("fogbugz"):
            return
        if pre == "preSubmitBug":
            number = int(values.get("ixBug", "0") or 0)
            if not values.get("sTitle"):
                self.reply(200, "A title is needed.")
                return
            if number == 0:
                if values.get("ixProject") != "2":
                    self.reply(200, "Choose a project.")
                    return
                number = owner.add("fogbugz", values["sTitle"], values)
            elif number in owner.bugs["fogbugz"]:
                owner.bugs["fogbugz"][number]["summary"] = values["sTitle"]
            else:
                self.reply(200, "Case not found.")
                return
            if "File1" in files:
                owner.store_file("fogbugz", number, "File1", *files["File1"])
            self.reply(200, '<a href="default.asp?command=resolve&amp;ixBug=%d">Resolve</a>' % number)
        elif pre == "preSearch":
            rows = "".join('<a href="default.asp?pgx=EV&amp;ixBug=%d">%d</a>' % (n, n)
                           for n in owner.matches("fogbugz", values.get("searchFor", "")))
            self.reply(200, '<a href="default.asp?pre=preSearch&amp;searchFor=">Search</a>%s' % rows)
        elif command == "new":
            self.reply(200, '<form method="post" action="default.asp?pre=preSubmitBug">' +
                       inputs(command="new", ixBug="0", dtTimeStamp="1") +
                       options("ixProject", [("1", "Inbox"), ("2", "Monitor")]) +
                       options("ixArea", [("5", "Monitor: Misc"), ("6", "Monitor: Crash")]) +
                       options("ixPersonAssignedTo", [("1", "Anybody"), ("3", "lead")], "1") +
                       options("ixCategory", [("1", "Bug")], "1") + '<input type="file" name="File1"></form>')
        elif command == "edit":
            bug = owner.bugs["fogbugz"].get(int(values.get("ixBug", "0") or 0))
            if bug is None:
                self.reply(200, "Case not found.")
                return
            notes = '<a href="default.asp?pg=pgEditReleaseNotes">Release notes</a>' if bug["status"] != "open" else ""
            self.reply(200, '<form method="post" action="default.asp?pre=preSubmitBug">' +
                       inputs(command="edit", ixBug=values["ixBug"], sTitle=bug["summary"]) +
                       options("ixProject", [("2", "Monitor")], "2") +
                       '<input type="submit" name="OK" value="OK">' + notes + '</form>')
        else:
            self.reply(200, "FogBugz")


def serve(state):
    owner = Trackers(state)
    server = standin.ThreadingServer(("127.0.0.1", 0), Handler)
    server.owner = owner
    threading.Thread(target=server.serve_forever, daemon=True).start()
    standin.record_pid(state)
    standin.write_port(state, "port", server.server_address[1])
    owner.wait_idle()


if __name__ == "__main__":
    standin.main(__file__, serve, ready="port", clear=("requests.log", "bugs.txt"), label="tracker server")
