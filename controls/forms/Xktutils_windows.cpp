#include "forms/Xktutils_windows.h"

#include "text/AnsiText.h"
#include "windowing/Application.h"
#include "windowing/Form.h"
#include "windowing/Screen.h"
#include "persistence/StringList.h"
#include "graphics/WinGeometry.h"
#include "support/WinHandles.h"
#include "app/IniStore.h"
#include "app/Xktclass.h"
#include "common/Xktprocs_system.h"
#include "app/Xktsysin.h"

#include <cmath>

namespace {

constexpr char kCustomColors[] = "Custom Colors";

TXKTSize ScreenSize()
{
    return {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

TRect WindowRect(HWND window)
{
    RECT r{};
    GetWindowRect(window, &r);
    return ToTRect(r);
}

void MoveWindowTo(HWND window, TPoint at)
{
    SetWindowPos(window, nullptr, at.X, at.Y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

int Delay()
{
    const TXKTApplication* application = XKTApplicationOrNull();
    return application != nullptr ? application->ExplodeSetting : 3;
}

// Inverts a focus rectangle.
void Invert(TXKTExplodeTarget& target, const TRect& r)
{
    const RECT rect = ToRECT(r);
    DrawFocusRect(target.Dc(), &rect);
}

class ScreenTarget : public TXKTExplodeTarget {
public:
    HDC Dc() override { return screen_.Get(); }
    void Wait(DWORD ms) override { XKTDelay(ms); }

private:
    WindowDc screen_{nullptr};
};

TPoint StartPoint(int x, int y)
{
    if (x >= 0)
        return {x, y};
    POINT cursor{};
    GetCursorPos(&cursor);
    return {cursor.x, cursor.y};
}

std::filesystem::path DelphiIni(const std::filesystem::path& folder)
{
    return (folder.empty() ? std::filesystem::path(ToWide(XKTSIWindowsDirectory())) : folder) /
           "DELPHI32.INI";
}

} // namespace

bool XKTIsChild(const TControl* control, const TControl* parent)
{
    for (const TControl* at = control; at != nullptr; at = at->Parent())
        if (at == parent)
            return true;
    return false;
}

void XKTActivatePrevInstance()
{
    const TXKTApplication* application = XKTApplicationOrNull();
    if (application == nullptr || !application->AlreadyRunning())
        return;
    const HWND other = FindWindowW(L"TApplication", ToWide(Application().Title()).c_str());
    if (other == nullptr)
        return;
    if (IsIconic(other))
        ShowWindow(other, SW_RESTORE);
    else
        SetForegroundWindow(other);
}

void XKTWait(DWORD ms)
{
    if (ms == 0)
        return;
    const ULONGLONG end = GetTickCount64() + ms;
    while (GetTickCount64() < end && !Application().Terminated()) {
        Application().ProcessMessages();
        Sleep(1);
    }
}

int XKTCenterChild(TForm* parent, TForm* child, bool showModal)
{
    if (parent == nullptr || child == nullptr)
        return 0;
    child->SetPosition(TPosition::poDesigned);
    const TRect p = WindowRect(parent->Handle());
    const TPoint at = XKTCenterChildPos(p, {child->Width(), child->Height()}, ScreenSize());
    child->SetBounds(at.X, at.Y, child->Width(), child->Height());
    return showModal ? child->ShowModal() : 0;
}

void XKTCenterForm(TForm* form)
{
    if (form == nullptr)
        return;
    const TXKTSize screen = ScreenSize();
    form->SetBounds((screen.cx - form->Width()) / 2, (screen.cy - form->Height()) / 2, form->Width(),
                    form->Height());
}

void XKTCenterChildWindow(HWND parent, HWND child)
{
    if (child == nullptr)
        return;
    const TRect c = WindowRect(child);
    MoveWindowTo(child, XKTCenterChildWindowPos(WindowRect(parent), {c.Width(), c.Height()}, ScreenSize()));
}

void XKTCenterWindow(HWND window, bool upper)
{
    const TRect r = WindowRect(window);
    MoveWindowTo(window, XKTCenterWindowPos({r.Width(), r.Height()}, ScreenSize(), upper));
}

void XKTPositionWindow(HWND window, const RECT& target, TXKTDlgPosition position)
{
    const TRect r = WindowRect(window);
    MoveWindowTo(window,
                 XKTPositionWindowPos({r.Width(), r.Height()}, ToTRect(target), position, ScreenSize()));
}

RECT XKTDlgGetTargetRect(TXKTDlgPosRel rel)
{
    RECT screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    const TForm* form = nullptr;
    switch (rel) {
    case TXKTDlgPosRel::brScreen:
        return screen;
    case TXKTDlgPosRel::brScreenWorkArea: {
        RECT area = screen;
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
        return area;
    }
    case TXKTDlgPosRel::brMainForm:
        form = Application().MainForm();
        break;
    case TXKTDlgPosRel::brActiveWindow:
        form = Screen().ActiveForm();
        break;
    }
    if (form == nullptr)
        return screen;
    RECT bounds{};
    GetWindowRect(form->Handle(), &bounds);
    return bounds;
}

int XKTShowModal(const TXKTFormMaker& make, TComponent* owner)
{
    const std::unique_ptr<TForm> form = make(owner);
    return form->ShowModal();
}

void XKTCheckFormSysMenu(TForm* form, TXKTSysMenuEntries entries)
{
    if (form == nullptr)
        return;
    XKTCheckSystemMenu(entries, GetSystemMenu(form->Handle(), FALSE), false, XKTSIMajorVersionNr() >= 4);
}

void XKTCheckApplicationSysMenu(TXKTSysMenuEntries entries)
{
    XKTCheckFormSysMenu(Application().MainForm(), entries);
}

void XKTExplodeForm(TForm* form)
{
    XKTExplodeFormExt(form, -1, 0, 40, Delay());
}

void XKTExplodeFormExt(TForm* form, int x, int y, int steps, int delay)
{
    ScreenTarget screen;
    XKTExplodeFormExt(form, x, y, steps, delay, screen);
}

void XKTExplodeFormExt(TForm* form, int x, int y, int steps, int delay, TXKTExplodeTarget& target)
{
    if (form == nullptr)
        return;
    const TPoint origin = StartPoint(x, y);
    steps = XKTExplodeSteps(steps);
    delay = delay < 1 ? 1 : delay;
    const TRect window = WindowRect(form->Handle());
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 1; i <= steps; ++i) {
            target.Wait(static_cast<DWORD>(delay));
            Invert(target, XKTExplodeStepRect(origin, window, steps, i));
        }
}

void XKTExplodeForm2(TForm* form)
{
    XKTExplodeFormExt2(form, -1, 0, 40, 20, 10, Delay(), true);
}

void XKTExplodeFormExt2(TForm* form, int x, int y, int steps, int startWidth, int startHeight, int delay,
                        bool showPath)
{
    ScreenTarget screen;
    XKTExplodeFormExt2(form, x, y, steps, startWidth, startHeight, delay, showPath, screen);
}

void XKTExplodeFormExt2(TForm* form, int x, int y, int steps, int startWidth, int startHeight, int delay,
                        bool showPath, TXKTExplodeTarget& target)
{
    if (form == nullptr)
        return;
    const TPoint origin = StartPoint(x, y);
    steps = XKTExplodeSteps(steps);
    delay = delay < 1 ? 1 : delay;
    const TRect window = WindowRect(form->Handle());
    const TXKTSize start{startWidth, startHeight};
    for (int pass = 0; pass < 2; ++pass) {
        if (showPath)
            for (int i = 1; i <= steps; ++i) {
                target.Wait(static_cast<DWORD>(delay));
                Invert(target, XKTExplodePathRect(origin, window, steps, i, start));
            }
        for (int i = 1; i <= steps; ++i) {
            target.Wait(static_cast<DWORD>(delay));
            Invert(target, XKTExplodeGrowRect(origin, window, steps, i, start));
        }
    }
}

void XKTLoadCustomColorFromIniFile(const std::filesystem::path& file, const std::string& section,
                                   TStringList& strings)
{
    TXKTIniFileStore ini(file);
    XKTLoadCustomColorList(&ini, section, strings);
}

void XKTSaveCustomColorToIniFile(const std::filesystem::path& file, const std::string& section,
                                 const TStringList& strings)
{
    TXKTIniFileStore ini(file);
    XKTSaveCustomColorList(&ini, section, strings);
    ini.UpdateFile();
}

void XKTLoadCustomColorList(TXKTIniStore* ini, const std::string& section, TStringList& strings)
{
    if (ini == nullptr)
        return;
    strings.Clear();
    for (std::string& line : ini->ReadSectionValues(section))
        strings.Add(std::move(line));
}

void XKTSaveCustomColorList(TXKTIniStore* ini, const std::string& section, const TStringList& strings)
{
    if (ini == nullptr)
        return;
    for (int i = 0; i < strings.Count(); ++i) {
        const std::string& line = strings[i];
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos)
            continue;
        const std::string name = line.substr(0, equals);
        ini->WriteString(section, name, strings.Values(name));
    }
}

void XKTLoadDelphiCustomColor(TStringList& strings, const std::filesystem::path& folder)
{
    XKTLoadCustomColorFromIniFile(DelphiIni(folder), kCustomColors, strings);
}

void XKTSaveDelphiCustomColor(const TStringList& strings, const std::filesystem::path& folder)
{
    XKTSaveCustomColorToIniFile(DelphiIni(folder), kCustomColors, strings);
}
