// Edit brackets as the host keeps them, and the undoable steps they made.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "simhost/control/simapi.h"

namespace sim {

// Edit brackets. FX_StartFinaleEdit opens one in the current document and keeps
// the document as it is; brackets nest. FX_EndFinaleEdit closes the innermost:
// its changes stand, and closing the outermost makes them one undoable step.
// FX_CancelFinaleEdit closes the innermost and gives its document back every
// record, part, font and selection it had when that bracket opened.
// The brackets open now.
SIM_API int32_t openEdits();
// The undoable steps the outermost brackets made, oldest first.
struct UndoStep {
    int16_t document;
    std::string undoText;
};
SIM_API std::vector<UndoStep> undoSteps();

} // namespace sim
