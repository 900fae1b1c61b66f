// The parts of a document that kxhost reports on, copied out of the host.
//
// A snapshot is taken before and after a plug-in call and the two are compared,
// so it holds plain values only and no reference into the host's store.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "simhost/measureflags.h"
#include "tools/kxhost/report/numberregion.h"

namespace kxhost {

struct StaffSystem {
    uint16_t number = 0;
    int16_t firstMeasure = 0;
    int16_t endMeasure = 0; // exclusive
    int16_t indent = 0;
    std::vector<int16_t> staves;      // the system's own staff list, top staff first
    std::optional<int16_t> freezeEnd; // end measure held by the freeze record, if any
};

struct MultiMeasureRest {
    uint16_t firstMeasure = 0;
    int16_t endMeasure = 0; // exclusive
};

struct PartLayout {
    int16_t id = 0;
    std::string name;
    std::vector<StaffSystem> systems;    // in system-number order
    std::vector<MultiMeasureRest> rests; // in first-measure order
};

struct MeasureFlags {
    uint16_t aux = 0, me = 0, extra = 0; // the aux, me and new flag words
    uint8_t barline() const { return sim::measureflags::barlineOf(me); }
};

struct Snapshot {
    std::vector<PartLayout> parts;                     // the score first
    std::vector<NumberRegion> numberRegions;           // in item order; unreadable records left out
    std::map<uint16_t, std::vector<uint8_t>> measures; // whole records by measure number
};

// Reads every part of the current document. The current part is the same after.
Snapshot takeSnapshot();

// The flag words of a measure record, or nothing when it is too short to hold them.
std::optional<MeasureFlags> readMeasureFlags(const std::vector<uint8_t>& record);

} // namespace kxhost
