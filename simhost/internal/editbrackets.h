// Edit brackets with real undo: each open bracket keeps its document as it was
// when the bracket opened, so cancelling it can give every record back.
#pragma once

#include <string>

namespace sim {

// Opens a bracket in the current document.
void openEdit(const std::string& undoText);
// Closes the innermost bracket, keeping its changes; false when none is open.
bool endEdit();
// Closes the innermost bracket and restores its document; false when none is open.
bool cancelEdit();

} // namespace sim
