#include "windows/MessageWindow.h"

#include "windowing/Button.h"
#include "widgets/Label.h"
#include "text/AnsiText.h"
#include "runtime/Timer.h"
#include "support/WinHandles.h"

#include <algorithm>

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
      Bevel1(TComponent::Create<TBevel>(*this, this, "Bevel1", 8, 8, 318, 50)),
      MessageText(
          TComponent::Create<TLabel>(*this, this, "MessageText", "", 16, 24, 302, 20, TAlignment::taCenter)),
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

void TFormMessage::SetNoticeText(const std::string& text)
{
    Timer1.SetEnabled(false);
    MessageText.SetCaption(text);
    // The height of the wrapped text in the label's font.
    const WindowDc dc(MessageText.Handle());
    const SelectedObject font(
        dc.Get(), reinterpret_cast<HGDIOBJ>(SendMessageW(MessageText.Handle(), WM_GETFONT, 0, 0)));
    const std::wstring wide = ToWide(text);
    RECT fitted{0, 0, MessageText.Width(), 0};
    DrawTextW(dc.Get(), wide.c_str(), static_cast<int>(wide.size()), &fitted,
              DT_CALCRECT | DT_WORDBREAK | DT_CENTER | DT_NOPREFIX);
    // Beyond the screen's height the label keeps the lines that fit.
    RECT workArea{0, 0, 640, 480};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &workArea, 0);
    const int most = std::max(MessageText.Height(), static_cast<int>(workArea.bottom - workArea.top) - 160);
    const int grow =
        std::clamp(static_cast<int>(fitted.bottom), MessageText.Height(), most) - MessageText.Height();
    MessageText.SetHeight(MessageText.Height() + grow);
    Bevel1.SetHeight(Bevel1.Height() + grow);
    MessageButton.SetTop(MessageButton.Top() + grow);
    SetHeight(Height() + grow);
}

void TFormMessage::Timer1Timer()
{
    Timer1.SetEnabled(false);
    SetModalResult(mrOk);
}
