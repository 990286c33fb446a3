#pragma once

// TFormMessage: one line of text that closes itself after 1500 ms.

#include "windowing/Form.h"

class TButton;
class TLabel;
class TTimer;

class TFormMessage : public TForm {
public:
    explicit TFormMessage(TComponent* owner);

    void SetMessageText(const std::string& text);

private:
    void Timer1Timer();

    TLabel& MessageText;
    TButton& MessageButton;
    TTimer& Timer1;
};
