#pragma once

// The dialogs of the main window that refuse automatic listening while they
// are open, in the order of their refusals (MMF19..MMF23).

#include <cstdint>

enum class MonitorDialog : std::uint8_t { Add, Device, View, Settings, About };
inline constexpr int kMonitorDialogCount = 5;
