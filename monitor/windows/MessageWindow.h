#pragma once

// TFormMessage: one line of text that closes itself after 1500 ms; or, as a
// notice, a text of several lines that stays until OK is pressed.

#include "windowing/Form.h"

class TBevel;
class TButton;
class TLabel;
class TTimer;

class TFormMessage : public TForm {
public:
    explicit TFormMessage(TComponent* owner);

    void SetMessageText(const std::string& text);
    // The text as a notice: wrapped on as many lines as it takes, the window
    // grown to show them all (within the screen), and shown until OK is pressed.
    void SetNoticeText(const std::string& text);

private:
    void Timer1Timer();

    TBevel& Bevel1;
    TLabel& MessageText;
    TButton& MessageButton;
    TTimer& Timer1;
};
