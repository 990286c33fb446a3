// Call stacks without frame pointers or unwind data: a range of a thread's stack is scanned for
// values that are return addresses, recognised by the CALL instruction before them.
#pragma once

#include "system/GuardedMemory.h"
#include "base/Qztypes.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace crashreport {

// One resolved code address.
struct TQuenzelDebugInfo {
    TQuenzelDebugDetail detail = ddNone;
    std::uint64_t moduleHandle = 0; // 0: no module record
    std::string moduleName;         // the module's file name
    std::uint32_t threadId = 0;
    bool runningThread = false;
    bool exceptionAddress = false;
    bool leak = false;
    std::uint64_t address = 0;
    std::string unitName, className, procedureName; // at most 64 characters each
    std::int32_t line = 0;
    std::uint32_t procedureLine = 0;
};

using TQuenzelStackList = std::vector<TQuenzelDebugInfo>;

// A copy of a stack range read in place of the range it was taken from (the stack may be gone);
// other addresses read through the memory beneath. A read across the copy's edge fails.
class TQzStackCopyMemory : public IQzMemory {
public:
    TQzStackCopyMemory(const IQzMemory& beneath, std::uint64_t start, const std::vector<std::uint8_t>& bytes)
        : beneath_(beneath), start_(start), bytes_(bytes)
    {
    }
    bool IsReadable(std::uint64_t address, std::size_t size) const override;
    bool Read(std::uint64_t address, void* buffer, std::size_t size) const override;

private:
    enum class Where { Copy, Beneath, Across };
    Where Locate(std::uint64_t address, std::size_t size) const;

    const IQzMemory& beneath_;
    std::uint64_t start_;
    const std::vector<std::uint8_t>& bytes_;
};

// i686: 4-byte slots and absolute forms; x86-64: 8-byte slots, RIP-relative FF 15 and REX prefixes.
enum class QzArch { i686, x86_64 };

// The record of an address: the lookup of the module data, or module level only.
using QzAddressLookup = std::function<TQuenzelDebugInfo(std::uint64_t address, bool fullLookup)>;

struct TQzWalkParams {
    std::uint64_t firstAddress = 0; // 0: none; else added first as the exception address
    std::uint64_t stackStart = 0;   // lowest slot examined
    std::uint64_t stackEnd = 0;     // last slot examined (inclusive)
    std::uint32_t threadId = 0;
    bool runningThread = true;
    bool fullLookup = true;
    bool addCallee = true;
    int skipCount = -1; // -1: no limits
    int maxCount = -1;
    TQuenzelDebugDetails details = TQuenzelDebugDetails(0x1F);
};

inline constexpr std::uint64_t kMaxStackScan = 102400;
inline constexpr std::size_t kMaxStackEntries = 1024;

// Appends the entries found to list.
void RawStackWalk(TQuenzelStackList& list, const TQzWalkParams& params, const IQzMemory& memory, QzArch arch,
                  const QzAddressLookup& lookup);

// RawStackWalk over a copy of stack bytes taken at `start`: the copy is read in place of that
// range (see TQzStackCopyMemory), and the walk covers just that range.
void WalkStackCopy(TQuenzelStackList& list, TQzWalkParams params, const IQzMemory& beneath,
                   std::uint64_t start, const std::vector<std::uint8_t>& bytes, QzArch arch,
                   const QzAddressLookup& lookup);

// The target of an indirect jump through a pointer (FF 25, as in an import stub), else the address.
std::uint64_t ConvertAddress(const IQzMemory& memory, std::uint64_t address, QzArch arch);

// Length of the CALL instruction that ends right before returnAddress; 0 when none of the
// recognised forms does (a direct call whose target is not readable counts as none).
int CallLengthBefore(const IQzMemory& memory, std::uint64_t returnAddress, QzArch arch);

// Table of the shown entries (procedure level and more) with the six column titles.
struct TQzCallStackTitles {
    std::string address, module, unit, className, procedure, line;
};
void CallStackToStrings(const TQuenzelStackList& list, const TQzCallStackTitles& titles,
                        std::vector<std::string>& strings);

// The internal error handler's call-stack text: per entry
// "II $AAAAAAAA - [MMMMMMMM] file detail" + CRLF (II the index in two hexadecimal digits, file the
// module's file name without folder, detail "- unit - class - procedure - line[offset]" when the
// entry has a line, else empty); every line after the first starts with 12 spaces.
std::string CompactCallStackText(const TQuenzelStackList& list);
// One address as that handler writes it: "$AAAAAAAA - [MMMMMMMM] file - unit - class - procedure -
// line[offset]".
std::string OneAddressText(const TQuenzelDebugInfo& info);

} // namespace crashreport
