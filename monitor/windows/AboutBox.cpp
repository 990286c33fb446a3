#include "windows/AboutBox.h"

#include "windowing/Button.h"
#include "widgets/Label.h"
#include "runtime/VersionInfo.h"

namespace {

FormParams AboutFormParams()
{
    FormParams params;
    params.className = L"TAboutBox";
    params.caption = "About";
    params.width = 320;
    params.height = 230;
    params.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    params.exStyle = WS_EX_DLGMODALFRAME;
    params.position = TPosition::poOwnerFormCenter;
    return params;
}

// The picture: the program's icon.
class TProgramIcon : public TWinControl {
public:
    TProgramIcon(TComponent* owner, TWinControl* parent, std::string name)
        : TWinControl(owner, parent, std::move(name))
    {
        CreateParams params;
        params.className = L"STATIC";
        params.style = WS_CHILD | WS_VISIBLE | SS_ICON;
        params.x = 16;
        params.y = 16;
        params.width = 32;
        params.height = 32;
        CreateHandle(params);
        SendMessageW(Handle(), STM_SETICON,
                     reinterpret_cast<WPARAM>(LoadIconW(nullptr, MAKEINTRESOURCEW(32512))), 0);
    }
};

} // namespace

TAboutBox::TAboutBox(TComponent* owner, std::function<void(bool shown)> shown)
    : TForm(owner, "AboutBox", AboutFormParams()), shown_(std::move(shown)),
      ProductName((TComponent::Create<TBevel>(*this, this, "Panel1", 8, 8, 298, 140),
                   TComponent::Create<TProgramIcon>(*this, this, "ProgramIcon"),
                   TComponent::Create<TLabel>(*this, this, "ProductName", "", 64, 20, 230, 18))),
      Company(TComponent::Create<TLabel>(*this, this, "Company", "", 64, 44, 230, 18)),
      Copyright(TComponent::Create<TLabel>(*this, this, "Copyright", "", 16, 80, 278, 18)),
      Version(TComponent::Create<TLabel>(*this, this, "Version", "", 16, 110, 278, 18)),
      OKButton(TComponent::Create<TButton>(*this, this, "OKButton", "OK", 120, 160))
{
    SetHelpContext(20);
    OKButton.SetModalResult(mrOk);
    OKButton.SetDefault(true);
    SetDefaultButton(&OKButton);
    if (const auto version = ReadOwnVersionStrings()) {
        ProductName.SetCaption(version->productName);
        Company.SetCaption(version->companyName);
        Copyright.SetCaption(version->legalCopyright);
        Version.SetCaption(version->fileVersion);
    }
}

void TAboutBox::FormShow()
{
    if (shown_)
        shown_(true);
}

void TAboutBox::FormClose()
{
    if (shown_)
        shown_(false);
}
