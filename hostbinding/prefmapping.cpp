#include "hostbinding/prefmapping.h"

#include <cstring>

#include "abi/lebytes.h"
#include "hostbinding/hostfunctions.h"
#include "hostbinding/hostversion.h"
#include "hostbinding/prefmaps.h"

namespace {

// A raw record's address: the item number and incidence, the rest zero.
struct RawBlock {
    uint8_t bytes[8] = {};
    RawBlock(uint16_t itemNumber, int16_t incidence) {
        le::put16(bytes, 0, itemNumber);
        le::put16(bytes, 2, static_cast<uint16_t>(incidence));
    }
};

using RawRecord = uint8_t[RAW_PREF_RECORD_SIZE];

// Fills raw from the host; zeros when the host has no such record.
// Whatever size the host reports back, exactly 12 bytes are taken.
inline void load(HostLoadFunction host, const PrefRawRead& read, RawRecord& raw) {
    RawBlock block(read.itemNumber, read.incidence);
    uint32_t capacity = RAW_PREF_RECORD_SIZE;
    std::memset(raw, 0, sizeof raw);
    if (host != nullptr) host(read.tag, block.bytes, raw, &capacity, FRAMEWORK_VERSION);
}

void save(const PrefRawRead& read, RawRecord& raw) {
    RawBlock block(read.itemNumber, read.incidence);
    FX_SaveEData(read.tag, block.bytes, raw, RAW_PREF_RECORD_SIZE, FRAMEWORK_VERSION);
}

uint16_t wordAt(const RawRecord& raw, int index) { return le::u16(raw, 2 * index); }

void loadField(const PrefFieldStep& step, const RawRecord& raw, void* buffer) {
    const uint16_t word = wordAt(raw, step.wordIndex);
    switch (step.kind) {
    case PrefFieldKind::Word: le::put16(buffer, step.structOffset, word); break;
    case PrefFieldKind::InvertedWord:
        le::put16(buffer, step.structOffset, word == 0 ? 1 : 0);
        break;
    case PrefFieldKind::LowByte: le::put16(buffer, step.structOffset, word & 0xFF); break;
    case PrefFieldKind::FourBytes: {
        const int32_t field =
            makePrefsFourbyte(word, wordAt(raw, step.wordIndex + 1), step.conversion);
        le::put32(buffer, step.structOffset, static_cast<uint32_t>(field));
        break;
    }
    }
}

// True when the field differs from what the raw words hold; the raw record
// is then saved, with the field written into its words where the conversion
// can hold it.
bool saveField(const PrefFieldStep& step, const void* buffer, RawRecord& raw) {
    if (step.kind == PrefFieldKind::FourBytes) {
        uint16_t a = wordAt(raw, step.wordIndex);
        uint16_t b = wordAt(raw, step.wordIndex + 1);
        const int32_t field = le::i32(buffer, step.structOffset);
        if (makePrefsFourbyte(a, b, step.conversion) == field) return false;
        makePrefsTwobytes(field, &a, &b, step.conversion);
        le::put16(raw, 2 * step.wordIndex, a);
        le::put16(raw, 2 * step.wordIndex + 2, b);
        return true;
    }
    uint16_t stored = le::u16(buffer, step.structOffset);
    if (step.kind == PrefFieldKind::InvertedWord) stored = stored == 0 ? 1 : 0;
    if (step.kind == PrefFieldKind::LowByte) {
        stored = static_cast<uint16_t>(static_cast<int16_t>(static_cast<int8_t>(stored & 0xFF)));
    }
    if (wordAt(raw, step.wordIndex) == stored) return false;
    le::put16(raw, 2 * step.wordIndex, stored);
    return true;
}

int16_t
loadThroughMap(HostLoadFunction host, const PrefFieldMap& map, void* buffer, uint32_t* size) {
    const uint32_t capacity = *size;
    *size = map.structSize;
    if (buffer == nullptr) return 1;
    // Callers learn the structure size from a load without buffer; a smaller
    // buffer is refused rather than written past.
    if (capacity < map.structSize) return 0;
    for (const PrefRawRead* read = map.reads; read != map.reads + map.readCount; ++read) {
        RawRecord raw;
        load(host, *read, raw);
        const PrefFieldStep* step = map.steps + read->firstStep;
        for (const PrefFieldStep* end = step + read->stepCount; step != end; ++step)
            loadField(*step, raw, buffer);
    }
    return 1;
}

int16_t saveThroughMap(const PrefFieldMap& map, const void* buffer, uint32_t size) {
    // Every field is read, so a record smaller than the structure is refused.
    if (buffer == nullptr || size < map.structSize) return 0;
    const HostLoadFunction host = KX_HOST(FX_LoadEData);
    for (const PrefRawRead* read = map.reads; read != map.reads + map.readCount; ++read) {
        RawRecord raw;
        load(host, *read, raw);
        bool changed = false;
        const PrefFieldStep* step = map.steps + read->firstStep;
        for (const PrefFieldStep* end = step + read->stepCount; step != end; ++step)
            changed = saveField(*step, buffer, raw) || changed;
        if (changed) save(*read, raw);
    }
    return 1;
}

PrefRawRead runRecord(const PrefRecordRun& run, int16_t position) {
    return {run.rawTag, RAW_PREF_ITEM, static_cast<int16_t>(run.firstIncidence + position), 0, 0};
}

// A run's slices are its raw records byte for byte, so each is loaded and
// saved in place. A slice the host cannot deliver reads as zeros.
int16_t
loadThroughRun(HostLoadFunction host, const PrefRecordRun& run, void* buffer, uint32_t* size) {
    const uint32_t runSize = static_cast<uint32_t>(run.count) * RAW_PREF_RECORD_SIZE;
    if (buffer == nullptr) {
        *size = runSize;
        return 1;
    }
    if (*size < runSize) return 0;
    for (int16_t position = 0; position < run.count; ++position) {
        auto& slice = reinterpret_cast<RawRecord*>(buffer)[position];
        load(host, runRecord(run, position), slice);
    }
    *size = runSize;
    return 1;
}

int16_t saveThroughRun(const PrefRecordRun& run, const void* buffer, uint32_t size) {
    const uint32_t runSize = static_cast<uint32_t>(run.count) * RAW_PREF_RECORD_SIZE;
    if (buffer == nullptr || size < runSize) return 0;
    for (int16_t position = 0; position < run.count; ++position) {
        // The host only reads what is saved.
        auto& slice = const_cast<RawRecord*>(reinterpret_cast<const RawRecord*>(buffer))[position];
        save(runRecord(run, position), slice);
    }
    return 1;
}

uint16_t itemNumberOf(const void* block) { return block != nullptr ? le::u16(block, 0) : 0; }

} // namespace

int16_t LoadMappedPrefs(HostLoadFunction host,
                        uint32_t tag,
                        void* block,
                        void* buffer,
                        uint32_t* size,
                        uint32_t version) {
    const PrefServing serving = prefServingOf(tag, itemNumberOf(block));
    if (serving.map != nullptr) return loadThroughMap(host, *serving.map, buffer, size);
    if (serving.run.rawTag != 0) return loadThroughRun(host, serving.run, buffer, size);
    return host(tag, block, buffer, size, version);
}

int16_t SaveMappedPrefs(HostSaveFunction host,
                        uint32_t tag,
                        void* block,
                        void* buffer,
                        uint32_t size,
                        uint32_t version) {
    const PrefServing serving = prefServingOf(tag, itemNumberOf(block));
    if (serving.map != nullptr) return saveThroughMap(*serving.map, buffer, size);
    if (serving.run.rawTag != 0) return saveThroughRun(serving.run, buffer, size);
    return host(tag, block, buffer, size, version);
}
