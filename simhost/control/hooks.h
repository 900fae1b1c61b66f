// Hooks for hostile-host tests: answers the host makes up on purpose (cleared by reset
// and clearHooks).
#pragma once

#include <cstdint>
#include <vector>

#include "simhost/control/simapi.h"

namespace sim {

// Every later successful FX_LoadEData of the tag (with a buffer) writes `size` back
// instead of the delivered byte count; it still copies at most the capacity.
SIM_API void overrideLoadSize(uint32_t tag, uint32_t size);
// The next size queries (FX_LoadEData without a buffer) of an existing record of
// the tag report these sizes in order, whatever the record holds, as if it
// changed between the calls; afterwards they report the stored size again.
SIM_API void scriptSizeQueries(uint32_t tag, std::vector<uint32_t> answers);
// The next calls of FX_GetNextPartID answer with these ids in order, whatever id
// they are asked about; afterwards they answer normally, or, with `forever`, start
// the list again, so the walk never sees -1. {1, 1, -1} repeats an id.
SIM_API void scriptNextPartIDs(std::vector<int16_t> answers, bool forever);
// The same for FX_GetNextEnigmaDocument: {1, 2} with `forever` is a document list
// that never reaches 0.
SIM_API void scriptNextDocuments(std::vector<int16_t> answers, bool forever);
// FX_NextEData and FX_PreviousEData of the tag return 1 but leave the block as it is.
SIM_API void stallNextEData(uint32_t tag);
// FX_GetMaxLayers answers this count (the host's own is 4); layers from the
// count on have no frames and are not shown.
SIM_API void setMaxLayers(int16_t count);
SIM_API void clearHooks();

} // namespace sim
