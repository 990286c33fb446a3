#pragma once

// TFormUpdater: the update dialog. It checks the maker's update server for a
// newer version, shows the update's description, downloads its files with a
// progress bar and closes with OK when the copier takes over, so that the
// main window closes too. Fixed English texts.

#include "windowing/Form.h"
#include "update/Updater.h"

#include <cstdint>

class TImage;
class TMemo;
class TXKTProgress;
class TXKTSimpleLabel;
class TXKTSimplePanel;
class TXKTSpeedButton;

// The update server; the description is its "/softwupd/mntr.ini".
inline constexpr char kUpdateServer[] = "http://updates.tarnholm.example";

class TFormUpdater : public TForm {
public:
    explicit TFormUpdater(TComponent* owner);
    ~TFormUpdater() override;

    TImage& Image1;
    TXKTSpeedButton& ButtonCheckUpdate;
    TXKTSimplePanel& SimplePanelUpdate;
    TXKTSimpleLabel& LabelUpdate;
    TXKTProgress& ProgressBar1;
    TMemo& MemoUpdate;
    TXKTSpeedButton& ButtonUpdate;
    TXKTSpeedButton& ButtonCancel;
    TUpdater ApplUpdater;

    void ButtonCheckUpdateClick();
    void ButtonUpdateClick();
    void ButtonCancelClick();
    // After each received block: the bytes of the current file so far.
    void ApplUpdaterProgress(TUpdater& sender, std::uint32_t position);

protected:
    void FormActivate() override;
    void Resized() override;

private:
    // Places the panel's controls in its current size.
    void LayOutPanel();
};
