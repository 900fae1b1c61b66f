// Regions and staff lists built in the host's layouts, for the suites that
// walk regions.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/layout/musicregion.h"
#include "tests/framework_layout/layoutfixture.h"

inline constexpr uint32_t kStaffListTag = 0x534F4975;
// No position can lie beyond the largest 32-bit value, so a region that ends there takes in the
// whole of its last measure.
inline constexpr int32_t kToEnd = 0x7FFFFFFF;

// The eight fields fill the 20 bytes without padding: list, slot and measure take two bytes each
// and the position four. The start position falls at offset 6, which is not aligned to four bytes,
// so the fields go in by offset.
inline EREGION MakeRegion(int16_t startList,
                          int16_t startSlot,
                          int16_t startMeasure,
                          int32_t startPos,
                          int16_t endList,
                          int16_t endSlot,
                          int16_t endMeasure,
                          int32_t endPos) {
    EREGION region = {};
    le::put16(region.bytes, 0, static_cast<uint16_t>(startList));
    le::put16(region.bytes, 2, static_cast<uint16_t>(startSlot));
    le::put16(region.bytes, 4, static_cast<uint16_t>(startMeasure));
    le::put32(region.bytes, 6, static_cast<uint32_t>(startPos));
    le::put16(region.bytes, 10, static_cast<uint16_t>(endList));
    le::put16(region.bytes, 12, static_cast<uint16_t>(endSlot));
    le::put16(region.bytes, 14, static_cast<uint16_t>(endMeasure));
    le::put32(region.bytes, 16, static_cast<uint32_t>(endPos));
    return region;
}

// Measures first..last on slots of one list, whole measures.
inline EREGION
Span(int16_t list, int16_t firstSlot, int16_t lastSlot, int16_t first, int16_t last) {
    return MakeRegion(list, firstSlot, first, 0, list, lastSlot, last, kToEnd);
}

// Reads the same offsets MakeRegion writes, so a layout change has to be made in both. The signed
// reads undo the casts there: a measure of -1 goes in as 0xFFFF and comes out as -1.
inline sim::Region SimRegion(const EREGION& r) {
    sim::Region out;
    out.startList = le::i16(r.bytes, 0);
    out.startSlot = le::i16(r.bytes, 2);
    out.startMeasure = le::i16(r.bytes, 4);
    out.startPos = le::i32(r.bytes, 6);
    out.endList = le::i16(r.bytes, 10);
    out.endSlot = le::i16(r.bytes, 12);
    out.endMeasure = le::i16(r.bytes, 14);
    out.endPos = le::i32(r.bytes, 16);
    return out;
}

// The index becomes the last key, so staves {4, 1, 9} give records 0, 1 and 2. An empty vector
// stores nothing.
inline void PutList(uint16_t list, const std::vector<int16_t>& staves) {
    for (size_t i = 0; i < staves.size(); ++i) {
        Bytes record = Zeros(24);
        Put16(record, 0, static_cast<uint16_t>(staves[i]));
        sim::put(kStaffListTag, list, static_cast<uint16_t>(i), record);
    }
}
