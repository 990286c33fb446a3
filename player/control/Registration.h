#pragma once

#include <windows.h>

#include <string>

// Self-registration of the control library: the class, program-identifier
// and type-library entries of the one control it serves.
HRESULT RegisterControlServer(const std::wstring& modulePath);
HRESULT UnregisterControlServer(const std::wstring& modulePath);
