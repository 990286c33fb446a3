// The options a module hands on between its own steps (the watchdog's and the raising
// thread's): a copy private to this module, kept per module handle; no other process or
// module can open it.
#pragma once

#include "base/ModuleOptions.h"

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace crashreport {

class TQzSharedOptions {
public:
    // Keeps a copy of the options (marker byte 1, then their stream) in place of the
    // module's previous one.
    void StoreSharedData(const TQuenzelModuleOptions& options, std::uint64_t module);
    // Loads the module's copy into `options`; false (options unchanged) when none was
    // stored or the copy cannot be read.
    bool LoadSharedData(TQuenzelModuleOptions& options, std::uint64_t module) const;
    // The module's copy dropped (its tear-down).
    void Release(std::uint64_t module);

private:
    mutable std::mutex lock_;
    std::map<std::uint64_t, std::vector<std::uint8_t>> copies_;
};

// The options of the module that holds the reporter: every change (outside a write hold) is
// published to the module's private copy, from which a running report reads them again.
class TQzPublishedOptions final : public TQuenzelModuleOptions {
public:
    TQzPublishedOptions(std::string moduleName, TQzSharedOptions& copies)
        : TQuenzelModuleOptions(std::move(moduleName)), copies_(copies)
    {
    }
    bool HoldsReporter() const override { return true; }
    void StoreSharedData() override
    {
        copies_.StoreSharedData(*this, ModuleHandle);
        if (OnPublish)
            OnPublish(*this);
    }
    // After each publication (the reporter notes what it reads without its lock).
    std::function<void(const TQuenzelModuleOptions& options)> OnPublish;

    // A change of Active or FreezeActivate (the watchdog follows both).
    void SetActive(bool value) override;
    void SetFreezeActivate(bool value) override;
    std::function<void(const TQuenzelModuleOptions& options)> OnWatchSwitch;

private:
    TQzSharedOptions& copies_;
};

} // namespace crashreport
