#include "symbols/StackScan.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace crashreport {

namespace {

constexpr std::uint64_t kTrustBlock = 400;

std::uint64_t ReadWord(const IQzMemory& memory, std::uint64_t address, int size, bool& ok)
{
    std::uint8_t b[8] = {};
    ok = memory.Read(address, b, size);
    std::uint64_t v = 0;
    for (int i = size - 1; i >= 0; --i)
        v = (v << 8) | b[i];
    return v;
}

std::uint64_t Wrap(std::uint64_t address, QzArch arch)
{
    return arch == QzArch::i686 ? address & 0xFFFFFFFFu : address;
}

bool InSet(std::uint8_t b, std::initializer_list<std::uint8_t> values)
{
    for (std::uint8_t v : values)
        if (b == v)
            return true;
    return false;
}

bool IsRex(std::uint8_t b)
{
    return b >= 0x40 && b <= 0x4F;
}

struct CallForm {
    int length = 0;
    std::uint64_t directTarget = 0; // form 1 only
};

// The nine forms, in their order; on x86-64 a REX prefix before forms 2-8 adds one byte.
CallForm FindCallForm(const IQzMemory& memory, std::uint64_t r, QzArch arch)
{
    const int lookBack = arch == QzArch::i686 ? 7 : 8;
    if (r < std::uint64_t(lookBack) || !memory.IsReadable(r - lookBack, lookBack))
        return {};
    std::uint8_t b[8];
    if (!memory.Read(r - lookBack, b, lookBack))
        return {};
    auto at = [&](int back) { return b[lookBack - back]; }; // at(1) is the byte at R-1
    const bool x64 = arch == QzArch::x86_64;
    auto withRex = [&](int length) { return x64 && IsRex(at(length + 1)) ? length + 1 : length; };

    if (at(5) == 0xE8) {
        std::int32_t rel =
            static_cast<std::int32_t>(at(4) | (at(3) << 8) | (at(2) << 16) | (std::uint32_t(at(1)) << 24));
        std::uint64_t target = Wrap(r + static_cast<std::uint64_t>(static_cast<std::int64_t>(rel)), arch);
        if (!memory.IsReadable(target, 1))
            return {};
        return {5, target};
    }
    if (at(2) == 0xFF && at(1) >= 0xD0 && at(1) <= 0xD7)
        return {withRex(2)};
    if (at(2) == 0xFF && InSet(at(1), {0x10, 0x11, 0x12, 0x13, 0x16, 0x17}))
        return {withRex(2)};
    if (at(3) == 0xFF && InSet(at(2), {0x50, 0x51, 0x52, 0x53, 0x55, 0x56, 0x57}))
        return {withRex(3)};
    if (at(6) == 0xFF && InSet(at(5), {0x90, 0x91, 0x92, 0x93, 0x95, 0x96, 0x97}))
        return {withRex(6)};
    if (at(3) == 0xFF && at(2) == 0x14 && at(1) == 0x24)
        return {withRex(3)};
    if (at(4) == 0xFF && at(3) == 0x54 && at(2) == 0x24)
        return {withRex(4)};
    if (lookBack >= 7 && at(7) == 0xFF && at(6) == 0x94 && at(5) == 0x24)
        return {withRex(7)};
    if (at(6) == 0xFF && at(5) == 0x15) {
        std::uint32_t disp = at(4) | (at(3) << 8) | (at(2) << 16) | (std::uint32_t(at(1)) << 24);
        // i686: an absolute slot; x86-64: a slot relative to the next instruction.
        std::uint64_t slot =
            x64 ? r + static_cast<std::uint64_t>(static_cast<std::int64_t>(static_cast<std::int32_t>(disp)))
                : disp;
        if (!memory.IsReadable(slot, x64 ? 8 : 4))
            return {};
        return {6};
    }
    return {};
}

class Walker {
public:
    Walker(TQuenzelStackList& list, const TQzWalkParams& params, const QzAddressLookup& lookup)
        : list_(list), params_(params), lookup_(lookup)
    {
    }

    void Add(std::uint64_t address, bool exceptionAddress)
    {
        if (list_.size() > kMaxStackEntries)
            return;
        TQuenzelDebugInfo entry = lookup_(address, params_.fullLookup);
        entry.address = address;
        entry.threadId = params_.threadId;
        entry.runningThread = params_.runningThread;
        entry.exceptionAddress = exceptionAddress;
        if (!params_.fullLookup && entry.detail > ddModule)
            entry.detail = ddModule;
        if (entry.detail > ddSourceCode || !params_.details.Has(entry.detail))
            return;
        int found = found_++;
        if (params_.skipCount == -1 || (found >= params_.skipCount && appended_ < params_.maxCount)) {
            list_.push_back(std::move(entry));
            ++appended_;
        }
    }

private:
    TQuenzelStackList& list_;
    const TQzWalkParams& params_;
    const QzAddressLookup& lookup_;
    int found_ = 0;
    int appended_ = 0;
};

bool SourceLevel(TQuenzelDebugDetail d)
{
    return d >= ddProcedure && d <= ddSourceCode;
}

} // namespace

TQzStackCopyMemory::Where TQzStackCopyMemory::Locate(std::uint64_t address, std::size_t size) const
{
    const std::uint64_t end = start_ + bytes_.size();
    const std::uint64_t last = address + (size ? size - 1 : 0);
    if (last < address)
        return Where::Across; // wraps
    if (address >= start_ && last < end)
        return Where::Copy;
    if (last < start_ || address >= end || bytes_.empty())
        return Where::Beneath;
    return Where::Across;
}

bool TQzStackCopyMemory::IsReadable(std::uint64_t address, std::size_t size) const
{
    switch (Locate(address, size)) {
    case Where::Copy:
        return true;
    case Where::Beneath:
        return beneath_.IsReadable(address, size);
    default:
        return false;
    }
}

bool TQzStackCopyMemory::Read(std::uint64_t address, void* buffer, std::size_t size) const
{
    switch (Locate(address, size)) {
    case Where::Copy:
        if (size)
            std::memcpy(buffer, bytes_.data() + (address - start_), size);
        return true;
    case Where::Beneath:
        return beneath_.Read(address, buffer, size);
    default:
        return false;
    }
}

std::uint64_t ConvertAddress(const IQzMemory& memory, std::uint64_t address, QzArch arch)
{
    std::uint8_t b[8];
    if (!memory.IsReadable(address, 8) || !memory.Read(address, b, 8) || b[0] != 0xFF || b[1] != 0x25)
        return address;
    std::uint32_t disp = b[2] | (b[3] << 8) | (b[4] << 16) | (std::uint32_t(b[5]) << 24);
    const bool x64 = arch == QzArch::x86_64;
    std::uint64_t slot =
        x64 ? address + 6 +
                  static_cast<std::uint64_t>(static_cast<std::int64_t>(static_cast<std::int32_t>(disp)))
            : disp;
    int size = x64 ? 8 : 4;
    if (!memory.IsReadable(slot, size))
        return address;
    bool ok;
    std::uint64_t target = ReadWord(memory, slot, size, ok);
    return ok ? target : address;
}

int CallLengthBefore(const IQzMemory& memory, std::uint64_t returnAddress, QzArch arch)
{
    return FindCallForm(memory, returnAddress, arch).length;
}

void RawStackWalk(TQuenzelStackList& list, const TQzWalkParams& params, const IQzMemory& memory, QzArch arch,
                  const QzAddressLookup& lookup)
{
    const std::size_t firstNew = list.size();
    Walker walker(list, params, lookup);
    if (params.firstAddress)
        walker.Add(params.firstAddress, true);

    const int slot = arch == QzArch::i686 ? 4 : 8;
    std::uint64_t start = params.stackStart, end = params.stackEnd;
    if (start < end && end - start > kMaxStackScan)
        end = start + kMaxStackScan;
    start = (start + slot - 1) / slot * slot;
    std::uint64_t trusted = 0;
    for (std::uint64_t word = start; word <= end && word >= start; word += slot) {
        if (trusted == 0) {
            if (memory.IsReadable(word, kTrustBlock))
                trusted = kTrustBlock;
            else if (memory.IsReadable(word, slot))
                trusted = slot;
            else
                continue;
        }
        trusted = trusted > std::uint64_t(slot) ? trusted - slot : 0;
        bool ok;
        std::uint64_t r = ReadWord(memory, word, slot, ok);
        if (!ok) {
            trusted = 0;
            continue;
        }
        CallForm form = FindCallForm(memory, r, arch);
        if (!form.length)
            continue;
        if (form.directTarget && params.addCallee) {
            std::uint64_t callee = ConvertAddress(memory, form.directTarget, arch);
            std::uint8_t first;
            if (memory.IsReadable(callee, 5) && memory.Read(callee, &first, 1) && first != 0xE8)
                walker.Add(callee, false);
        }
        walker.Add(r - form.length, false);
    }

    // Repeated call sites: an entry whose address comes again at the next or the one after of
    // the same module is not shown.
    if (list.size() < 2)
        return;
    for (std::size_t i = list.size() - 1; i-- > firstNew;) {
        if (!SourceLevel(list[i].detail))
            continue;
        std::size_t j = i + 1, k;
        while (j < list.size() &&
               !(SourceLevel(list[j].detail) && list[j].moduleHandle == list[i].moduleHandle))
            ++j;
        if (j >= list.size())
            continue;
        k = j + 1;
        while (k < list.size() &&
               !(SourceLevel(list[k].detail) && list[k].moduleHandle == list[i].moduleHandle))
            ++k;
        if (list[j].address == list[i].address || (k < list.size() && list[k].address == list[i].address))
            list[i].detail = ddNone;
    }
}

void WalkStackCopy(TQuenzelStackList& list, TQzWalkParams params, const IQzMemory& beneath,
                   std::uint64_t start, const std::vector<std::uint8_t>& bytes, QzArch arch,
                   const QzAddressLookup& lookup)
{
    const TQzStackCopyMemory copy(beneath, start, bytes);
    params.stackStart = start;
    params.stackEnd = start + (bytes.empty() ? 0 : bytes.size() - 1);
    RawStackWalk(list, params, copy, arch, lookup);
}

void CallStackToStrings(const TQuenzelStackList& list, const TQzCallStackTitles& titles,
                        std::vector<std::string>& strings)
{
    auto fileName = [](const std::string& path) {
        std::size_t slash = path.find_last_of("\\/:");
        return slash == std::string::npos ? path : path.substr(slash + 1);
    };
    auto lineText = [](const TQuenzelDebugInfo& e) {
        return std::to_string(e.line) + "[" + std::to_string(e.procedureLine) + "]";
    };
    std::size_t w[6] = {8,
                        titles.module.size(),
                        titles.unit.size(),
                        titles.className.size(),
                        titles.procedure.size(),
                        titles.line.size()};
    w[0] = std::max(w[0], titles.address.size());
    bool any = false;
    for (const TQuenzelDebugInfo& e : list) {
        if (!SourceLevel(e.detail))
            continue;
        any = true;
        w[1] = std::max(w[1], fileName(e.moduleName).size());
        w[2] = std::max(w[2], e.unitName.size());
        w[3] = std::max(w[3], e.className.size());
        w[4] = std::max(w[4], e.procedureName.size());
        w[5] = std::max(w[5], lineText(e).size());
    }
    if (!any)
        return;
    auto pad = [](std::string s, std::size_t width) {
        if (s.size() < width)
            s.append(width - s.size(), ' ');
        return s;
    };
    auto row = [&](const std::string(&cells)[6]) {
        std::string text = "|";
        for (int i = 0; i < 6; ++i)
            text += pad(cells[i], w[i]) + "|";
        return text;
    };
    std::string rule(w[0] + w[1] + w[2] + w[3] + w[4] + w[5] + 7, '-');
    strings.push_back(rule);
    strings.push_back(
        row({titles.address, titles.module, titles.unit, titles.className, titles.procedure, titles.line}));
    strings.push_back(rule);
    for (const TQuenzelDebugInfo& e : list) {
        if (!SourceLevel(e.detail))
            continue;
        char address[20];
        std::snprintf(address, sizeof address, "%8.8llX", static_cast<unsigned long long>(e.address));
        strings.push_back(row({address, fileName(e.moduleName), e.unitName, e.className, e.procedureName,
                               e.line ? lineText(e) : std::string()}));
    }
    strings.push_back(rule);
}

namespace {

std::string FileNameOnly(const std::string& path)
{
    const std::size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string Hex8(std::uint64_t value)
{
    char text[24];
    std::snprintf(text, sizeof text, "%8.8llx", static_cast<unsigned long long>(value));
    return text;
}

std::string LineText(const TQuenzelDebugInfo& info)
{
    return std::to_string(info.line) + "[" + std::to_string(info.procedureLine) + "]";
}

} // namespace

std::string CompactCallStackText(const TQuenzelStackList& list)
{
    std::string text;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const TQuenzelDebugInfo& entry = list[i];
        char index[8];
        std::snprintf(index, sizeof index, "%2.2x", static_cast<unsigned>(i & 0xFF));
        if (i > 0)
            text += std::string(12, ' ');
        text += std::string(index) + " $" + Hex8(entry.address) + " - [" + Hex8(entry.moduleHandle) + "] " +
                FileNameOnly(entry.moduleName) + " ";
        if (entry.line != 0)
            text += "- " + entry.unitName + " - " + entry.className + " - " + entry.procedureName + " - " +
                    LineText(entry);
        text += "\r\n";
    }
    return text;
}

std::string OneAddressText(const TQuenzelDebugInfo& info)
{
    return "$" + Hex8(info.address) + " - [" + Hex8(info.moduleHandle) + "] " +
           FileNameOnly(info.moduleName) + " - " + info.unitName + " - " + info.className + " - " +
           info.procedureName + " - " + LineText(info);
}

} // namespace crashreport
