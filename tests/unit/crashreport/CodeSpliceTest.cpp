#include "capture/CodeSplice.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>

using namespace crashreport;

namespace {

// A fake address space of 32-bit code: byte-addressed, with counted writes.
class TFakeMemory : public ICodeMemory {
public:
    std::map<std::uintptr_t, std::uint8_t> bytes;
    int writes = 0;
    std::uintptr_t nextBlock = 0x10000000;
    std::map<std::uintptr_t, std::size_t> blocks;

    void Put(std::uintptr_t address, const std::vector<std::uint8_t>& code)
    {
        for (std::size_t i = 0; i < code.size(); ++i)
            bytes[address + i] = code[i];
    }
    std::vector<std::uint8_t> Get(std::uintptr_t address, std::size_t size) const
    {
        std::vector<std::uint8_t> out(size);
        for (std::size_t i = 0; i < size; ++i)
            out[i] = bytes.at(address + i);
        return out;
    }
    bool Read(std::uintptr_t address, std::span<std::uint8_t> out) override
    {
        for (std::size_t i = 0; i < out.size(); ++i) {
            auto found = bytes.find(address + i);
            if (found == bytes.end())
                return false;
            out[i] = found->second;
        }
        return true;
    }
    bool Write(std::uintptr_t address, std::span<const std::uint8_t> code) override
    {
        ++writes;
        Put(address, {code.begin(), code.end()});
        return true;
    }
    std::uintptr_t Allocate(std::size_t size) override
    {
        const std::uintptr_t block = nextBlock;
        nextBlock += 0x1000;
        blocks[block] = size;
        Put(block, std::vector<std::uint8_t>(size, 0xCC));
        return block;
    }
    void Free(std::uintptr_t address) override { blocks.erase(address); }
};

constexpr std::uintptr_t kRoutine = 0x401000;
constexpr std::uintptr_t kReplacement = 0x402000;

std::int32_t Rel32(const std::vector<std::uint8_t>& code, std::size_t at)
{
    std::int32_t value = 0;
    std::memcpy(&value, code.data() + at, 4);
    return value;
}

// Where the jump or call at `at` (of `length` bytes, rel32 last) goes.
std::uintptr_t Target32(const std::vector<std::uint8_t>& code, std::uintptr_t base, std::size_t at,
                        std::size_t length)
{
    return static_cast<std::uint32_t>(base + at + length + Rel32(code, at + length - 4));
}

std::vector<std::uint8_t> WithPadding(std::vector<std::uint8_t> code)
{
    code.resize(32, 0x90);
    return code;
}

TEST(CodeSplice, LeadingCallIsCopiedWholeWithItsDisplacementRecomputed)
{
    TFakeMemory memory;
    // call 0x405000; push ebp; ...
    const std::uintptr_t callee = 0x405000;
    std::vector<std::uint8_t> code = {0xE8, 0, 0, 0, 0, 0x55};
    const auto rel = static_cast<std::int32_t>(callee - (kRoutine + 5));
    std::memcpy(code.data() + 1, &rel, 4);
    memory.Put(kRoutine, WithPadding(code));

    TSpliceTable table(memory, 4);
    const std::uintptr_t trampoline = table.Hook(kRoutine, kReplacement, "Routine");
    const auto copied = memory.Get(trampoline, 10);
    EXPECT_EQ(copied[0], 0xE8);
    EXPECT_EQ(Target32(copied, trampoline, 0, 5), callee);
    EXPECT_EQ(copied[5], 0xE9);
    EXPECT_EQ(Target32(copied, trampoline, 5, 5), kRoutine + 5);
    const auto entry = memory.Get(kRoutine, 5);
    EXPECT_EQ(entry[0], 0xE9);
    EXPECT_EQ(Target32(entry, kRoutine, 0, 5), kReplacement);
}

TEST(CodeSplice, LeadingShortJumpGetsAnAddedJumpToItsTarget)
{
    TFakeMemory memory;
    // je +0x20; mov eax, [esp+4]; ... : the short jump leaves the copied 6 bytes.
    memory.Put(kRoutine, WithPadding({0x74, 0x20, 0x8B, 0x44, 0x24, 0x04}));
    TSpliceTable table(memory, 4);
    const std::uintptr_t trampoline = table.Hook(kRoutine, kReplacement, "Routine");
    ASSERT_EQ(memory.blocks.at(trampoline), 6u + 5 + 5);
    const auto code = memory.Get(trampoline, 16);
    // The copied instructions, the jump back, then the added jump.
    EXPECT_EQ(std::vector<std::uint8_t>(code.begin() + 2, code.begin() + 6),
              (std::vector<std::uint8_t>{0x8B, 0x44, 0x24, 0x04}));
    EXPECT_EQ(Target32(code, trampoline, 6, 5), kRoutine + 6);
    EXPECT_EQ(code[0], 0x74);
    const std::uintptr_t shortTarget = trampoline + 2 + static_cast<std::int8_t>(code[1]);
    EXPECT_EQ(shortTarget, trampoline + 11);
    EXPECT_EQ(code[11], 0xE9);
    EXPECT_EQ(Target32(code, trampoline, 11, 5), kRoutine + 2 + 0x20);
}

TEST(CodeSplice, JumpsInsideTheCopiedRangeStayAsTheyAre)
{
    TFakeMemory memory;
    // jmp short +0 (to the next instruction, inside the range); mov eax, imm32
    memory.Put(kRoutine, WithPadding({0xEB, 0x00, 0xB8, 1, 2, 3, 4}));
    TSpliceTable table(memory, 4);
    const std::uintptr_t trampoline = table.Hook(kRoutine, kReplacement, "Routine");
    EXPECT_EQ(memory.blocks.at(trampoline), 7u + 5);
    EXPECT_EQ(memory.Get(trampoline, 7), (std::vector<std::uint8_t>{0xEB, 0x00, 0xB8, 1, 2, 3, 4}));
}

TEST(CodeSplice, SplicingTwiceWritesNothingAndUnhookRestores)
{
    TFakeMemory memory;
    const auto original = WithPadding({0x55, 0x89, 0xE5, 0x83, 0xEC, 0x10});
    memory.Put(kRoutine, original);
    TSpliceTable table(memory, 4);
    const std::uintptr_t first = table.Hook(kRoutine, kReplacement, "Routine");
    const int writes = memory.writes;
    const auto patched = memory.Get(kRoutine, 32);
    EXPECT_EQ(table.Hook(kRoutine, 0x403000, "Routine"), first);
    EXPECT_EQ(memory.writes, writes);
    EXPECT_EQ(memory.Get(kRoutine, 32), patched);
    EXPECT_EQ(table.Count(), 1u);

    EXPECT_TRUE(table.Unhook(kRoutine));
    EXPECT_EQ(memory.Get(kRoutine, 32), original);
    EXPECT_TRUE(memory.blocks.empty());
    EXPECT_FALSE(table.Unhook(kRoutine));
}

TEST(CodeSplice, AnImportStubIsFollowedToItsTarget)
{
    TFakeMemory memory;
    const std::uintptr_t stub = 0x401800;
    const std::uintptr_t slot = 0x403000;
    memory.Put(stub, {0xFF, 0x25, 0x00, 0x30, 0x40, 0x00, 0x90, 0x90});
    memory.Put(slot, {0x00, 0x10, 0x40, 0x00});
    EXPECT_EQ(ConvertAddress(memory, stub, 4), kRoutine);
    EXPECT_EQ(ConvertAddress(memory, kRoutine, 4), kRoutine);
    // The 64-bit form is relative to the next instruction.
    memory.Put(0x401900, {0xFF, 0x25, 0x00, 0x10, 0x00, 0x00, 0x90, 0x90});
    memory.Put(0x401906 + 0x1000, {0x00, 0x10, 0x40, 0, 0, 0, 0, 0});
    EXPECT_EQ(ConvertAddress(memory, 0x401900, 8), kRoutine);
}

TEST(CodeSplice, ShutdownUndoesEverySpliceAndNullOrUnreadableRoutinesFail)
{
    TFakeMemory memory;
    const auto a = WithPadding({0x55, 0x89, 0xE5, 0x83, 0xEC, 0x10});
    const auto b = WithPadding({0x53, 0x56, 0x57, 0x8B, 0x74, 0x24, 0x10});
    memory.Put(kRoutine, a);
    memory.Put(kRoutine + 0x100, b);
    {
        TSpliceTable table(memory, 4);
        table.Hook(kRoutine, kReplacement, "A");
        table.Hook(kRoutine + 0x100, kReplacement, "B");
        EXPECT_THROW(table.Hook(0, kReplacement, "Null"), EProcNull);
        EXPECT_THROW(table.Hook(0x7000000, kReplacement, "Unmapped"), EHookingError);
    }
    EXPECT_EQ(memory.Get(kRoutine, 32), a);
    EXPECT_EQ(memory.Get(kRoutine + 0x100, 32), b);
    EXPECT_TRUE(memory.blocks.empty());
}

TEST(CodeSplice, SixtyFourBitJumpsOutOfReachRefuse)
{
    if constexpr (sizeof(std::uintptr_t) == 8) {
        EXPECT_THROW(RelativeJump(static_cast<std::uintptr_t>(0x100000000000ull), 0x1000, 8, "Far"),
                     EHookingError);
    }
    EXPECT_NO_THROW(RelativeJump(0x10000000, 0x1000, 8, "Near"));
    EXPECT_NO_THROW(RelativeJump(0xF0000000, 0x1000, 4, "Wraps"));
}

} // namespace
