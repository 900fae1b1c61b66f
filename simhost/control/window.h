// The document window as FX_GetCurrentWindowInfo reports it, the menu commands the
// plug-in ran, and the alerts it showed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "simhost/control/simapi.h"

namespace sim {

// What FX_GetCurrentWindowInfo reports about the window showing the current
// document, and where FX_ScrollTo last scrolled it.
struct WindowInfo {
    uint32_t handle = 0x00010001; // 0 stands for a window the host cannot name
    bool pageView = false;
    int16_t zoom = 100; // percent
    int16_t page = 1;   // the page shown in page view
    int16_t scrolledMeasure = 1;
    int16_t scrolledStaff = 1;
};
SIM_API void setWindowInfo(const WindowInfo& info);
SIM_API WindowInfo windowInfo();
// The command numbers FX_ExecuteMenuItem ran, oldest first.
SIM_API std::vector<int32_t> menuCommands();

// Texts received by FX_AlertMessage, oldest first.
SIM_API std::vector<std::string> alerts();

} // namespace sim
