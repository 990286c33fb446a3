#include "com/ServerModule.h"

#include <atomic>

namespace {

HMODULE gModule = nullptr;
std::atomic<long> gLockCount{0};

} // namespace

HMODULE ServerModuleHandle()
{
    return gModule;
}

void SetServerModuleHandle(HMODULE module)
{
    gModule = module;
}

void LockServerModule()
{
    ++gLockCount;
}

void UnlockServerModule()
{
    --gLockCount;
}

bool ServerModuleInUse()
{
    return gLockCount != 0;
}
