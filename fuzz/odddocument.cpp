/*
 * Turns a fuzzer's bytes into host state: selection, parts, layout records, measures, number
 * regions and, last, injected faults. The builders draw on one FuzzInput, so the order of reads is
 * the input format, and moving a read changes what saved inputs mean. Most records are patched at
 * full size before being resized, since cutting first could put field writes past the end. Layout
 * records go to the current part, so it is switched before each buildLayout.
 */
#include "fuzz/odddocument.h"

#include <vector>

#include "simhost/simhost.h"
#include "tests/support/score_records.h"

using namespace cmdtest;

namespace {

// The versions at which the framework changes what it reads or writes: the
// region layout, shared staff lists, full staff names, part names.
const uint32_t kHostVersions[] = {
    0x10000000, 0x0FFFFFFF, 0x0F000200, 0x0EFFFFFF, 0x11000000, 0x0A000000};
// One choice more than the table holds: 0 to 5 pick an entry, 6 has the version read from the
// input.
constexpr uint8_t kVersionChoices = sizeof kHostVersions / sizeof kHostVersions[0] + 1;

constexpr size_t kSystemSize = 28, kMeasureSize = 26;
constexpr size_t kSystemFlags = 0x0A;
constexpr size_t kMeasureAux = 0x08, kMeasureMe = 0x0A, kMeasureNew = 0x10;

// The -1 answer of the host's part functions means "no part"; no document holds one.
constexpr int16_t kNoPart = -1;

// Record functions a host may fail without the plug-in losing its place in
// the parts: a failed part switch would have it work on one part twice.
const char* const kFailingFunctions[] = {"FX_LoadEData",
                                         "FX_SaveEData",
                                         "FX_CreateEData",
                                         "FX_DeleteEData",
                                         "FX_NextEData",
                                         "FX_UpdateLayout"};
const uint32_t kTouchedTags[] = {kSystemTag,
                                 kSystemStaffTag,
                                 kFreezeTag,
                                 kRestTag,
                                 kMeasureTag,
                                 kNumberRegionTag,
                                 kRestPrefsTag,
                                 kRestFlagTag};

// Byte offsets of a measure-number region in one of its two layouts.
struct RegionLayout {
    // The record stores the measure after the last and the number before the first, while the
    // input gives the plain values; buildNumberRegions shifts them.
    size_t size, start, endPlusOne, startChar, base, startMinusOne, prefix, flags;
};
constexpr RegionLayout kCurrentRegion{196, 0x84, 0x86, 0x88, 0x8A, 0x8C, 0x8E, 0xBE};
constexpr RegionLayout kOlderRegion{88, 0x06, 0x08, 0x0C, 0x0E, 0x10, 0x16, 0x52};
constexpr size_t kPrefixSize = 24;

// A choice of 1 gives an empty record and 255 one of 254 bytes, so a record can be shorter or
// longer than its own size.
size_t sizeFrom(uint8_t choice, size_t own) { return choice == 0 ? own : choice - 1u; }

// Cutting drops the tail; growing fills it with seed plus the byte's index. System 3 grown from 28
// to 30 bytes ends in 31 and 32.
Bytes resized(Bytes record, size_t size, uint8_t seed) {
    const size_t was = record.size();
    record.resize(size);
    for (size_t i = was; i < size; ++i) record[i] = static_cast<uint8_t>(seed + i);
    return record;
}

std::vector<int16_t> staves(FuzzInput& in) {
    std::vector<int16_t> list(in.u8() % 4);
    for (int16_t& staff : list) staff = in.i16();
    return list;
}

// The layout records of the current part.
void buildLayout(FuzzInput& in) {
    const int systems = in.u8() % 8;
    uint16_t number = 0;
    for (int i = 0; i < systems; ++i) {
        const uint8_t bits = in.u8();
        // Counts on from the last number used, read or not: after a 7 read here the next system is
        // 8, and 65535 wraps to 0.
        number = bits & 0x01 ? in.u16() : static_cast<uint16_t>(number + 1);
        const size_t size = bits & 0x02 ? sizeFrom(in.u8(), kSystemSize) : kSystemSize;
        const uint16_t flags = bits & 0x04 ? in.u16() : 0;
        // The format puts this ahead of the measures, so it is held until system.first, the freeze
        // record's key, has been read.
        const std::optional<int16_t> freezeEnd =
            bits & 0x08 ? std::optional<int16_t>(in.i16()) : std::nullopt;
        System system;
        system.first = in.i16();
        system.end = in.i16();
        system.indent = in.i16();
        Bytes record = systemRecord(number, system);
        put16(record, kSystemFlags, flags);
        sim::put(kSystemTag, number, 0, resized(record, size, static_cast<uint8_t>(number)));
        if (freezeEnd)
            sim::put(kFreezeTag, static_cast<uint16_t>(system.first), 0, freezeRecord(*freezeEnd));
        putStaffList(number, staves(in));
    }
    const int lists = in.u8() % 4;
    for (int i = 0; i < lists; ++i) {
        // Read in its own statement: C++ leaves the order of arguments open, so a read inside the
        // call could come after the staves.
        const uint16_t item = in.u16();
        putStaffList(item, staves(in));
    }
    const int rests = in.u8() % 4;
    for (int i = 0; i < rests; ++i) {
        const uint16_t first = in.u16();
        const int16_t end = in.i16();
        sim::put(kRestTag, first, 0, restRecord(end, static_cast<uint8_t>(first)));
    }
}

void buildMeasures(FuzzInput& in) {
    putMeasures(in.u8() % 64);
    const int odd = in.u8() % 8;
    for (int i = 0; i < odd; ++i) {
        const uint16_t number = in.u16();
        Bytes record = patterned(kMeasureSize, static_cast<uint8_t>(number));
        put16(record, kMeasureAux, in.u16());
        put16(record, kMeasureMe, in.u16());
        put16(record, kMeasureNew, in.u16());
        sim::put(kMeasureTag, number, 0, resized(record, sizeFrom(in.u8(), kMeasureSize), 0x5A));
    }
}

void buildNumberRegions(FuzzInput& in) {
    const int regions = in.u8() % 5;
    uint16_t number = 0;
    for (int i = 0; i < regions; ++i) {
        const uint8_t bits = in.u8();
        // Chosen apart from the host version, so a region can have a layout that version does not
        // use.
        const RegionLayout& layout = bits & 0x01 ? kOlderRegion : kCurrentRegion;
        number = bits & 0x02 ? in.u16() : static_cast<uint16_t>(number + 1);
        Bytes record = patterned(layout.size, static_cast<uint8_t>(0x30 + number));
        if (bits & 0x04) {
            for (size_t k = 0; k < kPrefixSize; ++k) record[layout.prefix + k] = in.u8();
        }
        put16(record, layout.start, in.u16());
        // The cast wraps: an end of 65535 is stored as 0, and below a start number of 0 becomes
        // 65535.
        put16(record, layout.endPlusOne, static_cast<uint16_t>(in.u16() + 1));
        put16(record, layout.startMinusOne, static_cast<uint16_t>(in.u16() - 1));
        put16(record, layout.base, in.u16());
        put16(record, layout.startChar, in.u16());
        put16(record, layout.flags, in.u16());
        sim::put(kNumberRegionTag, number, 0, record);
    }
}

uint32_t tagFrom(uint8_t choice) {
    return kTouchedTags[choice % (sizeof kTouchedTags / sizeof kTouchedTags[0])];
}

void misbehave(FuzzInput& in) {
    const uint8_t bits = in.u8();
    const uint8_t failing = bits & 0x07;
    if (failing != 0) {
        constexpr size_t kChoices = sizeof kFailingFunctions / sizeof kFailingFunctions[0];
        // Values 1 to 6 name a function and 7 wraps to the first. One is added to the count byte,
        // so 0 means the first call.
        sim::failCall(kFailingFunctions[(failing - 1) % kChoices], in.u8() + 1);
    }
    if (bits & 0x08) {
        const uint32_t tag = tagFrom(in.u8());
        sim::overrideLoadSize(tag, in.u32());
    }
    if (bits & 0x10) sim::stallNextEData(tagFrom(in.u8()));
}

} // namespace

HostCall buildOddDocument(FuzzInput& in) {
    sim::reset();
    HostCall call{};
    const uint8_t version = in.u8() % kVersionChoices;
    call.hostVersion = version < kVersionChoices - 1 ? kHostVersions[version] : in.u32();
    const uint8_t item = in.u8();
    // With bit 7 clear only bit 0 counts, giving item 0 or 1; with it set any 32-bit index goes,
    // negative ones too.
    call.index = item & 0x80 ? in.i32() : item & 0x01;

    sim::Region selection;
    selection.startMeasure = in.i16();
    selection.endMeasure = in.i16();
    const uint8_t selectionBits = in.u8();
    if (selectionBits & 0x01) {
        selection.startList = in.i16();
        selection.startSlot = in.i16();
        selection.startPos = in.i32();
        selection.endList = in.i16();
        selection.endSlot = in.i16();
        selection.endPos = in.i32();
    } else {
        selection.startSlot = 1;
        selection.endSlot = 1;
        selection.endPos = 0x7FFFFFFF;
    }
    sim::setSelection(selection);
    if (!(selectionBits & 0x02)) {
        // The record as the host lays it out for the call.
        FCMusicRegion host;
        host.SetCurrentSelection();
        call.region = *host.GetEnigmaRegion();
    }

    const uint8_t partBits = in.u8();
    std::vector<int16_t> parts{0};
    for (int i = 0; i < (partBits & 0x03); ++i) {
        const int16_t id = in.i16();
        // The id's two bytes are spent even when it is skipped. An id of 0 or a repeat is kept,
        // and that part then gets layout records more than once.
        if (id == kNoPart) continue;
        sim::addPart(id);
        parts.push_back(id);
    }

    const uint8_t prefs = in.u8();
    if (prefs & 0x01) putRestPrefs();
    if (prefs & 0x02) putRestFlag(in.u16());

    for (int16_t part : parts) {
        sim::setCurrentPart(part);
        buildLayout(in);
    }
    buildMeasures(in);
    buildNumberRegions(in);
    // Comes after every record is stored, so an armed fault waits for the call under test instead
    // of striking while the document is built.
    misbehave(in);
    // The loop left its last part current. With partBits 0x16 and no id skipped, parts holds 3
    // entries and bits 2-4 give 5, so 5 % 3 picks the second linked part.
    sim::setCurrentPart(parts[((partBits >> 2) & 0x07) % parts.size()]);
    return call;
}
