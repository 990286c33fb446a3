#include "dialogs/FormView.h"

#include "windowing/Button.h"
#include "widgets/CheckBox.h"
#include "streams/IniFile.h"
#include "widgets/ListView.h"
#include "widgets/Memo.h"
#include "dialogs/MainWindowPort.h"
#include "widgets/PageControl.h"
#include "widgets/Panel.h"
#include "widgets/RadioGroup.h"

#include <span>
#include <stdexcept>

namespace {

struct BoxInfo {
    const char* name;
    const char* caption;
    int helpContext;
};

const BoxInfo kDeviceBoxes[] = {
    {"ViewStateCheckBox", "State", 710},
    {"ViewNameCheckBox", "Name", 451},
    {"ViewIPCheckBox", "IP Number", 461},
    {"ViewRegStartCheckBox", "Register at startup", 610},
};

const BoxInfo kActiveBoxes[] = {
    {"StateActiveBox", "State", 710},
    {"CallActiveBox", "Call", 720},
    {"NameActiveBox", "Name", 451},
    {"IPActiveBox", "IP number", 461},
    {"InOutActiveBox", "In / Out ", 620},
    {"IDActiveBox", "Device ID", 630},
    {"TimeActiveBox", "Time", 640},
    {"DateActiveBox", "Date", 650},
    {"TelNumActiveBox", "Telephone number", 660},
    {"CardActiveBox", "Card number", 670},
    {"LocNumActiveBox", "Local number", 660},
    {"ConNumActiveBox", "Connected MSN Number", 660},
};

TCheckBox& Box(TForm& form, TWinControl& parent, const BoxInfo& info, int left, int top, int width)
{
    TCheckBox& box = TComponent::Create<TCheckBox>(form, &parent, info.name, info.caption, left, top, width);
    box.SetHelpContext(info.helpContext);
    return box;
}

TCheckBox& Box(TForm& form, TWinControl& parent, const char* name, const char* caption, int top,
               int helpContext)
{
    return Box(form, parent, BoxInfo{name, caption, helpContext}, 12, top, 300);
}

// Hidden columns are 1 pixel wide; a shown column of that width gets its
// default width back when asked to.
void ApplyColumnWidths(TListView& list, std::span<const ListColumnInfo> columns, std::span<const bool> shown,
                       bool restoreShown)
{
    for (std::size_t j = 0; j < columns.size() && static_cast<int>(j) < list.ColumnCount(); ++j) {
        const int column = static_cast<int>(j);
        if (!shown[j])
            list.SetColumnWidth(column, kHiddenColumnWidth);
        else if (restoreShown && list.ColumnWidth(column) == kHiddenColumnWidth)
            list.SetColumnWidth(column, columns[j].defaultWidth);
    }
}

} // namespace

TFormView::TFormView(MainWindowPort& main)
    : TForm(&main.Window(), "FormView", DialogParams(L"TFormView", "Monitor view settings", 380, 340)),
      main_(main), listView1_(main.Views().activeList), listView2_(main.Views().deviceList),
      panel1_(main.Views().devicePanel), panel2_(main.Views().callPanel), memo1_(main.Views().pane),
      PageControl1(TComponent::Create<TPageControl>(*this, this, "PageControl1", 8, 8, 356, 256)),
      ShowColHeadList((PageControl1.AddPage("DeviceTab", "Device list"),
                       PageControl1.AddPage("ActiveTab", "Active list"),
                       PageControl1.AddPage("MonitorTab", "Monitor list"),
                       Box(*this, PageControl1.Page(0), "ShowColHeadList", "Show column headers", 10, 550))),
      ViewDeviceListChB(Box(*this, PageControl1.Page(0), "ViewDeviceListChB", "Show device list", 32, 560)),
      GroupBox2(TComponent::Create<TGroupBox>(*this, &PageControl1.Page(0), "GroupBox2", "Columns ", 12, 58,
                                              320, 120)),
      ShowColHeadActiveList(
          Box(*this, PageControl1.Page(1), "ShowColHeadActiveList", "Show column headers", 10, 550)),
      GroupBox1(TComponent::Create<TGroupBox>(*this, &PageControl1.Page(1), "GroupBox1", "Columns", 12, 34,
                                              320, 170)),
      ViewMonitorListChB(
          Box(*this, PageControl1.Page(2), "ViewMonitorListChB", "Show Monitor list", 10, 580)),
      RadioGroup1(TComponent::Create<TRadioGroup>(*this, &PageControl1.Page(2), "RadioGroup1", "FTP Messages",
                                                  12, 40, 240, 96)),
      FTPViewNo(RadioGroup1.AddButton("FTPViewNo", "No FTP messages")),
      FTPViewBasic(RadioGroup1.AddButton("FTPViewBasic", "Basic FTP messages")),
      FTPViewAll(RadioGroup1.AddButton("FTPViewAll", "All FTP messages")),
      OKBtn(TComponent::Create<TButton>(*this, this, "OKBtn", "OK", 196, 274)),
      CancelBtn(TComponent::Create<TButton>(*this, this, "CancelBtn", "Cancel", 284, 274))
{
    SetHelpContext(130);
    for (int page = 0; page < PageControl1.PageCount(); ++page)
        PageControl1.Page(page).SetHelpContext(740);
    GroupBox2.SetHelpContext(320);
    for (std::size_t j = 0; j < deviceBoxes_.size(); ++j)
        deviceBoxes_[j] = &Box(*this, GroupBox2, kDeviceBoxes[j], 12, 20 + static_cast<int>(j) * 22, 280);
    for (std::size_t j = 0; j < activeBoxes_.size(); ++j)
        activeBoxes_[j] =
            &Box(*this, GroupBox1, kActiveBoxes[j], j < 6 ? 12 : 164, 20 + static_cast<int>(j % 6) * 24, 150);
    FTPViewNo.SetHelpContext(680);
    FTPViewBasic.SetHelpContext(690);
    FTPViewAll.SetHelpContext(700);
    OKBtn.SetHelpContext(540);
    OKBtn.SetModalResult(mrOk);
    OKBtn.SetDefault(true);
    OKBtn.OnClick = [this] { OKBtnClick(); };
    CancelBtn.SetHelpContext(530);
    CancelBtn.SetModalResult(mrCancel);
    CancelBtn.OnClick = [this] { CancelBtnClick(); };
    SetDefaultButton(&OKBtn);
    SetCancelButton(&CancelBtn);

    // 1. The file into the controls.
    const IniFile ini(SettingsPath());
    controlsFromFile_ = !ini.Unreadable();
    ShowSettings(LoadViewSettings(ini.Document()));
    // 2. Unchecked columns hidden; checked ones keep the widths of "Monitor.ini".
    ApplyColumns(false);
    // 3.-4. Headers and the pane's message level.
    ApplyHeadersAndLevel();
    // 5. The monitor pane: hidden unless its box is checked.
    monitorPaneShown_ = ViewMonitorListChB.Checked();
    if (!monitorPaneShown_) {
        memo1_.SetHeight(0);
        listView1_.SetHeight(panel2_.Height());
        memo1_.Hide();
    }
    // 6. The device list panel, then both lists.
    panel1_.SetVisible(ViewDeviceListChB.Checked());
    main_.DrawLists();
}

std::string TFormView::SettingsPath() const
{
    return main_.ProgramFolder() + kMonSettingsFile;
}

void TFormView::SelectPage(int page)
{
    PageControl1.SetActivePageIndex(page);
}

void TFormView::ShowSettings(const ViewSettings& view)
{
    ViewMonitorListChB.SetChecked(view.monitorList);
    ViewDeviceListChB.SetChecked(view.deviceList);
    ShowColHeadList.SetChecked(view.listHeaders);
    ShowColHeadActiveList.SetChecked(view.activeHeaders);
    // Radio buttons: each set from its key, so that none may be set.
    FTPViewNo.SetChecked(false);
    FTPViewBasic.SetChecked(false);
    FTPViewAll.SetChecked(false);
    if (view.ftpNo)
        FTPViewNo.SetChecked(true);
    if (view.ftpBasic)
        FTPViewBasic.SetChecked(true);
    if (view.ftpAll)
        FTPViewAll.SetChecked(true);
    for (std::size_t j = 0; j < deviceBoxes_.size(); ++j)
        deviceBoxes_[j]->SetChecked(view.deviceColumns[j]);
    for (std::size_t j = 0; j < activeBoxes_.size(); ++j)
        activeBoxes_[j]->SetChecked(view.activeColumns[j]);
}

ViewSettings TFormView::ControlSettings() const
{
    ViewSettings view;
    view.monitorList = ViewMonitorListChB.Checked();
    view.deviceList = ViewDeviceListChB.Checked();
    view.listHeaders = ShowColHeadList.Checked();
    view.activeHeaders = ShowColHeadActiveList.Checked();
    view.ftpNo = FTPViewNo.Checked();
    view.ftpBasic = FTPViewBasic.Checked();
    view.ftpAll = FTPViewAll.Checked();
    for (std::size_t j = 0; j < deviceBoxes_.size(); ++j)
        view.deviceColumns[j] = deviceBoxes_[j]->Checked();
    for (std::size_t j = 0; j < activeBoxes_.size(); ++j)
        view.activeColumns[j] = activeBoxes_[j]->Checked();
    return view;
}

void TFormView::ApplyHeadersAndLevel()
{
    listView2_.SetShowColumnHeaders(ShowColHeadList.Checked());
    listView1_.SetShowColumnHeaders(ShowColHeadActiveList.Checked());
    // No button set reads as basic.
    main_.SetFtpMessageLevel(FTPViewAll.Checked()  ? TFtpMessageLevel::All
                             : FTPViewNo.Checked() ? TFtpMessageLevel::None
                                                   : TFtpMessageLevel::Basic);
}

void TFormView::ApplyColumns(bool restoreShown)
{
    const ViewSettings view = ControlSettings();
    ApplyColumnWidths(listView2_, kDeviceListColumns, view.deviceColumns, restoreShown);
    ApplyColumnWidths(listView1_, kActiveListColumns, view.activeColumns, restoreShown);
}

void TFormView::OKBtnClick()
{
    // 1.-2.
    ApplyHeadersAndLevel();
    // 3.
    ApplyColumns(true);
    // 4. The monitor pane.
    const bool paneWanted = ViewMonitorListChB.Checked();
    if (paneWanted && !monitorPaneShown_) {
        listView1_.SetHeight(panel2_.Height() / 3 * 2);
        memo1_.SetHeight(panel2_.Height() / 2);
        memo1_.Show();
    } else if (!paneWanted) {
        memo1_.SetHeight(0);
        listView1_.SetHeight(panel2_.Height());
        memo1_.Hide();
    }
    monitorPaneShown_ = paneWanted;
    // 5.
    panel1_.SetVisible(ViewDeviceListChB.Checked());
    main_.DrawLists();
}

void TFormView::CancelBtnClick()
{
    const IniFile ini(SettingsPath());
    // A file that could not be read leaves the controls as they are: they are not saved.
    controlsFromFile_ = !ini.Unreadable();
    if (controlsFromFile_)
        ShowSettings(LoadViewSettings(ini.Document(), ControlSettings()));
}

void TFormView::FormShow()
{
    main_.DialogShown(MonitorDialog::View, true);
}

void TFormView::FormClose()
{
    main_.DialogShown(MonitorDialog::View, false);
    // Saved into the file as it is now, and only over what was read: the settings dialog's
    // keys and the updater's stay.
    IniFile ini(SettingsPath());
    if (!controlsFromFile_ || ini.Unreadable()) {
        main_.DisplayNotice(Messages.Text(10));
        return;
    }
    SaveViewSettings(ini.Document(), ControlSettings());
    ini.Save();
}
