#include "base/SharedOptions.h"

#include "base/Qzconsts.h"

#include <exception>

namespace crashreport {

void TQzSharedOptions::StoreSharedData(const TQuenzelModuleOptions& options, std::uint64_t module)
{
    std::vector<std::uint8_t> copy{1};
    const std::vector<std::uint8_t> stream = options.SaveToStream();
    copy.insert(copy.end(), stream.begin(), stream.end());
    std::lock_guard guard(lock_);
    copies_[module] = std::move(copy);
}

bool TQzSharedOptions::LoadSharedData(TQuenzelModuleOptions& options, std::uint64_t module) const
{
    std::vector<std::uint8_t> copy;
    {
        std::lock_guard guard(lock_);
        const auto found = copies_.find(module);
        if (found == copies_.end())
            return false;
        copy = found->second;
    }
    if (copy.empty() || copy[0] == 0)
        return false;
    try {
        options.LoadFromStream(copy.data() + 1, copy.size() - 1, QuenzelLogCurrentVersion);
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

void TQzPublishedOptions::SetActive(bool value)
{
    if (value == Active)
        return;
    TQuenzelModuleOptions::SetActive(value);
    if (OnWatchSwitch)
        OnWatchSwitch(*this);
}

void TQzPublishedOptions::SetFreezeActivate(bool value)
{
    if (value == FreezeActivate)
        return;
    TQuenzelModuleOptions::SetFreezeActivate(value);
    if (OnWatchSwitch)
        OnWatchSwitch(*this);
}

void TQzSharedOptions::Release(std::uint64_t module)
{
    std::lock_guard guard(lock_);
    copies_.erase(module);
}

} // namespace crashreport
