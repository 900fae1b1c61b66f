// A document as JSON text: the readable form of a document file.
#pragma once

#include <string>

#include "simhost/internal/host.h"
#include "simhost/json/recordjson.h"

namespace sim {

// The document in its one canonical form: sections and records sorted, so equal
// documents give equal text and a changed one diffs cleanly.
Json documentJson(const Document& doc);
// The document a file describes; throws FormatError naming the place in it.
Document documentFrom(const Json& json);
// The layout a document file shows records of the tag in (a number region's
// current one), or null for a tag it shows otherwise.
const Layout* readableLayout(uint32_t tag);

} // namespace sim
