// Reading the update description.
#include "update/UpdateDescription.h"

#include "support/AsciiCase.h"
#include "streams/IniFile.h"
#include "update/UpdateVersion.h"

#include <algorithm>

namespace {

constexpr std::string_view kSignatureHeader = "[Signature]";

bool IsDeviceName(std::string_view name)
{
    // "NUL", "com1.txt" and the like open devices, not files.
    std::string stem = AsciiUpperCase(name.substr(0, name.find('.')));
    while (!stem.empty() && stem.back() == ' ')
        stem.pop_back();
    for (const char* device : {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"})
        if (stem == device)
            return true;
    return stem.size() == 4 && (stem.compare(0, 3, "COM") == 0 || stem.compare(0, 3, "LPT") == 0) &&
           stem[3] >= '0' && stem[3] <= '9';
}

// An integer value as IniDocument::ReadInteger reads it.
int ReadInteger(const UpdateDescriptionSource& ini, std::string_view section, std::string_view key,
                int defaultValue)
{
    int value = defaultValue;
    return ParseIniInteger(ini.ReadString(section, key, ""), value) ? value : defaultValue;
}

tItemUpdate ReadItem(const UpdateDescriptionSource& ini, const std::string& section)
{
    tItemUpdate item;
    item.Source = ini.ReadString(section, "Source", "");
    item.Target = ini.ReadString(section, "Target", "");
    item.Size = ReadInteger(ini, section, "Size", 0);
    item.UseTemp = ReadInteger(ini, section, "UseTemp", 0) != 0;

    if (!IsAcceptedUpdateTarget(item.Target))
        throw UpdateDescriptionError("Update file [" + section + "]: target \"" + item.Target +
                                     "\" is not a file of the program folder");
    if (!ini.ValueExists(section, "Size") || item.Size < 0)
        throw UpdateDescriptionError("Update file [" + section + "]: no valid Size");
    const auto hash = DecodeHex(ini.ReadString(section, "Sha256", ""));
    if (!hash || hash->size() != item.Sha256.size())
        throw UpdateDescriptionError("Update file [" + section + "]: no valid Sha256");
    std::copy(hash->begin(), hash->end(), item.Sha256.begin());
    return item;
}

} // namespace

std::string IniDescriptionSource::ReadString(std::string_view section, std::string_view key,
                                             std::string_view defaultValue) const
{
    return ini_.ReadString(section, key, defaultValue);
}

bool IniDescriptionSource::ValueExists(std::string_view section, std::string_view key) const
{
    return ini_.ValueExists(section, key);
}

std::size_t IniDescriptionSource::KeyCount(std::string_view section) const
{
    return ini_.KeyNames(section).size();
}

std::optional<std::vector<std::uint8_t>> DecodeHex(std::string_view text)
{
    if (text.size() % 2 != 0)
        return std::nullopt;
    const auto digit = [](char c) {
        c = AsciiUpper(c);
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    };
    std::vector<std::uint8_t> bytes;
    bytes.reserve(text.size() / 2);
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const int high = digit(text[i]);
        const int low = digit(text[i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        bytes.push_back(static_cast<std::uint8_t>(high * 16 + low));
    }
    return bytes;
}

bool IsAcceptedUpdateTarget(std::string_view target)
{
    if (target.substr(0, kMainDirPrefix.size()) != kMainDirPrefix)
        return false;
    const std::string_view name = target.substr(kMainDirPrefix.size());
    if (name.empty() || name == "." || name == "..")
        return false;
    for (char c : name)
        if (static_cast<unsigned char>(c) < 0x20 ||
            std::string_view("\\/:*?\"<>|").find(c) != std::string_view::npos)
            return false;
    // Windows drops trailing dots and spaces, which would turn "x." into another name.
    if (name.back() == '.' || name.back() == ' ')
        return false;
    return !IsDeviceName(name);
}

SignedDescription SplitSignedDescription(std::string_view fileText)
{
    // The last line that is exactly the header starts the signature section.
    std::size_t header = std::string_view::npos;
    for (std::size_t at = fileText.rfind(kSignatureHeader); at != std::string_view::npos;
         at = at == 0 ? std::string_view::npos : fileText.rfind(kSignatureHeader, at - 1)) {
        const std::size_t after = at + kSignatureHeader.size();
        const bool startsLine = at == 0 || fileText[at - 1] == '\n';
        const bool endsLine =
            after == fileText.size() || fileText[after] == '\n' ||
            (fileText[after] == '\r' && (after + 1 == fileText.size() || fileText[after + 1] == '\n'));
        if (startsLine && endsLine) {
            header = at;
            break;
        }
    }
    if (header == std::string_view::npos)
        throw UpdateDescriptionError("The update description is not signed");

    const IniDocument signatureSection(fileText.substr(header));
    const auto signature = DecodeHex(signatureSection.ReadString("Signature", "EcdsaP256Sha256", ""));
    if (!signature || signature->size() != 64)
        throw UpdateDescriptionError("The update description's signature is malformed");
    return {fileText.substr(0, header), *signature};
}

UpdateCollection CollectUpdate(const IniDocument& description, std::string_view currentVersion)
{
    return CollectUpdate(IniDescriptionSource(description), currentVersion);
}

UpdateCollection CollectUpdate(const UpdateDescriptionSource& ini, std::string_view currentVersion)
{
    UpdateCollection result;
    result.latestVersion = ini.ReadString("General", "LatestVersion", "0");
    const tVersion current = TranslateVersion(currentVersion);
    if (!UpdateNeeded(current, TranslateVersion(result.latestVersion)))
        return result;

    // The first version section whose mask matches the running version wins. Each counted
    // section is a key of [General], so the loop stops at the number of its keys.
    std::string versionSection;
    const std::size_t generalKeys = ini.KeyCount("General");
    const int versionCount = ReadInteger(ini, "General", "VersionCount", 0);
    for (int i = 0; i < versionCount && static_cast<std::size_t>(i) < generalKeys; ++i) {
        const std::string name = ini.ReadString("General", "VersionSection" + std::to_string(i), "");
        if (name.empty())
            continue;
        if (VersionMatchesMask(current, TranslateVersion(ini.ReadString(name, "Mask", "")))) {
            versionSection = name;
            result.versionMatched = true;
            break;
        }
    }
    if (!result.versionMatched)
        return result;

    // Every counted entry is a key of the section, so a count beyond its keys is damaged: the
    // loops stop at the number of keys and pass over entries the section does not hold.
    const std::size_t keys = ini.KeyCount(versionSection);
    const int fileCount = ReadInteger(ini, versionSection, "FileCount", 0);
    for (int j = 0; j < fileCount && static_cast<std::size_t>(j) < keys; ++j) {
        const std::string name = ini.ReadString(versionSection, "FileSection" + std::to_string(j), "");
        if (name.empty())
            continue;
        result.items.push_back(ReadItem(ini, name));
        result.needRestart = result.needRestart || ReadInteger(ini, name, "NeedRestart", 0) != 0;
    }

    const int descriptionCount = ReadInteger(ini, versionSection, "DescriptionCount", 0);
    for (int j = 0; j < descriptionCount && static_cast<std::size_t>(j) < keys; ++j) {
        const std::string key = "Description" + std::to_string(j);
        if (ini.ValueExists(versionSection, key))
            result.description.push_back(ini.ReadString(versionSection, key, ""));
    }
    return result;
}
