// The reporter's data of a module ("QZLDATA"): header, symbol table, options, password-check
// word and debug information, in the layouts of every data version, and the appended form.
//
//   current layout (6000 and later): magic (4) | version (2) | compile date (8, days since
//   1899-12-30) | 2 bytes not read | symbol table size T (4) | T bytes of 9-byte rows |
//   options size B (4) | B bytes zlib of the options stream | check word (4, enciphered magic) |
//   zlib of: debug size N (4), N bytes of debug information
#pragma once

#include "base/ModuleOptions.h"
#include "base/Qzencrypt.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace crashreport {

inline constexpr std::uint32_t kQzDataMagic = 0x100FAB10;
inline constexpr std::uint32_t kQzDataMagicOld = 0x000FAB10;

bool IsValidQzMagic(std::uint32_t magic);
// A stored 600, 601 or 602 reads as 6000, 6001, 6002; other values stay.
int NormaliseDataVersion(int stored);

struct TQzModuleData {
    std::uint16_t storedVersion = 0;
    int dataVersion = 0; // normalised
    double compiledDate = 0;
    bool hasCheckWord = false;
    std::uint8_t checkWord[4] = {};
    std::vector<std::uint8_t> debugInfo;
};

// Magic and stored version of resource data; nullopt when the magic is not valid.
std::optional<std::uint16_t> QzResourceVersion(const std::uint8_t* data, std::size_t size);

// Reads resource data into `data`, loading the options. Data newer than this library, a
// magic that is not valid, compressed blocks that inflate to nothing and truncated data fail
// (false) and leave the options as they were. During enumeration no debug information is kept.
bool LoadQzResourceData(const std::uint8_t* bytes, std::size_t size, bool enumeration, TQzModuleData& data,
                        TQuenzelModuleOptions& options);

// The appended form: the file ends with a length L and a magic; the data starts L + 8 bytes
// before the end (version, date, options stream, N, N bytes).
std::optional<std::uint16_t> QzAppendedVersion(const std::uint8_t* file, std::size_t size);
bool LoadQzAppendedData(const std::uint8_t* file, std::size_t size, bool enumeration, TQzModuleData& data,
                        TQuenzelModuleOptions& options);

// The check word deciphers to a valid magic under the password; the cipher stays keyed with it.
bool CheckQzPassword(const TQzModuleData& data, const std::string& password, TQzCipher& cipher);

// Code offset of the symbol-table row with the identifier (address = base + 0x1000 + offset).
std::optional<std::uint32_t> FindQzSymbol(const std::uint8_t* bytes, std::size_t size,
                                          std::uint8_t identifier);

// Resource data of the current version with an empty symbol table.
std::vector<std::uint8_t> EncodeQzResourceData(const TQuenzelModuleOptions& options,
                                               const std::vector<std::uint8_t>& debugInfo,
                                               double compiledDate, const std::string& password);

} // namespace crashreport
