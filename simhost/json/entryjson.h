// The entries of a document as JSON: per cell and layer, the notes and rests
// in order, and the layers the document hides.
#pragma once

#include "simhost/internal/host.h"
#include "simhost/json/recordjson.h"

namespace sim {

// Adds "layers" and "hiddenLayers" to the document's JSON when it has any.
void writeEntries(const Document& doc, Json& out);
// Reads them from a document file into doc; throws FormatError naming the place.
void readEntries(const Json& json, Document& doc);

} // namespace sim
