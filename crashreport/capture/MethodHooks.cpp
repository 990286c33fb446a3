#include "capture/MethodHooks.h"

#include "capture/ProcessMemory.h"

#include <windows.h>

#include <algorithm>

namespace crashreport {

namespace {

bool InLoadedModule(const void* address)
{
    HMODULE module = nullptr;
    return GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                                  GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                              static_cast<LPCWSTR>(address), &module) &&
           module;
}

} // namespace

void* THookedMethods::Hook(void** table, std::size_t index, void* replacement)
{
    std::lock_guard guard(lock_);
    void** slot = table + index;
    if (*slot == replacement) {
        const auto found = std::find_if(hooked_.begin(), hooked_.end(), [&](const THooked& hooked) {
            return hooked.table == table && hooked.index == index;
        });
        return found != hooked_.end() ? found->previous : replacement;
    }
    void* previous = *slot;
    if (!InLoadedModule(slot))
        return previous;
    hooked_.reserve(hooked_.size() + 1);
    if (PatchCode(slot, &replacement, sizeof replacement))
        hooked_.push_back({table, previous, index});
    return previous;
}

bool THookedMethods::Unhook(void** table, std::size_t index)
{
    std::lock_guard guard(lock_);
    const auto found = std::find_if(hooked_.begin(), hooked_.end(), [&](const THooked& hooked) {
        return hooked.table == table && hooked.index == index;
    });
    if (found == hooked_.end())
        return false;
    PatchCode(table + index, &found->previous, sizeof found->previous);
    hooked_.erase(found);
    return true;
}

void THookedMethods::RestoreAll()
{
    std::lock_guard guard(lock_);
    while (!hooked_.empty()) {
        const THooked& hooked = hooked_.back();
        PatchCode(hooked.table + hooked.index, &hooked.previous, sizeof hooked.previous);
        hooked_.pop_back();
    }
}

std::size_t THookedMethods::Count() const
{
    std::lock_guard guard(lock_);
    return hooked_.size();
}

} // namespace crashreport
