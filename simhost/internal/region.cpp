#include "simhost/internal/region.h"

#include "abi/lebytes.h"
#include "abi/regionrecord.h"
#include "simhost/tags.h"

namespace sim {

namespace {

using namespace tags;

int16_t s16(const void* p, uint32_t at) { return le::i16(p, at); }
void put16(void* p, uint32_t at, int16_t v) { le::put16(p, at, static_cast<uint16_t>(v)); }

} // namespace

Region readRegion(const void* r) {
    return Region{s16(r, kRegionStartListAt),
                  s16(r, kRegionStartSlotAt),
                  s16(r, kRegionStartMeasureAt),
                  static_cast<int32_t>(le::u32(r, kRegionStartPosAt)),
                  s16(r, kRegionEndListAt),
                  s16(r, kRegionEndSlotAt),
                  s16(r, kRegionEndMeasureAt),
                  static_cast<int32_t>(le::u32(r, kRegionEndPosAt))};
}

void writeRegion(void* r, const Region& g) {
    put16(r, kRegionStartListAt, g.startList);
    put16(r, kRegionStartSlotAt, g.startSlot);
    put16(r, kRegionStartMeasureAt, g.startMeasure);
    le::put32(r, kRegionStartPosAt, static_cast<uint32_t>(g.startPos));
    put16(r, kRegionEndListAt, g.endList);
    put16(r, kRegionEndSlotAt, g.endSlot);
    put16(r, kRegionEndMeasureAt, g.endMeasure);
    le::put32(r, kRegionEndPosAt, static_cast<uint32_t>(g.endPos));
}

bool isEmpty(const Region& region) { return region.startMeasure == 0 && region.endMeasure == 0; }

std::vector<int64_t> regionArgs(const Region& g) {
    return {g.startList,
            g.startSlot,
            g.startMeasure,
            g.startPos,
            g.endList,
            g.endSlot,
            g.endMeasure,
            g.endPos};
}

std::vector<int16_t> staffList(Document& doc, uint16_t list) {
    std::vector<int16_t> staves;
    const RecordStore& layout = doc.storeFor(kSystemStaff);
    for (const Key& k : layout.keys(kSystemStaff)) {
        const Bytes& record = *layout.find(k);
        if (k.w0 == list && record.size() >= 2) staves.push_back(s16(record.data(), 0));
    }
    if (list == 0 && staves.empty())
        for (const Key& k : doc.storeFor(kStaff).keys(kStaff))
            if (k.w1 == 0 && k.w0 <= kLastOrdinaryItem)
                staves.push_back(static_cast<int16_t>(k.w0));
    return staves;
}

Region wholeDocumentOf(Document& doc) {
    int16_t last = 0;
    for (const Key& k : doc.storeFor(kMeasure).keys(kMeasure))
        if (k.w0 <= kLastOrdinaryItem) last = static_cast<int16_t>(k.w0);
    if (last == 0) return Region{};
    const auto slots = static_cast<int16_t>(staffList(doc, 0).size());
    return Region{0, 1, 1, 0, 0, slots, last, kRegionToMeasureEnd};
}

} // namespace sim
