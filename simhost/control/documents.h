// A fresh host, and its open documents: which are open, which is current, the path
// each reports.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "simhost/control/simapi.h"

namespace sim {

// Back to a fresh host: one open document (number 1, current) holding only the
// score (part 0, current) and an empty store; trace, faults, hooks, alerts cleared,
// entry frames still out released.
SIM_API void reset();

// Opens a new empty document and returns its number (one above the highest open).
// The current document does not change.
SIM_API int16_t addDocument();
// Makes an open document current; false (and nothing changes) when it is not open.
SIM_API bool setCurrentDocument(int16_t doc);
SIM_API int16_t currentDocument();
// The path FX_GetDocumentPath reports for the current document ("" by default).
SIM_API void setDocumentPath(const std::string& path);
// The open documents' numbers in ascending order, the order FX_GetNextEnigmaDocument
// walks them.
SIM_API std::vector<int16_t> documents();

} // namespace sim
