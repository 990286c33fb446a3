#pragma once

// Slots of classes' virtual method tables pointed at replacements, each
// recorded with its earlier value and put back on request or when the list
// goes. Safe to use from several threads.

#include <cstddef>
#include <mutex>
#include <vector>

namespace crashreport {

class THookedMethods {
public:
    THookedMethods() = default;
    ~THookedMethods() { RestoreAll(); }
    THookedMethods(const THookedMethods&) = delete;
    THookedMethods& operator=(const THookedMethods&) = delete;

    // Points slot `index` of `table` at `replacement` and returns the slot's
    // earlier value. A slot that holds the replacement already gives the
    // recorded earlier value (hooking twice is harmless). A table outside the
    // loaded modules is left as it is: its slot's value is returned.
    void* Hook(void** table, std::size_t index, void* replacement);
    // Writes the recorded earlier value back; false when the slot was not hooked.
    bool Unhook(void** table, std::size_t index);
    // Every recorded slot back, the last hooked first.
    void RestoreAll();
    std::size_t Count() const;

private:
    struct THooked {
        void** table;
        void* previous;
        std::size_t index;
    };
    mutable std::mutex lock_;
    std::vector<THooked> hooked_;
};

// The method table of a polymorphic object (its first word).
template <class T>
void** MethodTable(T& object)
{
    return *reinterpret_cast<void***>(&object);
}

} // namespace crashreport
