#include "tools/kxhost/report/snapshot.h"

#include <map>
#include <utility>

#include "simhost/exports/fxexports.h"
#include "abi/lebytes.h"
#include "simhost/simhost.h"
#include "simhost/tags.h"

namespace kxhost {

namespace {

constexpr uint32_t kSystemTag = sim::tags::kSystem;
constexpr uint32_t kSystemStaffTag = sim::tags::kSystemStaff;
constexpr uint32_t kFreezeTag = sim::tags::kFreeze;
constexpr uint32_t kRestTag = sim::tags::kRest;
constexpr uint32_t kMeasureTag = sim::tags::kMeasure;
constexpr uint32_t kFrameworkVersion = 0x0F000200;

int16_t wordAt(const std::vector<uint8_t>& record, uint32_t at) {
    if (record.size() < at + 2) return 0;
    return static_cast<int16_t>(le::u16(record.data(), at));
}

// Every staff list of the current part by system number, read in one walk:
// asking the host for a list per system would walk the whole tag each time.
std::map<uint16_t, std::vector<int16_t>> staffLists() {
    std::map<uint16_t, std::vector<int16_t>> lists;
    sim::forEachRecord(kSystemStaffTag,
                       [&](const sim::Key& key, const std::vector<uint8_t>& record) {
                           lists[key.w0].push_back(wordAt(record, 0));
                       });
    return lists;
}

// The end measure each freeze record of the current part holds, by its first measure.
std::map<uint16_t, int16_t> freezeEnds() {
    std::map<uint16_t, int16_t> ends;
    sim::forEachRecord(kFreezeTag, [&](const sim::Key& key, const std::vector<uint8_t>& record) {
        if (key.w1 == 0) ends.emplace_hint(ends.end(), key.w0, wordAt(record, 0x00));
    });
    return ends;
}

PartLayout readPart(int16_t id) {
    PartLayout part;
    part.id = id;
    // The name as the host hands it to plug-ins.
    const char* name = FX_GetPartName(id, kFrameworkVersion);
    part.name = name ? name : "";
    std::map<uint16_t, std::vector<int16_t>> lists = staffLists();
    const std::map<uint16_t, int16_t> freezes = freezeEnds();
    sim::forEachRecord(kSystemTag, [&](const sim::Key& key, const std::vector<uint8_t>& record) {
        if (key.w1 != 0) return;
        StaffSystem system;
        system.number = key.w0;
        system.indent = wordAt(record, 0x02);
        system.firstMeasure = wordAt(record, 0x08);
        system.endMeasure = wordAt(record, 0x0C);
        if (auto list = lists.find(key.w0); list != lists.end())
            system.staves = std::move(list->second);
        if (auto freeze = freezes.find(static_cast<uint16_t>(system.firstMeasure));
            freeze != freezes.end())
            system.freezeEnd = freeze->second;
        part.systems.push_back(std::move(system));
    });
    sim::forEachRecord(kRestTag, [&](const sim::Key& key, const std::vector<uint8_t>& record) {
        if (key.w1 == 0) part.rests.push_back({key.w0, wordAt(record, 0x02)});
    });
    return part;
}

} // namespace

Snapshot takeSnapshot() {
    Snapshot snapshot;
    const int16_t current = sim::currentPart();
    for (int16_t id : sim::parts()) {
        sim::setCurrentPart(id);
        snapshot.parts.push_back(readPart(id));
    }
    sim::setCurrentPart(current);
    sim::forEachRecord(kNumberRegionTag,
                       [&](const sim::Key& key, const std::vector<uint8_t>& record) {
                           if (key.w1 != 0) return;
                           if (auto region = readNumberRegion(key.w0, record))
                               snapshot.numberRegions.push_back(*region);
                       });
    sim::forEachRecord(kMeasureTag, [&](const sim::Key& key, const std::vector<uint8_t>& record) {
        if (key.w1 == 0) snapshot.measures.emplace_hint(snapshot.measures.end(), key.w0, record);
    });
    return snapshot;
}

std::optional<MeasureFlags> readMeasureFlags(const std::vector<uint8_t>& record) {
    if (record.size() < 0x12) return std::nullopt;
    MeasureFlags flags;
    flags.aux = le::u16(record.data(), 0x08);
    flags.me = le::u16(record.data(), 0x0A);
    flags.extra = le::u16(record.data(), 0x10);
    return flags;
}

} // namespace kxhost
