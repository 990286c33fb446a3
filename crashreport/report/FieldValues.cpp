#include "report/FieldValues.h"

#include "base/Qzcore.h"
#include "base/FileNames.h"
#include "base/Qzhash.h"

#include "text/DateTime.h"
#include "text/NumberText.h"

#include <cmath>
#include <cstdio>

namespace crashreport {

std::string ZoneText(int gmtHours)
{
    std::string zone = std::to_string(gmtHours);
    if (zone[0] != '-')
        zone.insert(0, "+");
    if (zone.size() == 2)
        zone.insert(1, "0");
    return zone + "00";
}

std::string FormatReportDateTime(double dateTime, int gmtHours)
{
    static const char* const days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    if (!std::isfinite(dateTime) || dateTime < -693593.0 || dateTime >= 2958466.0)
        return {};
    TDateParts date = DecodeDate(dateTime);
    TTimeParts time = DecodeTime(dateTime);
    char text[64];
    std::snprintf(text, sizeof text, "%s, %d %s %d %02d:%02d:%02d ", days[DayOfWeek(dateTime) - 1], date.Day,
                  months[date.Month - 1], date.Year, time.Hour, time.Min, time.Sec);
    return text + ZoneText(gmtHours);
}

bool WinVersionIs95(const TQzOsVersion& os)
{
    return os.platformId == 1 && os.minor < 10;
}
bool WinVersionIsNT4(const TQzOsVersion& os)
{
    return os.platformId == 2 && os.major < 5;
}
bool WinVersionIsVistaOrLater(const TQzOsVersion& os)
{
    return os.platformId == 2 && os.major > 5;
}

std::string GetOsTypeText(const TQzOsVersion& os, bool wow64Key)
{
    std::string text = "Microsoft Windows ";
    const std::string csd = Trim(os.csdVersion);
    if (os.platformId == 1) {
        if (os.minor < 10)
            text += csd == "B" ? "95 OSR 2" : "95";
        else if (os.minor < 90)
            text += csd == "A" ? "98 SE" : "98";
        else if (os.minor == 90)
            text += "ME";
    } else if (os.platformId == 2) {
        if (os.major == 4)
            text += "NT 4.0";
        else if (os.major == 5 && os.minor <= 2)
            text += os.minor == 0 ? "2000" : os.minor == 1 ? "XP" : "2003";
        else if (os.major == 6)
            text += "Vista";
    }
    if (wow64Key)
        text += " (64 bit)";
    return text;
}

std::string GetOsBuildText(const TQzOsVersion& os)
{
    return std::to_string(os.platformId == 2 ? os.build : os.build & 0xFFFF);
}

std::string SanitizeReportText(std::string_view text)
{
    std::string result(text);
    for (char& ch : result)
        if (static_cast<unsigned char>(ch) < 32 && ch != '\r' && ch != '\n')
            ch = ' ';
    return result;
}

std::string WithFullStop(std::string message)
{
    if (!message.empty() && message.back() != '.')
        message += '.';
    return message;
}

int AddressDigits(QzArch arch)
{
    return arch == QzArch::x86_64 ? 16 : 8;
}

std::string AddressText(std::uint64_t address, QzArch arch)
{
    return UpperHex(address, AddressDigits(arch));
}

std::string ExceptionAddressText(std::uint64_t address, QzArch arch)
{
    return address ? AddressText(address, arch) : std::string();
}

std::string AccessViolationText(const TQzAccessViolation& av, QzArch arch, const std::string& ownMessage,
                                const std::string& readWord, const std::string& writeWord)
{
    const std::string& access = av.write ? writeWord : readWord;
    const std::string at = "Access violation at address " + AddressText(av.address, arch);
    const std::string tail = access + " of address " + AddressText(av.target, arch);
    if (av.moduleFile.empty())
        return at + ". " + tail;
    std::string text = at + " in module '" + ExtractFileName(av.moduleFile) + "'. " + tail;
    if (text == ownMessage && !av.moduleLongFile.empty())
        text = at + " in module '" + ExtractFileName(av.moduleLongFile) + "'. " + tail;
    return text;
}

std::string ModuleNameText(const std::string& fileName, const std::string& extra)
{
    std::string text = ExtractFileName(fileName);
    if (!extra.empty())
        text += " - (" + extra + ")";
    return text;
}

std::vector<std::string> CommandLineParameters(std::string_view commandLine)
{
    std::vector<std::string> pieces;
    std::size_t i = 0;
    while (true) {
        while (i < commandLine.size() && static_cast<unsigned char>(commandLine[i]) <= ' ')
            ++i;
        if (i >= commandLine.size())
            break;
        std::string piece;
        bool quoted = false;
        for (; i < commandLine.size() && (quoted || static_cast<unsigned char>(commandLine[i]) > ' '); ++i) {
            if (commandLine[i] == '"')
                quoted = !quoted;
            else
                piece += commandLine[i];
        }
        pieces.push_back(std::move(piece));
    }
    if (!pieces.empty())
        pieces.erase(pieces.begin());
    return pieces;
}

std::string ParametersText(const std::vector<std::string>& parameters)
{
    std::string text;
    for (const std::string& p : parameters) {
        if (!text.empty())
            text += ' ';
        text += '"' + p + '"';
    }
    return text;
}

std::string MemoryText(std::uint64_t bytes)
{
    std::uint64_t mb = bytes / 1048576, rest = bytes % 1048576;
    if (rest > 524288 || (rest == 524288 && (mb & 1)))
        ++mb;
    return std::to_string(mb) + " Mb";
}

std::string DiskText(std::uint64_t bytes, char decimalSeparator)
{
    // Hundredths of a gigabyte, halves away from zero as the "0.##" pattern rounds.
    const double hundredths = std::round(static_cast<double>(bytes) / 1073741824.0 * 100.0);
    const auto value = static_cast<unsigned long long>(hundredths);
    std::string text = std::to_string(value / 100);
    const unsigned fraction = static_cast<unsigned>(value % 100);
    if (fraction) {
        text += decimalSeparator;
        text += static_cast<char>('0' + fraction / 10);
        if (fraction % 10)
            text += static_cast<char>('0' + fraction % 10);
    }
    return text + " Gb";
}

std::string DisplayModeText(int width, int height, int bitsPerPixel)
{
    return std::to_string(width) + " x " + std::to_string(height) + ", " + std::to_string(bitsPerPixel) +
           " bit";
}

std::string ProcessorText(const std::string& nameString, const std::string& vendor,
                          const std::string& identifier)
{
    std::string text = Trim(nameString);
    if (text.empty()) {
        text = Trim(vendor);
        const std::string id = Trim(identifier);
        if (!text.empty() && !id.empty())
            text += " - " + id;
    }
    return text.empty() ? "Unknown processor" : text;
}

std::string VideoCardText(const std::string& name, const std::string& driverVersion,
                          std::uint32_t memoryBytes)
{
    return Trim(name) + " (driver " + driverVersion + " - RAM " + std::to_string(memoryBytes >> 20) + " MB)";
}

std::string PrinterText(const std::string& driverName, const std::string& driverVersion)
{
    return driverName + " (driver " + driverVersion + ")";
}

std::string PrivilegesText(const std::vector<std::pair<std::string, bool>>& privileges)
{
    std::string text;
    for (const auto& [name, enabled] : privileges) {
        text += name;
        if (name.size() < 31)
            text.append(31 - name.size(), ' ');
        text += enabled ? " - ON\r\n" : " - OFF\r\n";
    }
    return text;
}

std::string PaddedAddress(const std::string& address)
{
    if (address.empty())
        return "000.000.000.000";
    std::string result, part;
    auto flush = [&] {
        if (part.size() < 3)
            part.insert(0, 3 - part.size(), '0');
        result += part;
        part.clear();
    };
    for (char ch : address) {
        if (ch == '.') {
            flush();
            result += '.';
        } else {
            part += ch;
        }
    }
    flush();
    return result;
}

TQzNetworkTexts NetworkTexts(const std::vector<TQzAdapter>& adapters)
{
    TQzNetworkTexts t;
    const std::string sep = " - ";
    for (const TQzAdapter& a : adapters) {
        t.dhcp += a.dhcp ? "ON              - " : "OFF             - ";
        t.ip += PaddedAddress(a.ip) + sep;
        t.mask += PaddedAddress(a.mask) + sep;
        t.gateway += PaddedAddress(a.gateway) + sep;
        if (a.hasDnsList && !a.dnsServers.empty()) {
            t.dns1 += PaddedAddress(a.dnsServers[0]) + sep;
            t.dns2 += (a.dnsServers.size() > 1 ? PaddedAddress(a.dnsServers[1]) : "000.000.000.000") + sep;
        }
    }
    for (std::string* text : {&t.ip, &t.mask, &t.gateway, &t.dns1, &t.dns2, &t.dhcp})
        if (text->size() >= sep.size() && text->compare(text->size() - sep.size(), sep.size(), sep) == 0)
            text->resize(text->size() - sep.size());
    return t;
}

std::string BugIdentifier(const std::string& mainModulePart, const std::string& exceptionModulePart,
                          const std::string& classPart, const TQuenzelStackList& stack)
{
    std::string source = mainModulePart + exceptionModulePart + classPart;
    if (!stack.empty()) {
        const std::uint32_t thread = stack.front().threadId;
        for (const TQuenzelDebugInfo& e : stack)
            if (e.detail == ddSourceCode && e.threadId == thread)
                source += e.unitName + e.className + e.procedureName + std::to_string(e.procedureLine);
    }
    char text[8];
    std::snprintf(text, sizeof text, "%04X", static_cast<unsigned>(GetCRC16(source)));
    return text;
}

} // namespace crashreport
