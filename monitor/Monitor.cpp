// Program entry of the call monitor. No command-line arguments are read.
#include "windows/AboutBox.h"
#include "windowing/Application.h"
#include "dialogs/FormDevice.h"
#include "dialogs/FormAdd.h"
#include "dialogs/FormSettings.h"
#include "dialogs/FormUpdater.h"
#include "dialogs/FormView.h"
#include "main/Monitormain.h"
#include "playback/Sonvelo.h"
#include "playback/WaveOutDevices.h"
#include "app/ControlSetStartup.h"

#include <memory>

namespace {

int RunMonitor()
{
    Application().SetTitle("QTL Call Monitor");
    // The control set before the first form; it ends after the last.
    TXKTControlSet controlSet;
    // The main window first, then the dialogs in this order; they are
    // destroyed before it, newest first.
    TMonitorMainForm mainForm;
    Application().SetMainForm(&mainForm);
    // Without the player control the dialog still lists the system's devices.
    auto settings = std::make_unique<TFormSettings>(mainForm, mainForm.Player().Available()
                                                                  ? SonveloSettingsPort(mainForm.Player())
                                                                  : WaveOutDevicesPort());
    auto view = std::make_unique<TFormView>(mainForm);
    auto add = std::make_unique<TFormAdd>(mainForm);
    auto device = std::make_unique<TFormDevice>(mainForm);
    auto about = std::make_unique<TAboutBox>(
        &mainForm, [&mainForm](bool shown) { mainForm.DialogShown(MonitorDialog::About, shown); });
    auto updater = std::make_unique<TFormUpdater>(&mainForm);
    mainForm.SetDialogs({settings.get(), view.get(), add.get(), device.get(), about.get(), updater.get()});
    return Application().Run();
}

} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int)
{
    // Exceptions that reach a window procedure, timer or thread body are shown and logged.
    TExceptionSinkScope sink(Application());
    try {
        return RunMonitor();
    } catch (...) {
        Application().HandleException();
        return 1;
    }
}
