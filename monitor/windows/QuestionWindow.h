#pragma once

// TOKBottomDlg: an OK/Cancel question. The answer goes to the byte it is
// given: 1 for OK, 0 for Cancel, Escape or closing the window.

#include "windowing/Form.h"

#include <cstdint>

class TButton;
class TLabel;

class TOKBottomDlg : public TForm {
public:
    TOKBottomDlg(TComponent* owner, std::uint8_t& confirmResult);

    void SetQuestion(const std::string& text);

protected:
    void FormClose() override;

private:
    std::uint8_t& confirmResult_; // the main window's ConfirmResult
    TLabel& AskQuestion;
    TButton& OKBtn;
    TButton& CancelBtn;
};
