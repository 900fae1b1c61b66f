// The readable forms of the records behind expressions: definitions with their
// descriptions, assignments grouped by measure, the four families of
// expression staff lists, and the MIDI expressions of cells.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "simhost/json/recordjson.h"
#include "simhost/internal/store.h"

namespace sim {

// Adds a section for each kind that has records in a readable shape and takes
// their keys out of `raw`; records of any other shape stay there.
void writeNotationSections(Json& out, const RecordStore& store, std::set<Key, KeyOrder>& raw);

// A record read from a section, and where in the file it stood.
struct SectionRecord {
    Key key;
    Bytes bytes;
    std::string at;
};
// The records of these sections in a document file; throws FormatError.
std::vector<SectionRecord> readNotationSections(const Json& document);

} // namespace sim
