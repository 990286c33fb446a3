#pragma once

// System information of the control set: the version record the start-up
// flags are computed from, version numbers and texts, the screen's colour
// depth, folders, a temporary file, user and computer name, and the version
// resource of the running program. Failed queries give "(Unknown)" or empty.

#include "XktOsVersion.h"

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
// A new file "tmp*" in the temp folder, created; empty on failure.
std::string XKTSITempFile();
std::string XKTSIUserName();
std::string XKTSIComputerName();
// From the running program's version resource; empty when absent.
std::string XKTSIVersionInfo(TXKTVersionInfoType kind);
