// Value texts of the report's general items that need no system: dates, operating-system names,
// messages, memory and disk sizes, network and privilege lists, the bug identifier.
#pragma once

#include "symbols/StackScan.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace crashreport {

// "Tue, 8 Dec 2026 09:05:03 +0100": the date-time in days since 30 December 1899, the zone
// as whole hours of local time minus UTC. An out-of-range date gives an empty text.
std::string FormatReportDateTime(double dateTime, int gmtHours);
// +0100, -0500, +1000, +0000.
std::string ZoneText(int gmtHours);

struct TQzOsVersion {
    std::uint32_t platformId = 2; // 1: Windows 9x family, 2: NT family
    std::uint32_t major = 0, minor = 0, build = 0;
    std::string csdVersion;
};
bool WinVersionIs95(const TQzOsVersion& os);
bool WinVersionIsNT4(const TQzOsVersion& os);
bool WinVersionIsVistaOrLater(const TQzOsVersion& os);
// "Microsoft Windows XP", with " (64 bit)" when the 32-bit view key was found.
std::string GetOsTypeText(const TQzOsVersion& os, bool wow64Key);
std::string GetOsBuildText(const TQzOsVersion& os);

// Characters below 32 other than CR and LF become spaces.
std::string SanitizeReportText(std::string_view text);
// A non-empty message not ending with "." gets one.
std::string WithFullStop(std::string message);

// Hexadecimal digits of an address: 8 for i686, 16 for x86-64.
int AddressDigits(QzArch arch);
std::string AddressText(std::uint64_t address, QzArch arch);
// Item 2.2: the address, empty for 0.
std::string ExceptionAddressText(std::uint64_t address, QzArch arch);

// The facts of an access violation that its message is written from.
struct TQzAccessViolation {
    std::uint64_t address = 0;  // where it happened
    bool write = false;         // first information value not 0
    std::uint64_t target = 0;   // second information value
    std::string moduleFile;     // owner of the committed region; empty when not found
    std::string moduleLongFile; // the same in long form
};
// "Access violation at address X in module 'M'. Read of address Y" (no full stop: the message
// rule adds it). When that equals `ownMessage`, the long file name is used.
std::string AccessViolationText(const TQzAccessViolation& av, QzArch arch, const std::string& ownMessage,
                                const std::string& readWord = "Read", const std::string& writeWord = "Write");

// File name without folder, and " - (extra)" when there is one: the module's description in
// the report's items, its version in the bug identifier's source.
std::string ModuleNameText(const std::string& fileName, const std::string& extra);
// The parameters of a command line after the program: pieces between blanks, double quotes
// grouping blanks and removed.
std::vector<std::string> CommandLineParameters(std::string_view commandLine);
// Each parameter in double quotes, separated by one space.
std::string ParametersText(const std::vector<std::string>& parameters);
// Bytes in megabytes, rounded to the nearest (halves to even), + " Mb".
std::string MemoryText(std::uint64_t bytes);
// Bytes in gigabytes with at most two decimals + " Gb".
std::string DiskText(std::uint64_t bytes, char decimalSeparator = '.');
std::string DisplayModeText(int width, int height, int bitsPerPixel);
// The name string, else vendor " - " identifier, else "Unknown processor" (all trimmed).
std::string ProcessorText(const std::string& nameString, const std::string& vendor,
                          const std::string& identifier);
std::string VideoCardText(const std::string& name, const std::string& driverVersion,
                          std::uint32_t memoryBytes);
std::string PrinterText(const std::string& driverName, const std::string& driverVersion);

// One line per privilege: the name padded to 31, " - ON" or " - OFF", CR LF.
std::string PrivilegesText(const std::vector<std::pair<std::string, bool>>& privileges);

// One network adapter as the adapter list describes it.
struct TQzAdapter {
    bool dhcp = false;
    std::string ip, mask, gateway;
    bool hasDnsList = false; // the per-adapter information could be read
    std::vector<std::string> dnsServers;
};
struct TQzNetworkTexts {
    std::string ip, mask, gateway, dns1, dns2, dhcp;
};
// "10.0.0.1" becomes "010.000.000.001"; empty becomes "000.000.000.000".
std::string PaddedAddress(const std::string& address);
TQzNetworkTexts NetworkTexts(const std::vector<TQzAdapter>& adapters);

// The identifier's source: main module part + exception module part (each ModuleNameText of
// the file and its version) + class part, then unit,
// class, procedure and line offset of every source-level entry of the first entry's thread.
// The CRC-16 of it in four upper-case hexadecimal digits.
std::string BugIdentifier(const std::string& mainModulePart, const std::string& exceptionModulePart,
                          const std::string& classPart, const TQuenzelStackList& stack);

} // namespace crashreport
