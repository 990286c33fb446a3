#include "windows/QuestionWindow.h"

#include "windowing/Button.h"
#include "widgets/Label.h"

TOKBottomDlg::TOKBottomDlg(TComponent* owner, std::uint8_t& confirmResult)
    : TForm(owner, "OKBottomDlg",
            DialogParams(L"TOKBottomDlg", "Dialog", 384, 170, TPosition::poScreenCenter)),
      confirmResult_(confirmResult),
      AskQuestion((
          TComponent::Create<TBevel>(*this, this, "Bevel1", 8, 8, 362, 80),
          TComponent::Create<TLabel>(*this, this, "AskQuestion", "", 16, 16, 346, 64, TAlignment::taCenter))),
      OKBtn(TComponent::Create<TButton>(*this, this, "OKBtn", "OK", 110, 100)),
      CancelBtn(TComponent::Create<TButton>(*this, this, "CancelBtn", "Cancel", 196, 100))
{
    OKBtn.SetModalResult(mrOk);
    OKBtn.SetDefault(true);
    OKBtn.OnClick = [this] { confirmResult_ = 1; };
    CancelBtn.SetModalResult(mrCancel);
    CancelBtn.OnClick = [this] { confirmResult_ = 0; };
    SetDefaultButton(&OKBtn);
    SetCancelButton(&CancelBtn);
}

void TOKBottomDlg::SetQuestion(const std::string& text)
{
    AskQuestion.SetCaption(text);
}

void TOKBottomDlg::FormClose()
{
    // Any way out but OK answers Cancel.
    if (ModalResult() != mrOk)
        confirmResult_ = 0;
}
