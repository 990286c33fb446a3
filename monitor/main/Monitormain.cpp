#include "main/Monitormain.h"

#include "windows/AboutBox.h"
#include "windowing/Application.h"
#include "settings/DpapiProtector.h"
#include "streams/FileStream.h"
#include "dialogs/FormSettings.h"
#include "dialogs/FormUpdater.h"
#include "ftp/FtpClient.h"
#include "streams/IniFile.h"
#include "dialogs/Language.h"
#include "widgets/ListView.h"
#include "main/MainMenuTable.h"
#include "main/MainViewRules.h"
#include "widgets/Memo.h"
#include "windowing/Menus.h"
#include "windows/MessageWindow.h"
#include "widgets/Panel.h"
#include "text/PrintableText.h"
#include "windows/QuestionWindow.h"
#include "streams/Registry.h"
#include "playback/Sonvelo.h"
#include "widgets/StatusBar.h"
#include "runtime/Timer.h"
#include "widgets/ToolBar.h"
#include "windows/ToolImages.h"
#include "socket/UdpSocket.h"

#include <algorithm>
#include <stdexcept>

namespace {

bool gDebugMode = false;

const char kIniFile[] = "Monitor.ini";

// The recorders a notice names at most; the pane names them all.
const std::size_t kNoticeNames = 40;

// Designed column widths of the device list and the active list.
const int kDeviceColumnWidths[] = {22, 80, 90, 22};
const int kActiveColumnWidths[] = {22, 40, 80, 90, 22, 30, 60, 70, 110, 60, 90, 90};

// Registry value `Debug` of "Software\Tarnholm\Monitor" under the current
// user: above 0 turns debug mode on. Any trouble reads as 0.
bool ReadDebugSwitch()
{
    const RegistryKey maker = RegistryKey::Create(HKEY_CURRENT_USER, "Software\\Tarnholm");
    if (!maker)
        return false;
    const RegistryKey monitor = RegistryKey::Open(maker.Get(), "Monitor");
    return monitor.ReadInteger("Debug").value_or(0) > 0;
}

FormParams MainFormParams()
{
    FormParams params;
    params.className = L"TMonitorMainForm";
    params.caption = "QTL Call Monitor";
    params.width = 600;
    params.height = 400;
    params.style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
    params.position = TPosition::poScreenCenter;
    return params;
}

// Keeps a stored size or position within what windows can take.
int Coordinate(int value)
{
    return std::clamp(value, -32000, 32000);
}

} // namespace

bool DebugMode()
{
    return gDebugMode;
}

TMonitorMainForm::TMonitorMainForm(const PasswordProtector* passwords)
    : TForm(nullptr, "MainForm", MainFormParams()),
      MainMenu1(TComponent::Create<TMainMenu>(*this, "MainMenu1")),
      Toolbar2((CreateMenus(), MenuItem("Toolbar2"))), Statusbar2(MenuItem("Statusbar2")),
      Debug1(MenuItem("Debug1")), StatusBar1(TComponent::Create<TStatusBar>(*this, this, "StatusBar1", 4)),
      Panel1(TComponent::Create<TPanel>(*this, this, "Panel1", TAlign::alLeft, 180, 100)),
      ToolBar1(TComponent::Create<TToolBar>(*this, &Panel1, "ToolBar1", 23)),
      ListView2(TComponent::Create<TListView>(*this, &Panel1, "ListView2", TAlign::alClient, 180, 100)),
      Panel2((TComponent::Create<TSplitter>(*this, this, "Splitter1", TAlign::alLeft),
              TComponent::Create<TPanel>(*this, this, "Panel2", TAlign::alClient, 400, 100))),
      ListView1(TComponent::Create<TListView>(*this, &Panel2, "ListView1", TAlign::alTop, 400, 180)),
      Memo1((TComponent::Create<TSplitter>(*this, &Panel2, "Splitter2", TAlign::alTop),
             TComponent::Create<TMemo>(*this, &Panel2, "Memo1", TAlign::alClient, 400, 100))),
      RegAllatStartupTimer(TComponent::Create<TTimer>(*this, "RegAllatStartupTimer", 200, false)),
      StartPlayTimer(TComponent::Create<TTimer>(*this, "StartPlayTimer", 1000, false)),
      PlayTimer(TComponent::Create<TTimer>(*this, "PlayTimer", 500, true)),
      RealPlayStartTimer(TComponent::Create<TTimer>(*this, "RealPlayStartTimer", 1, false)),
      NMUDP1(TComponent::Create<TNMUDP>(*this, "NMUDP1")),
      Sonvelo1(TComponent::Create<TSonvelo>(*this, &Panel1, "Sonvelo1")),
      FtpClient1(TComponent::Create<TFtpClient>(*this, "FtpClient1")),
      FtpClient2(TComponent::Create<TFtpClient>(*this, "FtpClient2")),
      passwords_(passwords ? *passwords : dpapi_), pane_(Memo1, exeDir_),
      listening_(Sonvelo1, ListeningTimers{StartPlayTimer, PlayTimer, RealPlayStartTimer}, FtpClient2, pane_,
                 messages_, exeDir_,
                 LiveListening::Window{[this] { DrawList(); },
                                       [this](const std::string& text) { DisplayMessage(text); }}),
      sessions_(
          FtpClient1, FtpClient2, listening_, pane_, theList_, activeList_, messages_, exeDir_, passwords_,
          FtpSessions::Window{[this] { DrawList(); }, [this] { DrawActiveList(); },
                              [this](int panel, const std::string& text) { SetStatusText(panel, text); },
                              [this](bool enabled) { SetRegistrationCommandsEnabled(enabled); },
                              [this](bool enabled) { SetMonitorCommandsEnabled(enabled); },
                              [this](const std::string& text) { DisplayMessage(text); }}),
      notifications_(NMUDP1, pane_, theList_, activeList_, messages_, sessions_, listening_,
                     CallNotifications::Window{[this] { DrawLists(); },
                                               [this](const std::string& text) { DisplayMessage(text); },
                                               [this](MonitorDialog dialog) { return DialogOpen(dialog); },
                                               [this] { return RegistrationCommandsEnabled(); }})
{
    SetHelpContext(10);
    Toolbar2.SetChecked(true);
    Statusbar2.SetChecked(true);
    MainMenu1.SetForm(this);
    CreateLayout();
    CreateCommands();
    CreateViews();

    // 1. Debug switch.
    gDebugMode = ReadDebugSwitch();
    Debug1.SetVisible(gDebugMode);
    // 2. The lists exist with the window; the flags start cleared.
    // 3. Program folder.
    exeDir_ = TApplication::ExeDir();
    Application().SetHelpFile(exeDir_ + "MonhelpUS.hlp");
    Application().SetHelpHandler(
        [this](HWND window, UINT command, ULONG_PTR data) { help_.Command(window, command, data); });
    // 4. The log starts empty at every start.
    pane_.ClearLog();
    // 5. Recorder list and layout.
    LoadMonitorIniFile();
    // 6. Texts of the chosen language.
    TLanguage(exeDir_, languageIndex_).TranslateMainForm(*this, Messages());
    // 7. Bars by their View menu items, then the device list.
    ToolBar1.SetVisible(Toolbar2.Checked());
    StatusBar1.SetVisible(Statusbar2.Checked());
    DrawList();
    // The Monitor commands start disabled: no call yet.
    DrawActiveList();
    notifications_.Listen();
    listening_.ReportPlayer();
    // 8. The start-up registration, once.
    RegAllatStartupTimer.OnTimer = [this] { RegAllatStartupTimerTimer(); };
    RegAllatStartupTimer.SetEnabled(true);
}

TMonitorMainForm::~TMonitorMainForm()
{
    Application().SetHelpHandler(nullptr);
}

void TMonitorMainForm::CreateMenus()
{
    TPopupMenu& calls = TComponent::Create<TPopupMenu>(*this, "PopupMenu1");
    TPopupMenu& devices = TComponent::Create<TPopupMenu>(*this, "PopupMenu2");
    for (const MenuEntry& entry : MainMenuEntries()) {
        TMenuItem& parent = entry.parent                    ? MenuItem(entry.parent)
                            : entry.menu == MenuOf::Calls   ? calls.Items()
                            : entry.menu == MenuOf::Devices ? devices.Items()
                                                            : MainMenu1.Items();
        TMenuItem& item = TComponent::Create<TMenuItem>(*this, parent, entry.name, entry.caption);
        item.SetHelpContext(entry.helpContext);
        if (entry.shortCut.key != 0)
            item.SetShortCut(entry.shortCut);
        if (entry.command != MainCommand::None)
            item.OnClick = [this, command = entry.command] { RunCommand(command); };
        if (entry.rule != EnableRule::Always)
            ruledItems_.emplace_back(entry.rule, &item);
    }
}

TMenuItem& TMonitorMainForm::MenuItem(const char* name)
{
    if (TMenuItem* item = Find<TMenuItem>(name))
        return *item;
    throw std::logic_error(std::string("The main window has no menu item ") + name);
}

void TMonitorMainForm::CreateLayout()
{
    // Two rows: the device commands, then registration and listening.
    ToolBar1.SetImages(CreateToolImages());
    ToolBar1.SetHeightRange(23, 80);
    ToolBar1.SetShowCaptions(false);
    for (const ToolButtonEntry& entry : ToolButtonEntries()) {
        if (!entry.name) {
            ToolBar1.AddSeparator(entry.startsRow);
            continue;
        }
        const int button = ToolBar1.AddButton(
            entry.caption, [this, command = entry.command] { RunCommand(command); }, entry.image,
            entry.dropDown);
        ToolBar1.SetButtonName(button, entry.name);
    }

    for (int width : kDeviceColumnWidths)
        ListView2.AddColumn("", width);
    ListView2.SetColumnCaption(1, "Name");
    ListView2.SetColumnCaption(2, "IP");
    const char* activeTitles[] = {
        "", "Type", "Name", "IP", "", "ID", "Time", "Date", "Telephone number", "Card", "Local", "Connected"};
    for (std::size_t j = 0; j < std::size(kActiveColumnWidths); ++j)
        ListView1.AddColumn(activeTitles[j], kActiveColumnWidths[j]);

    TPopupMenu& popup1 = *Find<TPopupMenu>("PopupMenu1");
    TPopupMenu& popup2 = *Find<TPopupMenu>("PopupMenu2");
    ListView1.SetPopupMenu(&popup1);
    StatusBar1.SetPopupMenu(&popup1);
    Memo1.SetPopupMenu(&popup1);
    ListView2.SetPopupMenu(&popup2);
    Realign();
}

void TMonitorMainForm::LoadMonitorIniFile()
{
    iniFile_ = std::make_unique<IniFile>(exeDir_ + kIniFile);
    // A file there but not readable gives an empty list, which must not go over it at the close.
    listUnread_ = iniFile_->Unreadable();
    if (listUnread_)
        pane_.Line(kMonitorIniUnreadableAtStart, PaneLevel::Always);
    MonitorLayout layout = CurrentLayout();
    for (const std::string& note : LoadMonitorIni(iniFile_->Document(), theList_, layout, passwords_))
        pane_.Add(note, true);
    ApplyLayout(layout);
}

void TMonitorMainForm::ApplyLayout(const MonitorLayout& layout)
{
    Statusbar2.SetChecked(layout.statusBar);
    Toolbar2.SetChecked(layout.toolBar);
    // The stored height, or more for the rows the bar's width leaves.
    ToolBar1.SetHeightRange(std::clamp(layout.toolBHeight, 23, 80), 80);
    if (layout.windowState == 2) {
        SetStartMaximised(true);
    } else {
        // Shown centred on the screen: only the size has a visible effect.
        SetBounds(Coordinate(layout.left), Coordinate(layout.top), std::clamp(layout.width, 100, 32000),
                  std::clamp(layout.height, 100, 32000));
    }
    Panel1.SetWidth(std::clamp(layout.panel1W, 0, 32000));
    ListView1.SetHeight(std::clamp(layout.listView1H, 0, 32000));
    for (std::size_t j = 0; j < layout.deviceColumns.size(); ++j)
        ListView2.SetColumnWidth(static_cast<int>(j), std::clamp(layout.deviceColumns[j].width, 0, 32000));
    for (std::size_t j = 0; j < layout.activeColumns.size(); ++j)
        ListView1.SetColumnWidth(static_cast<int>(j), std::clamp(layout.activeColumns[j].width, 0, 32000));
    languageIndex_ = layout.language;
}

MonitorLayout TMonitorMainForm::CurrentLayout() const
{
    MonitorLayout layout;
    layout.statusBar = Statusbar2.Checked();
    layout.toolBar = Toolbar2.Checked();
    layout.toolBHeight = ToolBar1.MinHeight();
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    GetWindowPlacement(Handle(), &placement);
    const RECT& normal = placement.rcNormalPosition;
    layout.left = normal.left;
    layout.top = normal.top;
    layout.width = normal.right - normal.left;
    layout.height = normal.bottom - normal.top;
    layout.windowState = IsZoomed(Handle()) ? 2 : IsIconic(Handle()) ? 1 : 0;
    layout.panel1W = Panel1.Width();
    layout.listView1H = ListView1.Height();
    for (int j = 0; j < ListView2.ColumnCount(); ++j)
        layout.deviceColumns.push_back(ListColumnLayout{ListView2.ColumnWidth(j), ListView2.ColumnTag(j)});
    for (int j = 0; j < ListView1.ColumnCount(); ++j)
        layout.activeColumns.push_back(ListColumnLayout{ListView1.ColumnWidth(j), ListView1.ColumnTag(j)});
    layout.language = languageIndex_;
    return layout;
}

void TMonitorMainForm::SaveMonitorIniFile()
{
    if (listUnread_) {
        pane_.Line(kMonitorIniNotSaved, PaneLevel::Always);
        return;
    }
    // The file as read at the start, unless it changed since: a long one is not read again.
    const std::filesystem::path path = exeDir_ + kIniFile;
    if (!iniFile_ || iniFile_->Path() != path || !iniFile_->Unchanged())
        iniFile_ = std::make_unique<IniFile>(path);
    // Nor is a file that changed and cannot be read now written over: what else it holds is not known.
    if (iniFile_->Unreadable()) {
        pane_.Line(kMonitorIniUnreadableAtClose, PaneLevel::Always);
        DisplayNotice(kMonitorIniUnreadableAtClose);
        return;
    }
    const std::vector<std::string> unsaved =
        SaveMonitorIni(iniFile_->Document(), theList_, CurrentLayout(), passwords_);
    iniFile_->Save();
    // A password that could not be protected is not written: the user is told whose, in the
    // pane and its log with every name, and in a window that stays until it is read.
    if (!unsaved.empty()) {
        pane_.Line(UnsavedPasswordsMessage(unsaved), PaneLevel::Always);
        DisplayNotice(UnsavedPasswordsMessage(unsaved, kNoticeNames));
    }
}

void TMonitorMainForm::FormClose()
{
    // 1. Stop listening and registering, for good: the notice below may wait while calls come in.
    sessions_.Close();
    // 2. The help viewer closes.
    Application().HelpCommand(Handle(), HELP_QUIT, 0);
    // 3. Everything back into "Monitor.ini"; a failure is shown and the window still closes.
    try {
        SaveMonitorIniFile();
    } catch (...) {
        Application().HandleException();
    }
}

void TMonitorMainForm::FormActivate()
{
    DrawList();
    DrawActiveList();
}

void TMonitorMainForm::DisplayMessage(const std::string& text)
{
    TFormMessage message(this);
    message.SetMessageText(text);
    message.ShowModal();
}

void TMonitorMainForm::DisplayNotice(const std::string& text)
{
    TFormMessage message(this);
    message.SetNoticeText(text);
    message.ShowModal();
}

bool TMonitorMainForm::AskDenyOrConfirm(const std::string& text)
{
    TOKBottomDlg question(this, confirmResult_);
    question.SetQuestion(text);
    question.ShowModal();
    return confirmResult_ != 0;
}

// Both lists are drawn as if cleared and filled again (no row stays
// selected), but only the rows that changed reach the controls.
void TMonitorMainForm::DrawList()
{
    const TListView::UpdateScope update(ListView2);
    int row = 0;
    for (Recorder* entry : theList_) {
        ListView2.SetRow(row, {"", entry->Name, entry->IP, ""}, entry->State, entry);
        ListView2.SetSubItemImage(row, 3, entry->RegAllways ? (entry->State >= 1 ? 7 : 9) : -1);
        ++row;
    }
    ListView2.TruncateRows(row);
    ListView2.SelectRow(-1);
    StatusBar1.SetPanelText(0, DeviceCountText(theList_.Count(), messages_), true);
}

void TMonitorMainForm::DrawActiveList()
{
    const TListView::UpdateScope update(ListView1);
    SetMonitorCommandsEnabled(activeList_.Count() > 0 && !sessions_.MonitorRequested());
    int row = 0;
    for (Recorder* entry : activeList_) {
        // The call's columns come from the recorder's datagram.
        ListView1.SetRow(
            row,
            {"", PrintableText(entry->Call), entry->Name, entry->IP, "", PrintableText(entry->DeviceID),
             PrintableText(entry->Time), PrintableText(entry->Date), PrintableText(entry->TelNum),
             PrintableText(entry->Card), PrintableText(entry->LocNum), PrintableText(entry->ConNum)},
            entry->State, entry);
        ListView1.SetSubItemImage(row, 4, entry->InOut ? 10 : 11);
        ++row;
    }
    ListView1.TruncateRows(row);
    ListView1.SelectRow(-1);
    StatusBar1.SetPanelText(2, ActiveCountText(activeList_.Count(), messages_), true);
}

void TMonitorMainForm::RegAllatStartupTimerTimer()
{
    DrawList();
    sessions_.ClearAbortRequest();
    RegAllatStartupTimer.SetEnabled(false);
    if (dialogs_.settings) {
        listening_.SetChunkSize(dialogs_.settings->ChunkSizeValue());
        Sonvelo1.SetBufferCount(dialogs_.settings->BufferCountValue());
    }
    sessions_.RegisterAll();
    DrawList();
    // Once the window shows: a list that could not be read stays until the user has read why.
    if (listUnread_)
        DisplayNotice(kMonitorIniUnreadableAtStart);
}

void TMonitorMainForm::Toolbar2Click()
{
    Toolbar2.SetChecked(!Toolbar2.Checked());
    ToolBar1.SetVisible(Toolbar2.Checked());
}

void TMonitorMainForm::Statusbar2Click()
{
    Statusbar2.SetChecked(!Statusbar2.Checked());
    StatusBar1.SetVisible(Statusbar2.Checked());
}

void TMonitorMainForm::About1Click()
{
    if (!dialogs_.about)
        return;
    TLanguage(exeDir_, languageIndex_).TranslateAboutBox(*dialogs_.about);
    dialogs_.about->ShowModal();
}

void TMonitorMainForm::MenuLanguageClick(std::int32_t languageIndex)
{
    languageIndex_ = languageIndex;
    TLanguage(exeDir_, languageIndex_).TranslateMainForm(*this, Messages());
}

void TMonitorMainForm::DialogShown(MonitorDialog dialog, bool shown)
{
    dialogOpen_[static_cast<int>(dialog)] = shown;
}

void TMonitorMainForm::DrawLists()
{
    DrawList();
    DrawActiveList();
}

Recorder* TMonitorMainForm::EditedEntry()
{
    // The entry the command chose, not whatever row is selected now: a
    // rebuilt list may select another entry.
    if (!editedRecord_ || !theList_.Contains(editedRecord_) || ListView2.SelectedRow() < 0)
        return nullptr;
    // The edit dialog shows the password.
    ReadStoredPassword(*editedRecord_, passwords_);
    return editedRecord_;
}

void TMonitorMainForm::RegistrationStarting(const std::string& panelText)
{
    sessions_.RegistrationStarting(panelText);
}

void TMonitorMainForm::Register(Recorder& entry)
{
    sessions_.Register(entry);
}

void TMonitorMainForm::NewEntriesAdded()
{
    sessions_.NewEntryRegistered();
}

bool TMonitorMainForm::Playing() const
{
    return listening_.Playing();
}

void TMonitorMainForm::ApplySettings(const AudioFtpSettings& settings)
{
    sessions_.SetRetries(settings.retries);
    listening_.SetChunkSize(settings.bufferSize);
    listening_.SetOutputDevice(settings.outputDevice);
    pane_.SetLogging(settings.saveFtpLog);
}

std::int32_t TMonitorMainForm::FtpTimeOut() const
{
    return sessions_.TimeOut();
}

void TMonitorMainForm::SetFtpTimeOut(std::int32_t seconds)
{
    sessions_.SetTimeOut(seconds);
}

MainViews TMonitorMainForm::Views()
{
    return MainViews{ListView1, ListView2, Panel1, Panel2, Memo1};
}

void TMonitorMainForm::SetFtpMessageLevel(TFtpMessageLevel level)
{
    pane_.SetLevel(level);
}

void TMonitorMainForm::SetStatusText(int panel, const std::string& text)
{
    StatusBar1.SetPanelText(panel, text);
}
