#pragma once

// The information items of the control set: their captions, which of them
// are numbers, the digit mask of the information label and the caption part
// it puts before a value.

#include <cstdint>
#include <string>
#include <string_view>

enum class TXKTInfoType : std::uint8_t {
    itUser,
    itWinDir,
    itCurrentDir32,
    itCurrentDiskFree32,
    itCurrentDiskSize32,
    itSystemDir,
    itReg_Owner32,
    itReg_Company32,
    itVersion,
    itColorDepth,
    itScreenSaverDelay,
    itMemSize,
    itFreeSysRes,
    itFreeGDIRes,
    itFreeUserRes,
    itComputerName32,
    itMajorVerNr32,
    itBuildNr32,
    itMemLoaded32,
    itMemFree32,
    itMemPageFree32,
    itMemPageTotal32,
    itMemVirtFree32,
    itMemVirtTotal32,
    itPlatformID32,
    itPlatform32,
    itProcessorCont32,
    itProcessor32,
    itTempPath32,
    itDOSVersion,
    itNumLock,
    itCapsLock,
    itScroll,
    itCurrentDateTime,
    itProgCompany,
    itProgName,
    itProgVersion,
    itFileVersion,
    itFileVersionFull,
    itFileVersionBuild,
    itProgCopyright,
    itProgTrademark,
    itProgDescription,
    itProgComments,
    itCPUSpeed
};
inline constexpr int kXKTInfoTypeCount = 45;

// The caption of an item by its ordinal; empty outside 0..44.
std::string XKTSIInfoToString(int infoType);
// The items a digit mask shapes.
bool XKTIsNumericInfo(TXKTInfoType type);
// The lock keys and the clock: refreshed by a timer.
bool XKTIsTickingInfo(TXKTInfoType type);

// Shapes `value` by `mask` from the right: each "0" of the mask takes one
// character of the value (or puts a "0" in front once the value is used
// up), any other mask character is inserted. "321" by "0.00" is "3.21".
std::string XKTApplyDigitMask(std::string value, std::string_view mask);

// The text before the value: `caption`, then `tabs` tab characters (taken
// as an unsigned byte) with a colon right after the caption (`colon` 0) or
// after the n-th tab (`colon` n); without tabs a blank follows a non-empty
// `ownCaption` (the control's own caption).
std::string XKTInfoCaptionPrefix(const std::string& caption, std::int8_t tabs, std::int8_t colon,
                                 std::string_view ownCaption);
