#include "dialogs/FormUpdater.h"

#include "text/AnsiText.h"
#include "windowing/Application.h"
#include "widgets/Image.h"
#include "graphics/JpegImage.h"
#include "widgets/Memo.h"
#include "runtime/VersionInfo.h"
#include "meters/Xktprogress.h"
#include "labels/Xktsimplelabel.h"
#include "panels/Xktsimplepanel.h"
#include "buttons/Xktspeedbutton.h"

#include <algorithm>
#include <memory>
#include <string>

namespace {

constexpr int kImageWidth = 120;
constexpr int kMargin = 10;
constexpr int kButtonWidth = 90;
constexpr int kButtonHeight = 25;

FormParams UpdaterParams()
{
    FormParams params;
    params.className = L"TFormUpdater";
    params.width = 520;
    params.height = 300;
    // Sizeable tool window with only the system menu.
    params.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
    params.exStyle = WS_EX_TOOLWINDOW;
    params.position = TPosition::poOwnerFormCenter;
    return params;
}

std::string ProgramFolder()
{
    char path[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    const std::string program(path, length);
    return program.substr(0, program.find_last_of("\\/") + 1);
}

std::unique_ptr<TGraphic> UpdatePicture()
{
    auto picture = std::make_unique<TJPEGImage>();
    try {
        picture->LoadFromResource(GetModuleHandleW(nullptr), L"UPDATEPICTURE");
    } catch (const std::exception&) {
        // Decoration only: the dialog works without it.
    }
    return picture;
}

} // namespace

TFormUpdater::TFormUpdater(TComponent* owner)
    : TForm(owner, "FormUpdater", UpdaterParams()), Image1(AddControl<TImage>(*this, "Image1")),
      ButtonCheckUpdate(AddControl<TXKTSpeedButton>(*this, "ButtonCheckUpdate")),
      SimplePanelUpdate(AddControl<TXKTSimplePanel>(*this, "SimplePanelUpdate")),
      LabelUpdate(TComponent::Create<TXKTSimpleLabel>(*this, &SimplePanelUpdate, "LabelUpdate")),
      ProgressBar1(TComponent::Create<TXKTProgress>(*this, &SimplePanelUpdate, "ProgressBar1")),
      MemoUpdate(
          TComponent::Create<TMemo>(*this, &SimplePanelUpdate, "MemoUpdate", TAlign::alNone, 100, 100)),
      ButtonUpdate(TComponent::Create<TXKTSpeedButton>(*this, &SimplePanelUpdate, "ButtonUpdate")),
      ButtonCancel(TComponent::Create<TXKTSpeedButton>(*this, &SimplePanelUpdate, "ButtonCancel"))
{
    Image1.SetAlign(TAlign::alLeft);
    Image1.SetWidth(kImageWidth);
    Image1.SetStretch(true);
    Image1.SetPicture(UpdatePicture());

    ButtonCheckUpdate.SetBounds(kImageWidth + 2 * kMargin, 2 * kMargin, 160, kButtonHeight);

    SimplePanelUpdate.SetUseDockManager(false);
    SimplePanelUpdate.Bevel().SetMode(TXKTBevelMode::bmCustom);
    SimplePanelUpdate.SetAlign(TAlign::alClient);
    SimplePanelUpdate.SetVisible(false);

    LabelUpdate.SetBounds(kMargin, kMargin, 10, 10);

    ProgressBar1.SetVisible(false);
    ProgressBar1.SetStyle(TXKTProgressStyle::pgBar);
    ProgressBar1.SetDelta(5);
    ProgressBar1.Bevel().SetMode(TXKTBevelMode::bmCustom);
    ProgressBar1.Bevel().SetStyleOuter(TXKTBevelStyle::bvLowered);
    ProgressBar1.SetPosition(50);
    ProgressBar1.SetUserValue(50);

    ApplUpdater.OnProgress = [this](TUpdater& sender, std::uint32_t position) {
        ApplUpdaterProgress(sender, position);
    };
    ApplUpdater.ProxyPort = "80";
    ApplUpdater.ProxyServer.clear();

    ButtonUpdate.SetCaption("Download");
    ButtonCancel.SetCaption("Cancel");
    ButtonCheckUpdate.SetCaption("Check for update");
    ButtonCheckUpdate.OnClick = [this] { ButtonCheckUpdateClick(); };
    ButtonUpdate.OnClick = [this] { ButtonUpdateClick(); };
    ButtonCancel.OnClick = [this] { ButtonCancelClick(); };
    LayOutPanel();
}

TFormUpdater::~TFormUpdater() = default;

void TFormUpdater::Resized()
{
    LayOutPanel();
}

void TFormUpdater::LayOutPanel()
{
    const int width = SimplePanelUpdate.ClientWidth();
    const int height = SimplePanelUpdate.ClientHeight();
    const int buttonsTop = height - kMargin - kButtonHeight;
    const int textWidth = std::max(width - 2 * kMargin, 10);
    ButtonCancel.SetBounds(width - kMargin - kButtonWidth, buttonsTop, kButtonWidth, kButtonHeight);
    ButtonUpdate.SetBounds(width - 2 * (kMargin + kButtonWidth), buttonsTop, kButtonWidth, kButtonHeight);
    ProgressBar1.SetBounds(kMargin, 4 * kMargin, textWidth, 20);
    MemoUpdate.SetBounds(kMargin, 4 * kMargin, textWidth, std::max(buttonsTop - 5 * kMargin, 10));
}

void TFormUpdater::FormActivate()
{
    ApplUpdater.UpdateFile = ProgramFolder() + "mntr.ini";
    const auto version = ReadOwnVersionStrings();
    ApplUpdater.CurrentVersion = version ? version->fileVersion : std::string();
    SetCaption("Current version " + ApplUpdater.GetCurrentVersion());
}

void TFormUpdater::ButtonCheckUpdateClick()
{
    ButtonCheckUpdate.SetEnabled(false);
    ApplUpdater.URL = kUpdateServer;
    ApplUpdater.URL += "/softwupd/mntr.ini";
    ProgressBar1.SetTag(0);
    if (ApplUpdater.CheckUpdate()) {
        SimplePanelUpdate.Show();
        LabelUpdate.SetCaption("There is an update available from version " +
                               ApplUpdater.GetCurrentVersion() + " to " + ApplUpdater.LatestVersion() + ".");
        for (int i = 0; i < ApplUpdater.GetDescriptionCount(); ++i)
            MemoUpdate.LinesAdd(ApplUpdater.GetDescription(i));
        SendMessageW(MemoUpdate.Handle(), EM_SETSEL, 0, 0);
        SendMessageW(MemoUpdate.Handle(), EM_SCROLLCARET, 0, 0);
    } else {
        ButtonUpdate.Hide();
        SimplePanelUpdate.Show();
        LabelUpdate.SetCaption("There is no update available");
    }
}

void TFormUpdater::ButtonUpdateClick()
{
    ButtonCancel.SetEnabled(false);
    ButtonUpdate.SetEnabled(false);
    ProgressBar1.SetTag(1);
    const bool downloaded = ApplUpdater.DoUpdate();
    if (downloaded && ApplUpdater.LastError().empty()) {
        // The copier replaces the files once the program has ended.
        if (ApplUpdater.NeedRestart() && ApplUpdater.CopierStarted())
            SetModalResult(mrOk);
        return;
    }
    // Files came but a later one or the copier failed: nothing is installed, and the user is told why.
    const std::string text =
        downloaded ? "The update stopped part-way and was not installed:\n" + ApplUpdater.LastError()
                   : "Download failed";
    MessageBoxW(Handle(), ToWide(text).c_str(), ToWide(Application().Title()).c_str(), MB_OK);
    SetModalResult(mrCancel);
}

void TFormUpdater::ButtonCancelClick()
{
    SetModalResult(mrCancel);
}

void TFormUpdater::ApplUpdaterProgress(TUpdater&, std::uint32_t position)
{
    if (ProgressBar1.Tag() == 1) {
        MemoUpdate.Hide();
        ProgressBar1.Show();
        ProgressBar1.SetMaxValue(ApplUpdater.iFileSize());
        ProgressBar1.SetTag(0);
    }
    ProgressBar1.SetUserValue(static_cast<std::int32_t>(position));
}
