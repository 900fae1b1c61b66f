#include "hostbinding/prefmapping.h"

#include <cstring>

#include "hostbinding/hostfunctions.h"
#include "hostbinding/hostversion.h"
#include "abi/lebytes.h"
#include "hostbinding/prefmaps.h"

namespace {

struct RawRecord {
    uint32_t tag;
    uint8_t block[8];
    uint16_t words[6];
};

RawRecord addressOf(uint32_t tag, uint16_t itemNumber, int16_t incidence) {
    RawRecord raw{tag, {}, {}};
    le::put16(raw.block, 0, itemNumber);
    le::put16(raw.block, 2, static_cast<uint16_t>(incidence));
    return raw;
}

RawRecord addressOf(const PREFERENCE_LOCATION_MAPRECORD& entry) {
    const uint16_t item =
        entry.itemNumber == 0 ? RAW_PREF_ITEM : static_cast<uint16_t>(entry.itemNumber);
    return addressOf(rawPrefTag(entry.c1, entry.c2), item, entry.incidence);
}

// Fills raw.words from the host; zeros when the host has no such record.
// Whatever size the host reports back, exactly 12 bytes are taken.
void load(RawRecord& raw) {
    uint8_t bytes[RAW_PREF_RECORD_SIZE] = {};
    uint32_t capacity = RAW_PREF_RECORD_SIZE;
    FX_LoadEData(raw.tag, raw.block, bytes, &capacity, FRAMEWORK_VERSION);
    for (int word = 0; word < 6; ++word) raw.words[word] = le::u16(bytes, 2 * word);
}

void save(RawRecord& raw) {
    uint8_t bytes[RAW_PREF_RECORD_SIZE];
    for (int word = 0; word < 6; ++word) le::put16(bytes, 2 * word, raw.words[word]);
    FX_SaveEData(raw.tag, raw.block, bytes, RAW_PREF_RECORD_SIZE, FRAMEWORK_VERSION);
}

void loadField(const PREFERENCE_LOCATION_MAPRECORD& entry, const RawRecord& raw, void* buffer) {
    const uint16_t* word = &raw.words[entry.wordIndex];
    if (entry.width == 4) {
        le::put32(buffer,
                  entry.structOffset,
                  static_cast<uint32_t>(makePrefsFourbyte(word[0], word[1], entry.conversion)));
        return;
    }
    uint16_t field = word[0];
    if (entry.conversion == MAPCONV_INVERTED) field = field == 0 ? 1 : 0;
    if (entry.conversion == MAPCONV_LOWBYTE) field = field & 0xFF;
    le::put16(buffer, entry.structOffset, field);
}

// True when the field differs from what the raw words hold; the raw record
// is then saved, with the field written into its words where the conversion
// can hold it.
bool saveField(const PREFERENCE_LOCATION_MAPRECORD& entry, const void* buffer, RawRecord& raw) {
    uint16_t* word = &raw.words[entry.wordIndex];
    if (entry.width == 4) {
        const int32_t field = le::i32(buffer, entry.structOffset);
        if (makePrefsFourbyte(word[0], word[1], entry.conversion) == field) return false;
        makePrefsTwobytes(field, &word[0], &word[1], entry.conversion);
        return true;
    }
    uint16_t stored = le::u16(buffer, entry.structOffset);
    if (entry.conversion == MAPCONV_INVERTED) stored = stored == 0 ? 1 : 0;
    if (entry.conversion == MAPCONV_LOWBYTE) {
        stored = static_cast<uint16_t>(static_cast<int16_t>(static_cast<int8_t>(stored & 0xFF)));
    }
    if (word[0] == stored) return false;
    word[0] = stored;
    return true;
}

// Calls visit(entry, raw) for every entry of the map, raw record by raw
// record: each raw record is loaded once, before its first entry, and handed
// to finish(raw) after its last.
template <typename Visit, typename Finish>
void eachRawRecord(const PrefFieldMap& map, Visit visit, Finish finish) {
    for (int16_t record = 0; record < map.recordCount; ++record) {
        const uint8_t* first = map.byRecord + map.recordStarts[record];
        const uint8_t* end = map.byRecord + map.recordStarts[record + 1];
        RawRecord raw = addressOf(map.entries[*first]);
        load(raw);
        for (const uint8_t* at = first; at != end; ++at) visit(map.entries[*at], raw);
        finish(raw);
    }
}

int16_t loadThroughMap(const PrefFieldMap& map, void* buffer, uint32_t* size) {
    const uint32_t capacity = *size;
    *size = map.structSize;
    if (buffer == nullptr) return 1;
    // Callers learn the structure size from a load without buffer; a smaller
    // buffer is refused rather than written past.
    if (capacity < map.structSize) return 0;
    eachRawRecord(
        map,
        [&](const PREFERENCE_LOCATION_MAPRECORD& entry, const RawRecord& raw) {
            loadField(entry, raw, buffer);
        },
        [](RawRecord&) {});
    return 1;
}

int16_t saveThroughMap(const PrefFieldMap& map, const void* buffer, uint32_t size) {
    // Every field is read, so a record smaller than the structure is refused.
    if (buffer == nullptr || size < map.structSize) return 0;
    bool changed = false;
    eachRawRecord(
        map,
        [&](const PREFERENCE_LOCATION_MAPRECORD& entry, RawRecord& raw) {
            changed = saveField(entry, buffer, raw) || changed;
        },
        [&](RawRecord& raw) {
            if (changed) save(raw);
            changed = false;
        });
    return 1;
}

RawRecord runRecord(const PrefRecordRun& run, int16_t position) {
    return addressOf(
        run.rawTag, RAW_PREF_ITEM, static_cast<int16_t>(run.firstIncidence + position));
}

// A run's slices are its raw records byte for byte, so each is loaded and
// saved in place. A slice the host cannot deliver reads as zeros.
int16_t loadThroughRun(const PrefRecordRun& run, void* buffer, uint32_t* size) {
    const uint32_t runSize = static_cast<uint32_t>(run.count) * RAW_PREF_RECORD_SIZE;
    if (buffer == nullptr) {
        *size = runSize;
        return 1;
    }
    if (*size < runSize) return 0;
    std::memset(buffer, 0, runSize);
    for (int16_t position = 0; position < run.count; ++position) {
        RawRecord raw = runRecord(run, position);
        uint32_t capacity = RAW_PREF_RECORD_SIZE;
        uint8_t* slice = static_cast<uint8_t*>(buffer) + position * RAW_PREF_RECORD_SIZE;
        FX_LoadEData(raw.tag, raw.block, slice, &capacity, FRAMEWORK_VERSION);
    }
    *size = runSize;
    return 1;
}

int16_t saveThroughRun(const PrefRecordRun& run, const void* buffer, uint32_t size) {
    const uint32_t runSize = static_cast<uint32_t>(run.count) * RAW_PREF_RECORD_SIZE;
    if (buffer == nullptr || size < runSize) return 0;
    for (int16_t position = 0; position < run.count; ++position) {
        RawRecord raw = runRecord(run, position);
        // The host only reads what is saved.
        auto* slice = const_cast<uint8_t*>(static_cast<const uint8_t*>(buffer)) +
                      position * RAW_PREF_RECORD_SIZE;
        FX_SaveEData(raw.tag, raw.block, slice, RAW_PREF_RECORD_SIZE, FRAMEWORK_VERSION);
    }
    return 1;
}

uint16_t itemNumberOf(const void* block) { return block != nullptr ? le::u16(block, 0) : 0; }

} // namespace

std::optional<int16_t>
LoadMappedPrefs(uint32_t tag, const void* block, void* buffer, uint32_t* size) {
    if (!isPrefTag(tag)) return std::nullopt;
    const uint16_t item = itemNumberOf(block);
    if (const PrefFieldMap* map = mapPrefStruct(tag, item))
        return loadThroughMap(*map, buffer, size);
    const PrefRecordRun run = mapPrefTag(tag, item);
    if (run.rawTag != 0) return loadThroughRun(run, buffer, size);
    return std::nullopt;
}

std::optional<int16_t>
SaveMappedPrefs(uint32_t tag, const void* block, const void* buffer, uint32_t size) {
    if (!isPrefTag(tag)) return std::nullopt;
    const uint16_t item = itemNumberOf(block);
    if (const PrefFieldMap* map = mapPrefStruct(tag, item))
        return saveThroughMap(*map, buffer, size);
    const PrefRecordRun run = mapPrefTag(tag, item);
    if (run.rawTag != 0) return saveThroughRun(run, buffer, size);
    return std::nullopt;
}
