// Identifiers of the reporter dialogs' templates and controls (shared by the resource script
// and the code).
#pragma once

namespace crashreport {

// The classic dialog (QZL_MS_DIALOG).
#define QZL_MS_HEADER 102
#define QZL_MS_MESSAGE 103
#define QZL_MS_TERMINATE 104
#define QZL_MS_PLEASE 105
#define QZL_MS_DESCRIPTION 106
#define QZL_MS_SEE_DETAILS 107
#define QZL_MS_HOW_TO_REPRODUCE 108
#define QZL_MS_REPRODUCE_EDIT 109
#define QZL_MS_EMAIL_LABEL 110
#define QZL_MS_EMAIL_EDIT 111
#define QZL_MS_SEND 1000
#define QZL_MS_RIGHT 1001
#define QZL_MS_CUSTOM 1002

// The reproduce request (QZL_REQUEST).
#define QZL_REQUEST_LABEL 100
#define QZL_REQUEST_EDIT 101

// The detailed dialog (QZL_DIALOG).
#define QZL_LABEL 101
#define QZL_OK 2 // also the cancel command
#define QZL_TERMINATE 3
#define QZL_DETAILS 4
#define QZL_CUSTOM 5
#define QZL_TABS 1000
#define QZL_LINE 2000
#define QZL_SEND 3000
#define QZL_SCREENSHOT 4000
#define QZL_COPY 5000

// Its pages (QZL_TAB_*): the header label and the content.
#define QZL_PAGE_HEADER 102
#define QZL_PAGE_CONTENT 103
// The send window (QZL_SERVER).
#define QZL_SERVER_STATUS 100
#define QZL_SERVER_PROGRESS 101

} // namespace crashreport
