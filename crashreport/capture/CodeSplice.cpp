#include "capture/CodeSplice.h"

#include "capture/InstructionLengths.h"

#include <algorithm>
#include <cstring>

namespace crashreport {

namespace {

constexpr std::size_t kJumpSize = 5;
// Bytes read from a routine: enough for the copied instructions (at most 4 +
// 15) whatever their length.
constexpr std::size_t kHeadSize = 32;

std::string Quoted(std::string_view text, const char* before, const char* after)
{
    return std::string(before) + std::string(text) + after;
}

bool IsShortJump(std::uint8_t opcode)
{
    return (opcode >= 0x70 && opcode <= 0x7F) || (opcode >= 0xE0 && opcode <= 0xE3) || opcode == 0xEB;
}

std::int32_t ReadInt32(const std::uint8_t* at)
{
    std::uint32_t value = 0;
    std::memcpy(&value, at, 4);
    return static_cast<std::int32_t>(value);
}

void WriteInt32(std::uint8_t* at, std::int64_t value)
{
    const auto bits = static_cast<std::uint32_t>(value);
    std::memcpy(at, &bits, 4);
}

// Displacement from `next` (the address after the instruction) to `target`.
std::int64_t Displacement(std::uintptr_t next, std::uintptr_t target, std::size_t pointerSize,
                          std::string_view name)
{
    const std::int64_t distance = static_cast<std::int64_t>(target - next);
    if (pointerSize == 4)
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(target - next));
    if (static_cast<std::intptr_t>(target - next) != static_cast<std::int32_t>(target - next))
        throw EHookingError(name);
    return distance;
}

struct TInstruction {
    std::size_t offset = 0; // in the routine
    std::size_t length = 0;
    std::size_t opcodeOffset = 0; // of the opcode byte, after prefixes
    std::uint8_t opcode = 0;
    bool twoByte = false;
};

std::vector<TInstruction> CopiedInstructions(std::span<const std::uint8_t> head)
{
    std::vector<TInstruction> list;
    std::size_t offset = 0;
    while (offset < kJumpSize) {
        TInstruction instruction;
        instruction.offset = offset;
        const auto rest = head.subspan(std::min(offset, head.size()));
        GetAsmSize(rest, instruction.length);
        std::size_t prefixes = 0;
        instruction.opcode = OpcodeAfterPrefixes(rest, prefixes);
        instruction.opcodeOffset = offset + prefixes;
        if (instruction.opcode == 0x0F && instruction.length >= prefixes + 2) {
            instruction.twoByte = true;
            instruction.opcode = head[offset + prefixes + 1];
        }
        list.push_back(instruction);
        offset += instruction.length;
    }
    return list;
}

bool LeavesRange(std::uintptr_t target, std::uintptr_t routine, std::size_t length)
{
    return target < routine || target >= routine + length;
}

std::uintptr_t ShortTarget(std::span<const std::uint8_t> head, const TInstruction& jump,
                           std::uintptr_t routine)
{
    const auto displacement = static_cast<std::int8_t>(head[jump.offset + jump.length - 1]);
    return routine + jump.offset + jump.length + static_cast<std::intptr_t>(displacement);
}

} // namespace

EProcNull::EProcNull(std::string_view name)
    : EHookError(Quoted(name, "Cannot hook a null procedure (\"", "\")."))
{
}

EHookingError::EHookingError(std::string_view name)
    : EHookError(Quoted(name, "Cannot hook the procedure \"", "\"."))
{
}

std::vector<std::uint8_t> RelativeJump(std::uintptr_t at, std::uintptr_t target, std::size_t pointerSize,
                                       std::string_view name)
{
    std::vector<std::uint8_t> jump(kJumpSize, 0xE9);
    WriteInt32(jump.data() + 1, Displacement(at + kJumpSize, target, pointerSize, name));
    return jump;
}

std::uintptr_t ConvertAddress(ICodeMemory& memory, std::uintptr_t address, std::size_t pointerSize)
{
    std::uint8_t stub[8];
    if (address == 0 || !memory.Read(address, stub) || stub[0] != 0xFF || stub[1] != 0x25)
        return address;
    const std::int32_t operand = ReadInt32(stub + 2);
    const std::uintptr_t slot = pointerSize == 4 ? static_cast<std::uint32_t>(operand)
                                                 : address + 6 + static_cast<std::intptr_t>(operand);
    std::uint8_t target[sizeof(std::uintptr_t)] = {};
    if (!memory.Read(slot, std::span(target, pointerSize)))
        return address;
    std::uintptr_t result = 0;
    std::memcpy(&result, target, std::min(pointerSize, sizeof result));
    return result;
}

std::size_t CopiedLength(std::span<const std::uint8_t> head)
{
    const auto instructions = CopiedInstructions(head);
    return instructions.back().offset + instructions.back().length;
}

std::size_t TrampolineSize(std::span<const std::uint8_t> head, std::uintptr_t routine)
{
    const auto instructions = CopiedInstructions(head);
    const std::size_t copied = instructions.back().offset + instructions.back().length;
    std::size_t size = copied + kJumpSize;
    for (const TInstruction& instruction : instructions) {
        if (!instruction.twoByte && IsShortJump(instruction.opcode) &&
            LeavesRange(ShortTarget(head, instruction, routine), routine, copied))
            size += kJumpSize;
    }
    return size;
}

TTrampolinePlan PlanTrampoline(std::span<const std::uint8_t> head, std::uintptr_t routine,
                               std::uintptr_t trampoline, std::size_t pointerSize, std::string_view name)
{
    const auto instructions = CopiedInstructions(head);
    TTrampolinePlan plan;
    plan.copiedLength = instructions.back().offset + instructions.back().length;
    if (head.size() < plan.copiedLength)
        throw EHookingError(name);
    plan.original.assign(head.begin(), head.begin() + static_cast<std::ptrdiff_t>(plan.copiedLength));
    plan.code = plan.original;

    const std::size_t back = plan.copiedLength;
    const auto jumpBack = RelativeJump(trampoline + back, routine + back, pointerSize, name);
    plan.code.insert(plan.code.end(), jumpBack.begin(), jumpBack.end());

    for (const TInstruction& instruction : instructions) {
        const std::uintptr_t next = routine + instruction.offset + instruction.length;
        const std::uintptr_t newNext = trampoline + instruction.offset + instruction.length;
        if (!instruction.twoByte && IsShortJump(instruction.opcode)) {
            const std::uintptr_t target = ShortTarget(head, instruction, routine);
            if (!LeavesRange(target, routine, plan.copiedLength))
                continue;
            const std::uintptr_t added = trampoline + plan.code.size();
            const auto jump = RelativeJump(added, target, pointerSize, name);
            plan.code.insert(plan.code.end(), jump.begin(), jump.end());
            const std::int64_t displacement = static_cast<std::int64_t>(added - newNext);
            if (displacement > 127)
                throw EHookingError(name);
            plan.code[instruction.offset + instruction.length - 1] = static_cast<std::uint8_t>(displacement);
        } else if ((!instruction.twoByte && (instruction.opcode == 0xE8 || instruction.opcode == 0xE9)) ||
                   (instruction.twoByte && instruction.opcode >= 0x80 && instruction.opcode <= 0x8F)) {
            std::uint8_t* operand = plan.code.data() + instruction.offset + instruction.length - 4;
            const std::uintptr_t target = next + static_cast<std::intptr_t>(ReadInt32(operand));
            if (LeavesRange(target, routine, plan.copiedLength))
                WriteInt32(operand, Displacement(newNext, target, pointerSize, name));
        }
    }
    return plan;
}

std::uintptr_t TSpliceTable::Hook(std::uintptr_t routine, std::uintptr_t replacement, std::string_view name)
{
    routine = ConvertAddress(memory_, routine, pointerSize_);
    replacement = ConvertAddress(memory_, replacement, pointerSize_);
    if (routine == 0)
        throw EProcNull(name);
    for (const TSplice& splice : splices_) {
        if (splice.routine == routine)
            return splice.trampoline;
    }
    try {
        std::vector<std::uint8_t> head(kHeadSize);
        if (!memory_.Read(routine, head))
            throw EHookingError(name);
        const std::size_t size = TrampolineSize(head, routine);
        const std::uintptr_t trampoline = memory_.Allocate(size);
        if (trampoline == 0)
            throw EHookingError(name);
        try {
            TTrampolinePlan plan = PlanTrampoline(head, routine, trampoline, pointerSize_, name);
            const auto entry = RelativeJump(routine, replacement, pointerSize_, name);
            if (!memory_.Write(trampoline, plan.code) || !memory_.Write(routine, entry))
                throw EHookingError(name);
            splices_.push_back({routine, trampoline, std::move(plan.original)});
        } catch (...) {
            memory_.Free(trampoline);
            throw;
        }
        return trampoline;
    } catch (const EHookError&) {
        throw;
    } catch (...) {
        throw EHookingError(name);
    }
}

bool TSpliceTable::Unhook(std::uintptr_t routine)
{
    routine = ConvertAddress(memory_, routine, pointerSize_);
    bool found = false;
    for (auto splice = splices_.begin(); splice != splices_.end();) {
        if (splice->routine != routine) {
            ++splice;
            continue;
        }
        memory_.Write(splice->routine, splice->original);
        memory_.Free(splice->trampoline);
        splice = splices_.erase(splice);
        found = true;
    }
    return found;
}

void TSpliceTable::UnhookAll()
{
    while (!splices_.empty()) {
        const TSplice& splice = splices_.back();
        memory_.Write(splice.routine, splice.original);
        memory_.Free(splice.trampoline);
        splices_.pop_back();
    }
}

} // namespace crashreport
