// The classic error dialog, modelled on the system's own error reporting window, and the
// request for the steps that led to the error.
#pragma once

#include "dialogs/DialogPresenter.h"

namespace crashreport {

// Runs the classic dialog (template QZL_MS_DIALOG) modally in the calling thread. It sets
// session.painted at its first paint, leaves session.nextDialog 0 (3 when the user follows
// the details link), and takes the user's choices into the session.
void RunClassicDialog(const TQzDialogReport& report, TQzDialogSession& session,
                      const TQzDialogEvents& events);

// Runs the reproduce request (template QZL_REQUEST) modally; its text becomes
// session.howToReproduce and, when not empty, a report section.
void RunReproduceRequest(const TQzDialogReport& report, TQzDialogSession& session,
                         const TQzDialogEvents& events);

} // namespace crashreport
