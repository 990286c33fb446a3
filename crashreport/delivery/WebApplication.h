// The web programs the reporter recognises (CGI, WinCGI, ISAPI; IntraWeb is never diverted
// here) and the HTML error page it answers them with instead of a dialog.
#pragma once

#include "report/ReportText.h"

#include <windows.h>
#include <httpext.h>

#include <string>

namespace crashreport {

// The process's main module is a console program.
bool IsConsoleProgram();
// A console program with REQUEST_METHOD in its environment.
bool IsCGI();
// The output file of a WinCGI run is noted for SendWebErrorPage.
bool IsWinCGI();
// `module` is a library that exports HttpExtensionProc.
bool IsISAPI(HMODULE module);
// No IntraWeb server controller is ever diverted in this reporter.
bool IsIntraWeb();
bool IsWebApplication(HMODULE module);
// Neither a web program nor a console program.
bool CanShowWindows(HMODULE module);

// A new page of the module's template with a new page marker (kept until the next page).
std::string BuildHTMLPage(const std::string& layout, const std::string& content, const std::string& title);
std::string GenerateHTML(const std::string& layout, const std::string& text, bool okButton,
                         const std::string& title);
// The marker of the last page built; empty before the first.
std::string LastPageMarker();

// ISAPI: the extension control block of the current request, noted by the reporter's
// replacement of HttpExtensionProc, which puts its own client-write routine into the block;
// the server's routine is noted with it.
using TWriteClient = decltype(EXTENSION_CONTROL_BLOCK::WriteClient);
void NoteISAPIRequest(EXTENSION_CONTROL_BLOCK* block, TWriteClient serverWriteClient);
// The request of `block` has ended: the server may free the block, which is no longer answered
// through.
void ForgetISAPIRequest(EXTENSION_CONTROL_BLOCK* block);
// The server's client-write routine of the block noted (null before the first request).
TWriteClient ServerWriteClient();
// True while the reporter's error page goes out through the block.
bool SendingISAPIErrorPage();

// Writes the page to the web client of this kind of program; false with the last error
// eeShowError when it cannot.
bool SendWebErrorPage(HMODULE module, const std::string& page);
// Without an IntraWeb application: false, last error eeShowError.
bool ShowIntraWebErrorPage();

// The web output of a report text (or an exception's message): `execute` becomes the answer of
// the page's delivery; for a program that is no web program nothing happens.
void DeliverErrorPage(HMODULE module, const std::string& text, const std::string& layout,
                      const TQzTexts& texts, bool& execute);

} // namespace crashreport
