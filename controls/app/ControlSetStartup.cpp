#include "app/ControlSetStartup.h"

#include "support/Exceptions.h"
#include "app/Xktcont_global.h"

namespace {

const TXKTControlSet* runningSet = nullptr;

} // namespace

TXKTControlSet::TXKTControlSet(TXKTStartupSeams seams)
    : probe_(seams.probe != nullptr ? seams.probe : &XKTSystemProbe())
{
    if (runningSet != nullptr)
        throw EInvalidOperation("The control set runs already");
    osFlags_ = XKTComputeOSFlags(probe_->VersionRecord());
    runningSet = this;
    styles_ = std::make_unique<TXKTStyleBinding>(seams.styleLibrary ? std::move(seams.styleLibrary)
                                                                    : XKTSystemStyleLibrary());
    themeManager_ = std::make_unique<TXKTXPThemeManager>(nullptr);
    container_ = std::make_unique<TXKTContainer>();
    TXKTApplication::Services services;
    services.styles = &styles_->Table();
    services.windowsNT = osFlags_.windowsNT;
    services.exit = std::move(seams.exit);
    services.clock = std::move(seams.clock);
    services.resources = seams.resources;
    try {
        application_ = std::make_unique<TXKTApplication>(std::move(services));
    } catch (...) {
        runningSet = nullptr;
        throw;
    }
    XKTSetApplication(application_.get());
}

TXKTControlSet::~TXKTControlSet()
{
    XKTSetApplication(nullptr);
    application_.reset();
    container_.reset();
    themeManager_.reset();
    styles_.reset();
    runningSet = nullptr;
}

const TXKTControlSet* XKTRunningControlSet()
{
    return runningSet;
}
