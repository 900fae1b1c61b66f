// Where the host keeps the framework's preference structures.
//
// The framework asks for preferences by tags 'p','f',c1,c2. The host has no
// such records: it keeps raw preference records of six 16-bit words under
// tags 'o','t',c1,c2, normally at item number -2. A preference tag is served
// either by a field map, which gathers a structure field by field from words
// of several raw records, or by a record run, a row of whole raw records.
#pragma once

#include <cstdint>

#include "abi/fxtag.h"

// The 12-byte raw preference record and the item number it usually lives at.
constexpr uint32_t RAW_PREF_RECORD_SIZE = 12;
constexpr uint16_t RAW_PREF_ITEM = 0xFFFE;

constexpr uint32_t rawPrefTag(uint8_t c1, uint8_t c2) {
    return fxtag('o', 't', static_cast<char>(c1), static_cast<char>(c2));
}

// How a structure field is made from raw record words.
enum MAP_ARRAY_CONVERSION : uint32_t {
    MAPCONV_NONE = 0,     // width 2: the word itself; width 4: 0, never written back
    MAPCONV_HIGHLOW = 1,  // width 4: the named word is the high half, the next the low half
    MAPCONV_LOWHIGH = 2,  // width 4: the named word is the low half, the next the high half
    MAPCONV_INVERTED = 3, // width 2: 1 when the word is 0, else 0 (both directions)
    MAPCONV_LOWBYTE = 4,  // width 2: the word's low byte; saved sign-extended
};

// One structure field and the raw record word(s) that hold it.
struct PREFERENCE_LOCATION_MAPRECORD {
    uint16_t done; // 0 in every table: the maps are worked out once, when built
    uint8_t c1;    // raw record tag 'o','t',c1,c2
    uint8_t c2;
    int16_t itemNumber; // 0 stands for RAW_PREF_ITEM
    int16_t incidence;
    int16_t structOffset; // byte offset of the field in the structure
    int16_t wordIndex;    // 0 to 5
    int16_t width;        // 4, else 2
    uint32_t conversion;  // a MAP_ARRAY_CONVERSION
};

// The most entries any field map has.
constexpr int16_t PREF_MAP_MAX_ENTRIES = 49;

// How one field is made from the words of its raw record, worked out from
// its entry's width and conversion when the map is built.
enum class PrefFieldKind : uint8_t {
    Word,         // width 2, conversions 0 to 2: the word itself
    InvertedWord, // width 2, conversion 3
    LowByte,      // width 2, conversion 4
    FourBytes,    // width 4: the word and the next, as makePrefsFourbyte joins them
};

// One field of the structure and the word(s) it comes from.
struct PrefFieldStep {
    uint8_t structOffset;
    uint8_t wordIndex;
    PrefFieldKind kind;
    uint8_t conversion; // the entry's, for FourBytes
};

// A raw record a map reads, and the steps of the fields it feeds.
struct PrefRawRead {
    uint32_t tag;
    uint16_t itemNumber; // RAW_PREF_ITEM where the entry says 0
    int16_t incidence;
    uint8_t firstStep;
    uint8_t stepCount;
};

struct PrefFieldMap {
    const PREFERENCE_LOCATION_MAPRECORD* entries;
    int16_t count;
    uint16_t structSize; // the sum of the entry widths
    // The map worked out when it is built, so a load or save never regroups
    // nor decodes an entry: the raw records it reads, in the order of their
    // first entries, and each record's fields in table order.
    const PrefRawRead* reads;
    int16_t readCount;
    const PrefFieldStep* steps; // count of them, by raw record
};

// Every preference tag is 'p','f',c1,c2; anything else is answered at once.
constexpr bool isPrefTag(uint32_t tag) { return (tag & 0xFFFF0000u) == fxtag('p', 'f', 0, 0); }

// The field map serving `tag` at `itemNumber`, or null.
const PrefFieldMap* mapPrefStruct(uint32_t tag, uint16_t itemNumber);

// `count` raw records of rawTag at RAW_PREF_ITEM, incidences firstIncidence onwards.
struct PrefRecordRun {
    uint32_t rawTag; // 0 when the tag is not served by a run; then all fields are 0
    int16_t count;
    int16_t firstIncidence;
};

PrefRecordRun mapPrefTag(uint32_t tag, uint16_t itemNumber);

// Both of the above from one lookup of the tag, for a load or save of `tag`
// at `itemNumber`: a field map, when there is one, serves before a run.
struct PrefServing {
    const PrefFieldMap* map; // as mapPrefStruct gives it
    PrefRecordRun run;       // as mapPrefTag gives it
};
PrefServing prefServingOf(uint32_t tag, uint16_t itemNumber);

// The 32-bit field held by words a and b under conversion 1 or 2; 0 for any other.
int32_t makePrefsFourbyte(uint16_t a, uint16_t b, uint32_t conversion);
// Splits value into *a and *b under conversion 1 or 2; stores nothing for any other.
void makePrefsTwobytes(int32_t value, uint16_t* a, uint16_t* b, uint32_t conversion);
