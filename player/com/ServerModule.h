// The server library as a module: its handle, and the count of live objects
// and locks that keeps it loaded.
#pragma once

#include <windows.h>

HMODULE ServerModuleHandle();
void SetServerModuleHandle(HMODULE module);

void LockServerModule();
void UnlockServerModule();
bool ServerModuleInUse();
