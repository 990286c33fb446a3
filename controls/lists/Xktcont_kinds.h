#pragma once

// The kinds of list a container holds, with the suffixes of their files and
// of their items' files, and the signature that opens a list file.

#include <cstdint>
#include <string>
#include <string_view>

enum class TXKTListItemClassType : std::uint8_t {
    icImageList,
    icBitmap,
    icWave,
    icStringList,
    icGeneric,
    icRTF,
    icInvalid
};
enum class TXKTContainerSource : std::uint8_t { sdComponent, sdFile, sdAppResource, sdLibResource, sdPath };

// "iml", "bml", "wvl", "sll", "gll", "rtl"; empty for icInvalid. With the
// dot: a leading "." unless empty.
std::string XKTICGetSuffix(TXKTListItemClassType kind, bool withDot);
// "iml", "bmp", "wav", "txt", "*", "rtf"; empty for icInvalid.
std::string XKTICGetItemSuffix(TXKTListItemClassType kind, bool withDot);
// The eight characters of a list file's signature ("XKTIML30"); empty for icInvalid.
std::string_view XKTICSignature(TXKTListItemClassType kind);
