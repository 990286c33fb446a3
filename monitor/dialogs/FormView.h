#pragma once

// TFormView: the view dialog. It keeps which list columns and headers are
// shown, whether the device list and the monitor pane are visible and how
// many protocol lines the pane shows, in "MonSettings.ini": loaded and
// applied when created, applied on OK, reloaded on Cancel, saved on every close
// unless the file could not be read (the user is told).

#include "windowing/Form.h"
#include "lang/LanguageTables.h"
#include "settings/MonSettings.h"

#include <array>
#include <string>

class TButton;
class TCheckBox;
class TGroupBox;
class TListView;
class TMemo;
class MainWindowPort;
class TPageControl;
class TPanel;
class TRadioButton;
class TRadioGroup;

class TFormView : public TForm {
public:
    // Loads "MonSettings.ini" from the main window's folder and applies it.
    explicit TFormView(MainWindowPort& main);

    // Page 0 device list, 1 active list, 2 monitor list.
    void SelectPage(int page);

    void OKBtnClick();
    void CancelBtnClick();

    // Message text VW10 of the last translation (built-in English at first).
    MessageTexts Messages{"VW", 10, 10};

protected:
    void FormShow() override;
    void FormClose() override;

private:
    std::string SettingsPath() const;
    void ShowSettings(const ViewSettings& view);
    ViewSettings ControlSettings() const;
    void ApplyHeadersAndLevel();
    void ApplyColumns(bool restoreShown);

    MainWindowPort& main_;
    // The main window's views; not owned.
    TListView& listView1_;
    TListView& listView2_;
    TPanel& panel1_;
    TPanel& panel2_;
    TMemo& memo1_;
    // Whether the monitor pane was shown after the last application.
    bool monitorPaneShown_ = false;
    // The controls hold what the file held when last read (and the user's changes): false
    // after a read of a file that is there but could not be read.
    bool controlsFromFile_ = true;

    TPageControl& PageControl1;
    TCheckBox& ShowColHeadList;
    TCheckBox& ViewDeviceListChB;
    TGroupBox& GroupBox2;
    std::array<TCheckBox*, kDeviceListColumns.size()> deviceBoxes_{};
    TCheckBox& ShowColHeadActiveList;
    TGroupBox& GroupBox1;
    std::array<TCheckBox*, kActiveListColumns.size()> activeBoxes_{};
    TCheckBox& ViewMonitorListChB;
    TRadioGroup& RadioGroup1;
    TRadioButton& FTPViewNo;
    TRadioButton& FTPViewBasic;
    TRadioButton& FTPViewAll;
    TButton& OKBtn;
    TButton& CancelBtn;
};
