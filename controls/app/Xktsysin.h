#pragma once

// System information of the control set: the version record the start-up
// flags are computed from, version numbers and texts, the screen's colour
// depth, folders, a temporary file, user and computer name, and the version
// resource of the running program. Failed queries give "(Unknown)" or empty.

#include "app/OsVersion.h"

#include <windows.h>

#include <cstdint>
#include <string>

enum TXKTVersionInfoType : std::uint8_t {
    viCompany,
    viName,
    viVersion,
    viCopyright,
    viTrademark,
    viDescription,
    viComments,
    viFileVersion,
    viFileVersionFull,
    viFileVersionBuild,
};

// What the set asks of the system at start-up and for the colour depth; a
// test injects its own.
class IXKTSystemProbe {
public:
    virtual ~IXKTSystemProbe() = default;
    virtual TXKTOSVersionRecord VersionRecord() const = 0;
    // Planes x bits per pixel of the display.
    virtual std::uint8_t ColorDepth() const = 0;
};
const IXKTSystemProbe& XKTSystemProbe();

// The running set's probe (the system's outside a run).
std::uint8_t XKTSIColorDepth();
std::uint16_t XKTSIMajorVersionNr();
std::uint16_t XKTSIMinorVersionNr();
std::uint16_t XKTSIBuildNr();
std::string XKTSIVersionString();
std::string XKTSIVersionStr();
double XKTSIVersionNr();
std::uint32_t XKTSIPlatformID();
std::string XKTSIPlatformStr();

std::string XKTSIWindowsDirectory();
std::string XKTSISystemDirectory();
// With its trailing backslash.
std::string XKTSITempPath();
std::string XKTSIUserName();
std::string XKTSIComputerName();
// From the running program's version resource; empty when absent.
std::string XKTSIVersionInfo(TXKTVersionInfoType kind);

// Non-client metrics of windows, in pixels; "new style" is the class
// library's new-style flag (Windows 4 or later).
int XKTNCBITMAPHEIGHT();
int XKTNCBITMAPWIDTH();
int XKTNCCAPTIONHEIGHT();
int XKTNCDLGBORDERWIDTH();
int XKTNCDLGBORDERHEIGHT();
int XKTNCFIXBORDERWIDTH();
int XKTNCFIXBORDERHEIGHT();
int XKTNCSIZEBORDERWIDTH();
int XKTNCSIZEBORDERHEIGHT();
int XKTNCBORDERWIDTH();
int XKTNCBORDERHEIGHT();
int XKTNCSMALLCAPTIONHEIGHT();
int XKTNCSMALLBITMAPHEIGHT();
int XKTNCSMALLBITMAPWIDTH();
int XKTNCCAPTIONICONHEIGHT();
int XKTNCCAPTIONICONWIDTH();
// The caption bar of a window and its free drawing area (see NonClientArea.h);
// Flags carries the caller's bits in and the found ones out.
void XKTNCCalcDrawingArea(HWND window, RECT& captionRect, RECT& textRect, std::uint16_t& flags);

// Display and keyboard.
bool XKTSIStretchBltPossible();
int XKTSIScreenSaverDelay();
bool XKTSINumLock();
bool XKTSICapsLock();
bool XKTSIScrollLock();
int XKTSIIconHeight();
int XKTSIIconWidth();
int XKTSISmallIconHeight();
int XKTSISmallIconWidth();
std::uintptr_t XKTSISystemIconListHandle(bool large);

// Memory, from the global memory status.
std::uint32_t XKTSIMemTotal();
std::uint8_t XKTSIMemLoaded();
std::uint32_t XKTSIMemFree();
std::uint32_t XKTSIMemPageFree();
std::uint32_t XKTSIMemPageTotal();
std::uint32_t XKTSIMemVirtFree();
std::uint32_t XKTSIMemVirtTotal();

// More of the system.
std::uint32_t XKTSIVIPlatformID();
std::uint32_t XKTSIProductType();
bool XKTSIOLDWindowsNT();
std::uint8_t XKTSIProcessorCount();
std::string XKTSIProcessorTypeStr();
// Measured over half a second with the process in the real-time class
// (the call blocks about 510 ms).
double XKTSIGetCPUSpeed();
// Free resources in percent from the resource meter library; 100 without it.
int XKTSIFreeSysRes();
int XKTSIFreeGDIRes();
int XKTSIFreeUserRes();
// The same from the library of that file name (the resource meter's by default).
int XKTSIFreeResources(int kind, const char* library = "RSRC32.DLL");
std::uint16_t XKTSISystemDefaultLanguageID();
std::string XKTSIGetTimeZone();
int XKTSIGetTimeZoneBias();
std::string XKTSIRegisteredOwner();
std::string XKTSIRegisteredCompany();

struct TXKTDriveInfo {
    std::uint32_t driveType = 0;
    std::int64_t diskSize = 0;
    std::int64_t freeBytes = 0;
    std::uint32_t sectorsPerCluster = 0;
    std::uint32_t bytesPerSector = 0;
};

class TStringList;
void XKTSIDriveInfo(const std::string& path, TXKTDriveInfo& info);
// The roots of all drives ("C:\"); nothing without a list.
void XKTSIDriveList(TStringList* list);
std::string XKTSIDriveTypeStr(std::uint32_t driveType);
// "name=value" of the process environment; nothing without a list.
void XKTSIEnvironment(TStringList* list);

// One locale setting of the thread's locale (index 0..27), "Hallo" when the
// system has none.
std::string XKTGetLocalInfo(int index);

// An item of the information catalogue as text; numbers divided by
// `divisor` (0 counts as 1), the clock formatted by `format`.
enum class TXKTInfoType : std::uint8_t;
std::string GetSystemInfoString(TXKTInfoType infoType, int divisor, const std::string& format);
