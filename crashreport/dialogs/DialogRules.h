// Rules of the reporter's dialogs that need no system: which blocks the classic dialog
// shows and where they go, the reproduce request's layout, the dialog fonts' faces, the own
// caption's colours, the e-mail test and what ends the program after the dialogs.
#pragma once

#include "base/Qztypes.h"

#include <cstdint>
#include <functional>
#include <string>

namespace crashreport {

class TQuenzelModuleOptions;

// The dialog types in the order the presenter numbers them ("next dialog").
enum TQzNextDialog : int { ndNone = 0, ndMessageBox = 1, ndClassic = 2, ndDetailed = 3 };

// The Terminate/Restart choice appears once more reports than the option's number were
// made in this run.
bool TerminateChoiceShown(TTerminateBtnOperation operation, std::int32_t errorsNumberToShow,
                          int reportsInRun);
bool TerminateChoiceShown(const TQuenzelModuleOptions& options, int reportsInRun);
// Sending is offered: a send mode is set, the report is no duplicate and the option shows it.
bool SendOptionShown(const TQuenzelModuleOptions& options, bool duplicate);
// The first show of a report sounds the error beep, unless it is a message box.
bool BeepsOnShow(bool firstShow, int nextDialog);

enum class TQzEndAction { None, Terminate, Restart };
TQzEndAction EndActionAfterDialogs(bool terminateFlag, TTerminateBtnOperation operation);

// An address the dialogs keep: it has the at sign and a full stop anywhere.
bool IsValidEmail(const std::string& address);
// Puts the address as the value of report item 3.3 (after "\r\n  3.3 ", from after the next
// ": " up to the next CRLF); the text unchanged without the item.
std::string WithReportEmail(const std::string& report, const std::string& address);

// Faces and size of the dialog fonts for the user's character set.
struct TQzFontFaces {
    int points;
    const char* caption;
    const char* fixed;
    const char* list;
};
TQzFontFaces DialogFontFaces(std::uint8_t userCharSet);

// The own caption's band: its colour before each step of the fill (0x00BBGGRR).
std::uint32_t CaptionBandStart(bool active);
std::uint32_t CaptionBandStep(std::uint32_t colour);

// Pixel rectangles of the dialogs' controls.
struct TQzPlace {
    bool shown = false;
    int x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const TQzPlace&, const TQzPlace&) = default;
};

// The fonts the classic dialog measures with.
enum class TQzFontKind { Message, Bold, Click, Fixed };
struct TQzTextSize {
    int width = 0;
    int height = 0;
};
// The size of a text in a font, wrapped at `wrapWidth` pixels (0: one line, not wrapped).
using TQzMeasure = std::function<TQzTextSize(TQzFontKind font, const std::string& text, int wrapWidth)>;

struct TQzClassicInput {
    std::string header, message, terminateText, pleaseText, descriptionText, seeDetailsText, clickText,
        reproduceText, emailText, sendText, rightText, customText;
    bool terminateChoice = false;
    bool sendOption = false;
    bool detailsLink = false;
    bool reproduceBox = false;
    bool customButton = false;
    int borderHeight = 1; // the system's border height
    int frameHeight = 6;  // both dialog frames together
    int captionHeight = 18;
};

struct TQzClassicLayout {
    TQzPlace header, message, terminate, please, description, seeDetails, link, reproduceLabel, reproduceEdit,
        emailLabel, emailEdit, custom, send, right;
    int width = 419;
    int height = 0;
};

// The classic dialog's blocks from the top: header in the white band, message, the
// Terminate/Restart box, the send request, the details link, the description, the e-mail
// field and the buttons, with gaps of 10, 2 and 12 pixels and 397-pixel texts.
TQzClassicLayout LayoutClassicDialog(const TQzClassicInput& input, const TQzMeasure& measure);
// Width of a button: its caption without "&" in the message font, plus borders and 16, at
// least 75.
int ClassicButtonWidth(const std::string& caption, int borderHeight, const TQzMeasure& measure);

// The reproduce request: the label's height decides the edit's and the window's growth.
struct TQzRequestLayout {
    TQzPlace label, edit, ok;
    int grow = 0; // pixels the window grows by
};
TQzRequestLayout LayoutReproduceRequest(int windowWidth, int windowHeight, int labelHeight);

} // namespace crashreport
