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
    for (const sim::Key& key : sim::keys(kSystemStaffTag)) {
        if (auto record = sim::get(kSystemStaffTag, key.w0, key.w1))
            lists[key.w0].push_back(wordAt(*record, 0));
    }
    return lists;
}

PartLayout readPart(int16_t id) {
    PartLayout part;
    part.id = id;
    // The name as the host hands it to plug-ins.
    const char* name = FX_GetPartName(id, kFrameworkVersion);
    part.name = name ? name : "";
    std::map<uint16_t, std::vector<int16_t>> lists = staffLists();
    for (const sim::Key& key : sim::keys(kSystemTag)) {
        auto record = sim::get(kSystemTag, key.w0, key.w1);
        if (!record || key.w1 != 0) continue;
        StaffSystem system;
        system.number = key.w0;
        system.indent = wordAt(*record, 0x02);
        system.firstMeasure = wordAt(*record, 0x08);
        system.endMeasure = wordAt(*record, 0x0C);
        if (auto list = lists.find(key.w0); list != lists.end())
            system.staves = std::move(list->second);
        if (auto freeze = sim::get(kFreezeTag, static_cast<uint16_t>(system.firstMeasure), 0))
            system.freezeEnd = wordAt(*freeze, 0x00);
        part.systems.push_back(system);
    }
    for (const sim::Key& key : sim::keys(kRestTag)) {
        auto record = sim::get(kRestTag, key.w0, key.w1);
        if (!record || key.w1 != 0) continue;
        part.rests.push_back({key.w0, wordAt(*record, 0x02)});
    }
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
    for (const sim::Key& key : sim::keys(kNumberRegionTag)) {
        auto record = sim::get(kNumberRegionTag, key.w0, key.w1);
        if (!record || key.w1 != 0) continue;
        if (auto region = readNumberRegion(key.w0, *record))
            snapshot.numberRegions.push_back(*region);
    }
    for (const sim::Key& key : sim::keys(kMeasureTag)) {
        auto record = sim::get(kMeasureTag, key.w0, key.w1);
        if (record && key.w1 == 0) snapshot.measures[key.w0] = *record;
    }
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
