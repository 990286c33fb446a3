#include "windows/MessageWindow.h"

#include "windowing/Button.h"
#include "widgets/Label.h"
#include "runtime/Timer.h"

namespace {

FormParams MessageFormParams()
{
    FormParams params;
    params.className = L"TFormMessage";
    params.caption = "Message";
    params.width = 340;
    params.height = 140;
    params.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    params.exStyle = WS_EX_DLGMODALFRAME | WS_EX_TOPMOST;
    params.position = TPosition::poOwnerFormCenter;
    return params;
}

} // namespace

TFormMessage::TFormMessage(TComponent* owner)
    : TForm(owner, "FormMessage", MessageFormParams()),
      MessageText((
          TComponent::Create<TBevel>(*this, this, "Bevel1", 8, 8, 318, 50),
          TComponent::Create<TLabel>(*this, this, "MessageText", "", 16, 24, 302, 20, TAlignment::taCenter))),
      MessageButton(TComponent::Create<TButton>(*this, this, "MessageButton", "OK", 130, 70)),
      Timer1(TComponent::Create<TTimer>(*this, "Timer1", 1500, true))
{
    MessageButton.SetModalResult(mrOk);
    MessageButton.SetDefault(true);
    SetDefaultButton(&MessageButton);
    Timer1.OnTimer = [this] { Timer1Timer(); };
}

void TFormMessage::SetMessageText(const std::string& text)
{
    MessageText.SetCaption(text);
}

void TFormMessage::Timer1Timer()
{
    Timer1.SetEnabled(false);
    SetModalResult(mrOk);
}
