// Default texts and the tables of the reporter's options editor.
#pragma once

#include "base/Qztypes.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace crashreport {

// Data version of this library (600-602 are read as 6000-6002).
inline constexpr std::uint16_t QuenzelLogCurrentVersion = 6010;
inline constexpr std::uint32_t UnassignedPointer = 0xFFFFFFFFu;

// Default texts by TMessageType; CR LF where the table joins two lines.
extern const std::array<const char*, kMessageTypeCount> QzVals;
// Member names of TMessageType (the keys of the INI texts file).
extern const std::array<const char*, kMessageTypeCount> QzMessageNames;
// "Section|Item" per TShowOption.
extern const std::array<const char*, kShowOptionCount> QzShowOptions;
// "NAME | description" of the %NAME% references a text may use.
extern const std::array<const char*, 26> QzVariablesOptions;

struct TQzMsgEntry {
    std::string caption;
    std::int32_t messageType; // -1 for a group heading
};
// The 14 groups, each heading followed by the message types it groups.
const std::vector<TQzMsgEntry>& QzMsgs();

} // namespace crashreport
