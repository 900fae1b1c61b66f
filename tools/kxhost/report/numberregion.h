// A measure-number region read from its host record, and the numbers it shows.
//
// This is the host's own reading of the record, written apart from the
// plug-in's framework, so a report of what a region displays can catch the
// framework getting it wrong.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "simhost/tags.h"

namespace kxhost {

constexpr uint32_t kNumberRegionTag = sim::tags::kNumberRegion;

struct NumberRegion {
    uint16_t item = 0;
    bool legacy = false; // the 88-byte layout of hosts before 0x0F000000
    int16_t startMeasure = 0;
    int16_t endMeasure = 0; // inclusive
    int16_t startChar = 0;
    int16_t base = 0;
    int32_t startNumber = 0;
    bool countFromOne = false;
    bool doubleUp = false;
    std::string prefix; // raw 8-bit text
    std::string suffix;
    int16_t id = 0;

    bool contains(int16_t measure) const {
        return startMeasure <= measure && measure <= endMeasure;
    }
};

// Reads a record of either layout, told apart by its size (196 or 88 bytes);
// nothing for a record of any other size.
std::optional<NumberRegion> readNumberRegion(uint16_t item, const std::vector<uint8_t>& record);

// The number the region shows at the measure, as printable ASCII (other character
// codes written \uXXXX); nothing when the measure is outside the region or the
// region's base cannot produce a number (0, or 1 without double up).
std::optional<std::string> displayedNumber(const NumberRegion& region, int16_t measure);

} // namespace kxhost
