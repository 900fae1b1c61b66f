// The host's region record (abi/regionrecord.h) as the host reads and writes
// it, and the views of a document it is computed from.
#pragma once

#include <cstdint>
#include <vector>

#include "simhost/internal/host.h"

namespace sim {

Region readRegion(const void* record);
void writeRegion(void* record, const Region& region);
bool isEmpty(const Region& region);
// A region's eight fields in record order, as the trace records a region argument.
std::vector<int64_t> regionArgs(const Region& region);

// The staff numbers of instrument list `list` in the document's current part.
std::vector<int16_t> staffList(Document& doc, uint16_t list);
Region wholeDocumentOf(Document& doc);

} // namespace sim
