// Every preference tag the binding layer maps, over raw records of any size
// and content, loaded and saved with any capacity. The binding layer reads
// and writes only inside the caller's buffer (the sanitizers watch the
// exact-size buffers), touches no raw record of a tag its map does not name,
// and what it loaded, saved back unchanged, loads again the same.
#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "fuzz/fuzzinput.h"
#include "fuzz/invariant.h"
#include "hostbinding/finalepdk.h"
#include "hostbinding/prefmaps.h"
#include "simhost/simhost.h"

namespace {

struct MappedTag {
    uint32_t tag;
    uint16_t item;
    std::set<uint32_t> rawTags; // the raw record tags its map or run names
};

// Item numbers a preference tag is asked about: the usual one, the first
// few and the last a run may name.
const uint16_t kItems[] = {0, 1, 2, 3, 4, 9, 15, 128, RAW_PREF_ITEM};

// Every 'p','f',c1,c2 tag served at one of kItems, found once by asking the maps.
const std::vector<MappedTag>& mappedTags() {
    static const std::vector<MappedTag> tags = [] {
        std::vector<MappedTag> found;
        for (uint32_t c = 0; c <= 0xFFFF; ++c) {
            const uint32_t tag = 0x70660000u | c;
            for (uint16_t item : kItems) {
                MappedTag mapped{tag, item, {}};
                if (const PrefFieldMap* map = mapPrefStruct(tag, item)) {
                    for (int16_t i = 0; i < map->count; ++i)
                        mapped.rawTags.insert(rawPrefTag(map->entries[i].c1, map->entries[i].c2));
                } else if (const PrefRecordRun run = mapPrefTag(tag, item); run.rawTag != 0) {
                    mapped.rawTags.insert(run.rawTag);
                } else {
                    continue;
                }
                found.push_back(mapped);
            }
        }
        return found;
    }();
    return tags;
}

using Records = std::map<std::vector<uint32_t>, std::vector<uint8_t>>;

// Every raw preference record the host holds, by tag, item and incidence.
Records rawRecords(const std::set<uint32_t>& tags) {
    Records records;
    for (uint32_t tag : tags) {
        for (const sim::Key& key : sim::keys(tag))
            records[{key.tag, key.w0, key.w1}] = *sim::get(key.tag, key.w0, key.w1);
    }
    return records;
}

// Loads into a buffer of exactly capacity bytes (none for capacity 0).
int16_t load(const MappedTag& mapped, uint32_t capacity, std::vector<uint8_t>* bytes) {
    uint8_t block[8] = {};
    block[0] = static_cast<uint8_t>(mapped.item);
    block[1] = static_cast<uint8_t>(mapped.item >> 8);
    bytes->assign(capacity, 0xA5);
    uint32_t size = capacity;
    return FX_LoadEData(
        mapped.tag, block, capacity ? bytes->data() : nullptr, &size, FRAMEWORK_VERSION);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput in(data, size);
    const std::vector<MappedTag>& tags = mappedTags();
    require(!tags.empty(), "the maps serve some tag");
    const MappedTag& mapped = tags[in.u16() % tags.size()];

    sim::reset();
    // Raw records of the tags the map names and of their neighbours, any size.
    std::set<uint32_t> touchable = mapped.rawTags;
    std::set<uint32_t> everyRawTag = mapped.rawTags;
    const std::vector<uint32_t> named(mapped.rawTags.begin(), mapped.rawTags.end());
    for (int records = in.u8() % 24; records > 0; --records) {
        uint32_t raw = named[in.u8() % named.size()];
        if (in.u8() % 8 == 0) raw = rawPrefTag(static_cast<uint8_t>(raw >> 8), in.u8());
        everyRawTag.insert(raw);
        const uint16_t item = in.u8() % 4 == 0 ? in.u16() : RAW_PREF_ITEM;
        const uint16_t incidence = in.u8() % 16;
        std::vector<uint8_t> bytes(in.u8() % 24);
        for (uint8_t& byte : bytes) byte = in.u8();
        sim::put(raw, item, incidence, bytes);
    }
    for (uint32_t raw : everyRawTag) {
        if (!mapped.rawTags.count(raw)) touchable.erase(raw);
    }
    const Records before = rawRecords(everyRawTag);

    const uint32_t capacity = in.u8();
    std::vector<uint8_t> loaded;
    const int16_t loadResult = load(mapped, capacity, &loaded);
    require(loadResult == 0 || loadResult == 1, "a load answers 0 or 1");
    require(rawRecords(everyRawTag) == before, "a load changes no raw record");

    // The loaded structure saved back unchanged, then loaded again.
    uint8_t block[8] = {};
    block[0] = static_cast<uint8_t>(mapped.item);
    block[1] = static_cast<uint8_t>(mapped.item >> 8);
    const uint32_t saveSize =
        in.u8() % 2 ? capacity : static_cast<uint32_t>(in.u8() % (capacity + 1));
    std::vector<uint8_t> toSave(loaded.begin(), loaded.begin() + saveSize);
    const int16_t saveResult = FX_SaveEData(
        mapped.tag, block, saveSize ? toSave.data() : nullptr, saveSize, FRAMEWORK_VERSION);
    require(saveResult == 0 || saveResult == 1, "a save answers 0 or 1");
    const Records after = rawRecords(everyRawTag);
    for (const auto& [key, bytes] : before) {
        if (touchable.count(key[0])) continue;
        const auto now = after.find(key);
        require(now != after.end() && now->second == bytes,
                "a save leaves raw records of tags its map does not name alone");
    }

    if (loadResult == 1 && saveSize == capacity) {
        std::vector<uint8_t> again;
        require(load(mapped, capacity, &again) == 1, "what loaded once loads again");
        require(again == loaded, "saving what was loaded changes nothing it loads");
    }
    return 0;
}
