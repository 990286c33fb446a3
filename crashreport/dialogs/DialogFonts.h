// The fonts every reporter dialog uses, made from the system's non-client metrics and the
// user's character set; created when a dialog starts and deleted with it.
#pragma once

#include "support/WinHandles.h"

#include <windows.h>

namespace crashreport {

class TQzDialogFonts {
public:
    // `window` gives the device for the fixed fonts' pixel size.
    explicit TQzDialogFonts(HWND window);

    HFONT Caption() const { return caption_.Get(); } // own-drawn captions
    HFONT Message() const { return message_.Get(); } // labels, buttons, check boxes
    HFONT Link() const { return link_.Get(); }       // the support link
    HFONT Click() const { return click_.Get(); }     // the classic dialog's "click here"
    HFONT Bold() const { return bold_.Get(); }       // the classic dialog's headings
    HFONT Fixed() const { return fixed_.Get(); }     // rich-edit pages, description edits
    HFONT List() const { return list_.Get(); }       // list views

private:
    FontHandle caption_, message_, link_, click_, bold_, fixed_, list_;
};

} // namespace crashreport
