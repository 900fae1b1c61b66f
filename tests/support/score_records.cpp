#include "tests/support/score_records.h"

#include <algorithm>
#include <cstring>

#include "simhost/simhost.h"

namespace cmdtest {

namespace {

// Byte offsets of the fields the commands read or write.
constexpr size_t kSystemIndent = 0x02, kSystemFirst = 0x08, kSystemFlags = 0x0A, kSystemEnd = 0x0C;
constexpr size_t kSystemSize = 28, kFreezeSize = 12, kStaffSize = 24, kMeasureSize = 26;
constexpr size_t kMeasureAux = 0x08, kMeasureMe = 0x0A, kMeasureNew = 0x10;
constexpr size_t kRestEnd = 0x02, kRestSize = 24;
constexpr size_t kRegionSize = 196, kRegionStart = 0x84, kRegionEndPlusOne = 0x86,
                 kRegionStartChar = 0x88, kRegionBase = 0x8A, kRegionStartMinusOne = 0x8C,
                 kRegionPrefix = 0x8E, kRegionSuffix = 0xA6, kRegionTextSize = 24;
constexpr size_t kPrefsSize = 12, kRestFlagWord = 0x08;

// A record under a tag missing from this list is invisible to snapshot(), so a tag a command
// starts to touch has to be added here.
const std::vector<uint32_t> kSnapshotTags = {kMeasureTag,
                                             kSystemTag,
                                             kSystemStaffTag,
                                             kFreezeTag,
                                             kRestTag,
                                             kNumberRegionTag,
                                             kRestPrefsTag,
                                             kRestFlagTag};

} // namespace

int16_t i16(const Bytes& record, size_t offset) {
    return static_cast<int16_t>(u16(record, offset));
}

// at() throws on a record shorter than offset + 2 bytes, so a wrong size ends the test instead of
// reading stray memory.
uint16_t u16(const Bytes& record, size_t offset) {
    return static_cast<uint16_t>(record.at(offset) | (record.at(offset + 1) << 8));
}

void put16(Bytes& record, size_t offset, uint16_t value) {
    record.at(offset) = static_cast<uint8_t>(value);
    record.at(offset + 1) = static_cast<uint8_t>(value >> 8);
}

// The sum is cut to a byte, so the pattern wraps: seed 0xFE and size 4 give FE FF 00 01.
Bytes patterned(size_t size, uint8_t seed) {
    Bytes record(size);
    for (size_t i = 0; i < size; ++i) record[i] = static_cast<uint8_t>(seed + i);
    return record;
}

// The seed moves by 3 per system, 0x43 for system 1 and 0x46 for system 2, so records swapped
// between systems differ in their untouched bytes. The fields must be written after the pattern,
// which would otherwise overwrite them.
Bytes systemRecord(uint16_t number, const System& system) {
    Bytes record = patterned(kSystemSize, static_cast<uint8_t>(0x40 + number * 3));
    put16(record, kSystemIndent, static_cast<uint16_t>(system.indent));
    put16(record, kSystemFirst, static_cast<uint16_t>(system.first));
    put16(record, kSystemFlags, 0);
    put16(record, kSystemEnd, static_cast<uint16_t>(system.end));
    return record;
}

void putSystem(uint16_t number, const System& system) {
    sim::put(kSystemTag, number, 0, systemRecord(number, system));
}

// Bytes from 0x04 on stay zero, which leaves 0x04 free for the mark that putSystems adds.
Bytes freezeRecord(int16_t end) {
    Bytes record(kFreezeSize, 0);
    put16(record, 0x00, static_cast<uint16_t>(end));
    put16(record, 0x02, 1);
    return record;
}

std::vector<Bytes> staffRecordsFor(const std::vector<int16_t>& staves) {
    std::vector<Bytes> records;
    for (int16_t staff : staves) {
        Bytes record = patterned(kStaffSize, static_cast<uint8_t>(staff));
        put16(record, 0x00, static_cast<uint16_t>(staff));
        records.push_back(record);
    }
    return records;
}

// The position in the list is the record's second key word. Nothing is erased here: positions from
// staves.size() on keep what they held.
void putStaffList(uint16_t item, const std::vector<int16_t>& staves) {
    const std::vector<Bytes> records = staffRecordsFor(staves);
    for (size_t i = 0; i < records.size(); ++i) {
        sim::put(kSystemStaffTag, item, static_cast<uint16_t>(i), records[i]);
    }
}

void putSystems(const std::vector<System>& systems, int stavesPerSystem) {
    for (size_t i = 0; i < systems.size(); ++i) {
        const uint16_t number = static_cast<uint16_t>(i + 1);
        putSystem(number, systems[i]);
        Bytes freeze = freezeRecord(systems[i].end);
        freeze[0x04] = static_cast<uint8_t>(0xA0 + number); // a byte only the host may change
        // Freeze records are keyed by the system's first measure, not its number: a system 2
        // covering measures 5 to 8 has first 5 and end 9 and is stored under 5.
        sim::put(kFreezeTag, static_cast<uint16_t>(systems[i].first), 0, freeze);
        std::vector<int16_t> staves;
        // System 2 with two staves gets 20 and 21. Numbers stay distinct between systems up to ten
        // staves each.
        for (int k = 0; k < stavesPerSystem; ++k)
            staves.push_back(static_cast<int16_t>(number * 10 + k));
        putStaffList(number, staves);
    }
}

void putMeasures(int count) {
    for (int m = 1; m <= count; ++m) {
        Bytes record = patterned(kMeasureSize, static_cast<uint8_t>(m * 7));
        put16(record, kMeasureAux, 0);
        put16(record, kMeasureMe, 0);
        put16(record, kMeasureNew, 0);
        sim::put(kMeasureTag, static_cast<uint16_t>(m), 0, record);
    }
}

Bytes restRecord(int16_t end, uint8_t seed) {
    Bytes record = patterned(kRestSize, seed);
    put16(record, kRestEnd, static_cast<uint16_t>(end));
    return record;
}

void putRest(const Rest& rest) {
    sim::put(kRestTag,
             static_cast<uint16_t>(rest.first),
             0,
             restRecord(rest.end, static_cast<uint8_t>(0x10 + rest.first)));
}

Bytes numberRegionRecord(const NumberRegion& region, uint8_t seed) {
    Bytes record = patterned(kRegionSize, seed);
    put16(record, kRegionStart, static_cast<uint16_t>(region.start));
    put16(record, kRegionEndPlusOne, static_cast<uint16_t>(region.end + 1));
    put16(record, kRegionStartChar, '0');
    put16(record, kRegionBase, static_cast<uint16_t>(region.base));
    put16(record, kRegionStartMinusOne, static_cast<uint16_t>(region.startNumber - 1));
    const auto putText = [&](size_t at, const char* text) {
        if (!text) return;
        std::fill(record.begin() + at, record.begin() + at + kRegionTextSize, 0);
        std::copy(text, text + std::min(std::strlen(text), kRegionTextSize), record.begin() + at);
    };
    putText(kRegionPrefix, region.prefix);
    putText(kRegionSuffix, region.suffix);
    return record;
}

bool operator==(const NumberRegion& a, const NumberRegion& b) {
    return a.start == b.start && a.end == b.end && a.startNumber == b.startNumber &&
           a.base == b.base;
}

void PrintTo(const NumberRegion& region, std::ostream* out) {
    *out << "{start " << region.start << ", end " << region.end << ", number " << region.startNumber
         << ", base " << region.base << "}";
}

uint16_t putNumberRegion(const NumberRegion& region) {
    // The count of regions already present gives the next number, which holds while items run from
    // 1 without gaps.
    const uint16_t item = static_cast<uint16_t>(sim::keys(kNumberRegionTag).size() + 1);
    sim::put(
        kNumberRegionTag, item, 0, numberRegionRecord(region, static_cast<uint8_t>(0x30 + item)));
    return item;
}

void putRestPrefs() {
    sim::put(kRestPrefsTag, kPrefsItem, 0, patterned(kPrefsSize, 0x61));
    sim::put(kRestPrefsTag, kPrefsItem, 1, patterned(kPrefsSize, 0x71));
}

void putRestFlag(uint16_t flagWord) {
    Bytes record = patterned(kPrefsSize, 0x81);
    put16(record, kRestFlagWord, flagWord);
    sim::put(kRestFlagTag, kPrefsItem, 0, record);
}

std::optional<System> getSystem(uint16_t number) {
    auto record = sim::get(kSystemTag, number, 0);
    if (!record) return std::nullopt;
    return System{
        i16(*record, kSystemFirst), i16(*record, kSystemEnd), i16(*record, kSystemIndent)};
}

std::map<uint16_t, System> systemsOfPart() {
    std::map<uint16_t, System> systems;
    for (const sim::Key& key : sim::keys(kSystemTag)) systems[key.w0] = *getSystem(key.w0);
    return systems;
}

std::vector<Bytes> staffRecords(uint16_t item) {
    std::vector<Bytes> records;
    for (const sim::Key& key : sim::keys(kSystemStaffTag)) {
        if (key.w0 == item) records.push_back(*sim::get(kSystemStaffTag, key.w0, key.w1));
    }
    return records;
}

std::vector<int16_t> staffList(uint16_t item) {
    std::vector<int16_t> staves;
    for (const Bytes& record : staffRecords(item)) staves.push_back(i16(record, 0x00));
    return staves;
}

std::optional<int16_t> freezeEnd(int16_t firstMeasure) {
    auto record = sim::get(kFreezeTag, static_cast<uint16_t>(firstMeasure), 0);
    if (!record) return std::nullopt;
    return i16(*record, 0x00);
}

std::map<int16_t, int16_t> restsOfPart() {
    std::map<int16_t, int16_t> rests;
    for (const sim::Key& key : sim::keys(kRestTag)) {
        rests[static_cast<int16_t>(key.w0)] = i16(*sim::get(kRestTag, key.w0, 0), kRestEnd);
    }
    return rests;
}

std::optional<MeasureFlags> measureFlags(uint16_t measure) {
    auto record = sim::get(kMeasureTag, measure, 0);
    if (!record) return std::nullopt;
    return MeasureFlags{
        u16(*record, kMeasureAux), u16(*record, kMeasureMe), u16(*record, kMeasureNew)};
}

std::vector<NumberRegion> numberRegions() {
    std::vector<NumberRegion> regions;
    for (const sim::Key& key : sim::keys(kNumberRegionTag)) {
        Bytes record = *sim::get(kNumberRegionTag, key.w0, key.w1);
        // Undoes the shifts of numberRegionRecord: stored 1, 9 and 4 read back as start 1, end 8
        // and startNumber 5.
        regions.push_back(NumberRegion{i16(record, kRegionStart),
                                       static_cast<int16_t>(i16(record, kRegionEndPlusOne) - 1),
                                       static_cast<int16_t>(i16(record, kRegionStartMinusOne) + 1),
                                       i16(record, kRegionBase)});
    }
    return regions;
}

Snapshot snapshot() {
    Snapshot all;
    // The host's keys and records are those of the current part, so the walk has to switch parts
    // and the one in force is remembered first.
    const int16_t current = sim::currentPart();
    for (int16_t part : sim::parts()) {
        sim::setCurrentPart(part);
        for (uint32_t tag : kSnapshotTags) {
            for (const sim::Key& key : sim::keys(tag)) {
                // The tag leads the map key, which keeps records of different tags with equal
                // words apart. A part without such records gets no entry.
                all[part][{key.tag, key.w0, key.w1, key.w2}] =
                    *sim::get(key.tag, key.w0, key.w1, key.w2);
            }
        }
    }
    sim::setCurrentPart(current);
    return all;
}

} // namespace cmdtest
