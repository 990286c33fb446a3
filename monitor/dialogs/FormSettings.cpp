#include "dialogs/FormSettings.h"

#include "windowing/Button.h"
#include "widgets/CheckBox.h"
#include "widgets/ComboBox.h"
#include "widgets/Edit.h"
#include "streams/IniFile.h"
#include "widgets/Label.h"
#include "dialogs/MainWindowPort.h"
#include "widgets/UpDown.h"

namespace {

// A number field's value as a decimal integer; the up-down's position when
// the text is not one.
int FieldValue(const TEdit& field, const TUpDown& upDown)
{
    int value = 0;
    return ParseIniInteger(field.Text(), value) ? value : upDown.Position();
}

} // namespace

TFormSettings::TFormSettings(MainWindowPort& main, PlayerSettingsPort player)
    : TForm(&main.Window(), "FormSettings", DialogParams(L"TFormSettings", "Settings", 310, 290)),
      main_(main), player_(std::move(player)),
      Label2(AddControl<TLabel>(*this, "Label2", "FTP Settings", 8, 8, 200, 16)),
      LabelFTPTimeout(AddControl<TLabel>(*this, "LabelFTPTimeout", "FTP retries", 24, 32, 140, 16)),
      MemoFTPTimeOut(AddControl<TEdit>(*this, "MemoFTPTimeOut", 170, 29, 60)),
      UpDownFTPTimeOut(
          AddControl<TUpDown>(*this, "UpDownFTPTimeOut", MemoFTPTimeOut, kMinRetries, kMaxRetries)),
      LogFTPtoFile(AddControl<TCheckBox>(*this, "LogFTPtoFile", "  Save FTP log to file ", 24, 58, 220)),
      Label3(AddControl<TLabel>(*this, "Label3", "Audio Settings", 8, 90, 200, 16)),
      LabelAudioBufferSize(
          AddControl<TLabel>(*this, "LabelAudioBufferSize", "Audio Buffer Count", 24, 114, 140, 16)),
      MemoAudioBufferCount(AddControl<TEdit>(*this, "MemoAudioBufferCount", 170, 111, 60)),
      UpDownAudioBufferCount(AddControl<TUpDown>(*this, "UpDownAudioBufferCount", MemoAudioBufferCount,
                                                 kMinBuffers, kMaxBuffers)),
      LabelBufferSizeSetting(
          AddControl<TLabel>(*this, "LabelBufferSizeSetting", "Buffer Size", 24, 140, 140, 16)),
      MemoBufferSizeSetting(AddControl<TEdit>(*this, "MemoBufferSizeSetting", 170, 137, 60)),
      UpDownBufferSizeSetting(AddControl<TUpDown>(*this, "UpDownBufferSizeSetting", MemoBufferSizeSetting,
                                                  kMinBufferSize, kMaxBufferSize)),
      Label1(AddControl<TLabel>(*this, "Label1", "Select the audio device for output", 24, 140, 260, 16)),
      ComboBox1(AddControl<TComboBox>(*this, "ComboBox1", 24, 160, 260)),
      OKBtn(AddControl<TButton>(*this, "OKBtn", "OK", 64, 222)),
      CancelBtn(AddControl<TButton>(*this, "CancelBtn", "Cancel", 152, 222))
{
    SetHelpContext(310);
    for (TEdit* field : {&MemoFTPTimeOut, &MemoAudioBufferCount, &MemoBufferSizeSetting})
        field->SetReadOnly(true);
    // The chunk size is kept in the file but not offered to the operator.
    for (TWinControl* hidden : std::initializer_list<TWinControl*>{
             &LabelBufferSizeSetting, &MemoBufferSizeSetting, &UpDownBufferSizeSetting})
        hidden->Hide();
    OKBtn.SetModalResult(mrOk);
    OKBtn.SetDefault(true);
    OKBtn.OnClick = [this] { OKBtnClick(); };
    CancelBtn.SetModalResult(mrCancel);
    CancelBtn.OnClick = [this] { CancelBtnClick(); };
    SetDefaultButton(&OKBtn);
    SetCancelButton(&CancelBtn);

    // 1. The output devices the player reports.
    FillDeviceList();
    // 2.-3. The file into the controls; the time-out straight into the main window.
    const IniFile ini(SettingsPath());
    controlsFromFile_ = !ini.Unreadable();
    ShowSettings(LoadAudioFtpSettings(ini.Document(), 3));
    main_.SetFtpTimeOut(LoadFtpTimeOut(ini.Document()));
    // 4.-5. Copied to the system.
    OKBtnClick();
}

std::string TFormSettings::SettingsPath() const
{
    return main_.ProgramFolder() + kMonSettingsFile;
}

void TFormSettings::FillDeviceList()
{
    ComboBox1.ClearItems();
    const int count = player_.NumberPlayDevices ? std::max(player_.NumberPlayDevices(), 0) : 0;
    for (int index = 0; index < count; ++index)
        ComboBox1.AddItem(player_.GetPlayName ? player_.GetPlayName(index) : std::string());
}

void TFormSettings::ShowSettings(const AudioFtpSettings& settings)
{
    UpDownFTPTimeOut.SetPosition(settings.retries);
    UpDownAudioBufferCount.SetPosition(settings.buffers);
    UpDownBufferSizeSetting.SetPosition(settings.bufferSize);
    // A stored device with no item leaves the list without a selection.
    ComboBox1.SetItemIndex(settings.outputDevice);
    LogFTPtoFile.SetChecked(settings.saveFtpLog);
}

AudioFtpSettings TFormSettings::ControlSettings() const
{
    AudioFtpSettings settings;
    settings.retries = FieldValue(MemoFTPTimeOut, UpDownFTPTimeOut);
    settings.saveFtpLog = LogFTPtoFile.Checked();
    settings.buffers = FieldValue(MemoAudioBufferCount, UpDownAudioBufferCount);
    settings.bufferSize = FieldValue(MemoBufferSizeSetting, UpDownBufferSizeSetting);
    settings.outputDevice = ComboBox1.ItemIndex();
    return settings;
}

int TFormSettings::ChunkSizeValue() const
{
    return FieldValue(MemoBufferSizeSetting, UpDownBufferSizeSetting);
}

int TFormSettings::BufferCountValue() const
{
    return FieldValue(MemoAudioBufferCount, UpDownAudioBufferCount);
}

void TFormSettings::OKBtnClick()
{
    if (main_.Playing()) {
        // Nothing applies while playing; the close still saves the controls.
        main_.DisplayMessage(Messages.Text(10));
        return;
    }
    const AudioFtpSettings settings = ControlSettings();
    main_.ApplySettings(settings);
    if (player_.SetBufferCount)
        player_.SetBufferCount(settings.buffers);
}

void TFormSettings::CancelBtnClick()
{
    const IniFile ini(SettingsPath());
    // A file that could not be read leaves the controls as they are: they are not saved.
    controlsFromFile_ = !ini.Unreadable();
    if (controlsFromFile_)
        ShowSettings(LoadAudioFtpSettings(ini.Document(), 2));
}

void TFormSettings::FormShow()
{
    main_.DialogShown(MonitorDialog::Settings, true);
}

void TFormSettings::FormClose()
{
    main_.DialogShown(MonitorDialog::Settings, false);
    // Saved into the file as it is now, and only over what was read: the view dialog's keys
    // and the updater's stay.
    IniFile ini(SettingsPath());
    if (!controlsFromFile_ || ini.Unreadable()) {
        main_.DisplayNotice(Messages.Text(11));
        return;
    }
    SaveAudioFtpSettings(ini.Document(), ControlSettings(), main_.FtpTimeOut());
    ini.Save();
}
