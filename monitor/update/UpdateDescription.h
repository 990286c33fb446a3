#pragma once

// The update description "mntr.ini": which version is newest, and for the
// running version the files to fetch and the lines describing the update.
// The description is signed: its text ends with a signature section over
// every byte before that section's header line:
//
//   [General]
//   LatestVersion=1.8.0.0
//   VersionCount=1
//   VersionSection0=From17
//   [From17]
//   Mask=1.7.*
//   FileCount=1
//   FileSection0=Exe
//   DescriptionCount=1
//   Description0=New call list
//   [Exe]
//   Source=http://updates.example/softwupd/Monitor.exe
//   Target=%MAIN_DIR%\Monitor.exe
//   Size=123456
//   Sha256=<64 hexadecimal digits>
//   UseTemp=1
//   NeedRestart=1
//   [Signature]
//   EcdsaP256Sha256=<128 hexadecimal digits: r and s, big-endian>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

class IniDocument;

// A description or one of its entries that cannot be used.
class UpdateDescriptionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One file of an update.
struct tItemUpdate {
    std::string Source;                    // URL of the file
    std::string Target;                    // "%MAIN_DIR%\" and a plain file name
    std::int32_t Size = 0;                 // bytes; the download must have exactly this size
    bool UseTemp = false;                  // download into the target name plus ".temp"
    std::array<std::uint8_t, 32> Sha256{}; // the download must have this SHA-256
};

// The signed text and the signature that closes the description.
struct SignedDescription {
    std::string_view signedText;
    std::vector<std::uint8_t> signature; // 64 bytes: r then s
};

// Finds the closing signature section; throws UpdateDescriptionError when
// there is none or its value is malformed.
SignedDescription SplitSignedDescription(std::string_view fileText);

// What the description offers to the running version.
struct UpdateCollection {
    std::string latestVersion;
    bool versionMatched = false; // a newer version exists and a version section matched
    std::vector<tItemUpdate> items;
    bool needRestart = false;
    std::vector<std::string> description;
};

// What CollectUpdate reads of a description: its document, or a stand-in
// that watches the look-ups.
class UpdateDescriptionSource {
public:
    virtual ~UpdateDescriptionSource() = default;
    virtual std::string ReadString(std::string_view section, std::string_view key,
                                   std::string_view defaultValue) const = 0;
    virtual bool ValueExists(std::string_view section, std::string_view key) const = 0;
    // The number of keys the section holds.
    virtual std::size_t KeyCount(std::string_view section) const = 0;
};

// A description's document as the source CollectUpdate reads.
class IniDescriptionSource : public UpdateDescriptionSource {
public:
    explicit IniDescriptionSource(const IniDocument& ini) : ini_(ini) {}
    std::string ReadString(std::string_view section, std::string_view key,
                           std::string_view defaultValue) const override;
    bool ValueExists(std::string_view section, std::string_view key) const override;
    std::size_t KeyCount(std::string_view section) const override;

private:
    const IniDocument& ini_;
};

// Reads the (verified) description for the running version. Throws
// UpdateDescriptionError when a file section of the matching version is not
// acceptable: its target is not a plain file name in the program folder, or
// its size or SHA-256 is missing or malformed. FileCount and DescriptionCount
// reach no further than the section's number of keys; description lines the
// section does not hold are passed over.
UpdateCollection CollectUpdate(const UpdateDescriptionSource& description, std::string_view currentVersion);
UpdateCollection CollectUpdate(const IniDocument& description, std::string_view currentVersion);

constexpr std::string_view kMainDirPrefix = "%MAIN_DIR%\\";

// True for "%MAIN_DIR%\" followed by a plain file name: no folders, drive or
// stream, no characters Windows forbids in names, not "." or "..", no device name.
bool IsAcceptedUpdateTarget(std::string_view target);

// Bytes of a hexadecimal text (either case); nothing when it is not one.
std::optional<std::vector<std::uint8_t>> DecodeHex(std::string_view text);
