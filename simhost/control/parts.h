// The score and the linked parts of the current document.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "simhost/control/simapi.h"

namespace sim {

// Adds a linked part to the current document (no effect when it exists). Part 0 is
// the score and always exists. The name defaults to "Part <id>" (the score: "Score").
SIM_API void addPart(int16_t id);
SIM_API void setPartName(int16_t id, const std::string& name);
// Makes a part of the current document current; false when it does not exist.
SIM_API bool setCurrentPart(int16_t id);
SIM_API int16_t currentPart();
// The parts of the current document in ascending order, the score first.
SIM_API std::vector<int16_t> parts();
// How often FX_UpdateLayout was asked to lay out this part of the current document.
SIM_API int32_t layoutRequests(int16_t part);

} // namespace sim
