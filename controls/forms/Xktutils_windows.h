#pragma once

// Window and form routines of the control set: placing forms and windows
// on the screen or against each other, the program's first instance to the
// front, waiting with messages, modal forms by their maker, system menus,
// the explode effects before a form is shown, and lists of custom colours
// in INI files.

#include "forms/WindowPlacement.h"
#include "common/Xktprocs.h"

#include <windows.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

class TComponent;
class TControl;
class TForm;
class TStringList;
class TXKTIniStore;

// Parent is Control itself or one of its parents.
bool XKTIsChild(const TControl* control, const TControl* parent);
// When another instance runs: its window of class "TApplication" titled as
// this application comes to the front (restored when minimised).
void XKTActivatePrevInstance();
// Handles messages until `ms` milliseconds have passed or the application
// ends; 0 returns at once.
void XKTWait(DWORD ms);

// Child centred on Parent (Child no longer places itself); Child's modal
// result when shown modally, else 0.
int XKTCenterChild(TForm* parent, TForm* child, bool showModal);
void XKTCenterForm(TForm* form);
void XKTCenterChildWindow(HWND parent, HWND child);
void XKTCenterWindow(HWND window, bool upper);
void XKTPositionWindow(HWND window, const RECT& target, TXKTDlgPosition position);
RECT XKTDlgGetTargetRect(TXKTDlgPosRel rel);

// Makes a form with `owner`, shows it modally and frees it (also when
// showing raises); its modal result.
using TXKTFormMaker = std::function<std::unique_ptr<TForm>(TComponent* owner)>;
int XKTShowModal(const TXKTFormMaker& make, TComponent* owner);

void XKTCheckFormSysMenu(TForm* form, TXKTSysMenuEntries entries);
// The program has no window of its own beside its forms: the main form's
// menu stands for it.
void XKTCheckApplicationSysMenu(TXKTSysMenuEntries entries);

// Rectangles inverted on the screen growing from a point (the mouse cursor
// for x < 0) to the form, then removed; `delay` milliseconds per step.
void XKTExplodeForm(TForm* form);
void XKTExplodeFormExt(TForm* form, int x, int y, int steps, int delay);
void XKTExplodeForm2(TForm* form);
void XKTExplodeFormExt2(TForm* form, int x, int y, int steps, int startWidth, int startHeight, int delay,
                        bool showPath);

// Where an explode effect inverts its rectangles (screen coordinates) and
// how it waits before each step: the screen and a busy wait for the routines
// above, any device context and wait for the forms below.
class TXKTExplodeTarget {
public:
    virtual ~TXKTExplodeTarget() = default;
    virtual HDC Dc() = 0;
    virtual void Wait(DWORD ms) = 0;
};
void XKTExplodeFormExt(TForm* form, int x, int y, int steps, int delay, TXKTExplodeTarget& target);
void XKTExplodeFormExt2(TForm* form, int x, int y, int steps, int startWidth, int startHeight, int delay,
                        bool showPath, TXKTExplodeTarget& target);

// Custom colours as "name=value" lines of an INI section.
void XKTLoadCustomColorFromIniFile(const std::filesystem::path& file, const std::string& section,
                                   TStringList& strings);
void XKTSaveCustomColorToIniFile(const std::filesystem::path& file, const std::string& section,
                                 const TStringList& strings);
void XKTLoadCustomColorList(TXKTIniStore* ini, const std::string& section, TStringList& strings);
void XKTSaveCustomColorList(TXKTIniStore* ini, const std::string& section, const TStringList& strings);
// "DELPHI32.INI" in `folder` (the Windows folder unless given), section "Custom Colors".
void XKTLoadDelphiCustomColor(TStringList& strings, const std::filesystem::path& folder = {});
void XKTSaveDelphiCustomColor(const TStringList& strings, const std::filesystem::path& folder = {});
