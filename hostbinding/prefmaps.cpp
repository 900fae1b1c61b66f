/*
 * Decides, for a preference tag and item number, whether a field map, a run of raw records or
 * neither serves it. The hand-kept tables are turned by the compiler into plans grouped by raw
 * record (planOf, fieldMap) and into one hash index over both tables (tagIndex). At run time
 * prefServingOf probes that index once and applies the item limits, and the two map functions hand
 * out one half of its answer. Static assertions stop the build when a table breaks a rule the
 * lookups rely on. The word conversions at the end join and split 4-byte fields while records are
 * moved.
 */
#include "hostbinding/prefmaps.h"

#include <array>
#include <cstddef>
#include <iterator>

#include "hostbinding/recordtags.h"
#include "hostbinding/versionrules.h"

namespace {

// A transcription check the compiler runs: the fields cover the structure
// exactly once, and every field reads words inside the raw record.
template <size_t N>
constexpr bool isCompleteMap(const PREFERENCE_LOCATION_MAPRECORD (&map)[N], int size) {
    if (N > static_cast<size_t>(PREF_MAP_MAX_ENTRIES)) return false;
    // Three facts together prove full coverage: no field leaves the structure, no two fields
    // overlap, and the widths add up to its size. A gap would leave the sum short.
    int covered = 0;
    for (const PREFERENCE_LOCATION_MAPRECORD& entry : map) {
        // A raw record is 12 bytes, or six words. A 4-byte field takes two neighbouring words and
        // can start at word 4 at the latest, a 2-byte field at word 5.
        const int words = entry.width == 4 ? 2 : 1;
        if (entry.done != 0 || entry.wordIndex < 0 || entry.wordIndex + words > 6) return false;
        // This range check relies on MAPCONV_LOWBYTE being the highest conversion code; a code
        // added above it is refused until the limit moves.
        if (entry.conversion > MAPCONV_LOWBYTE) return false;
        if (entry.structOffset < 0 || entry.structOffset + entry.width > size) return false;
        for (const PREFERENCE_LOCATION_MAPRECORD& other : map) {
            // The ranges are half open, so neighbours pass: a field at 4 with width 4 ends at 8
            // and does not touch one that starts at 8. Comparing addresses leaves out only the
            // entry itself, so a row entered twice is still caught.
            const bool overlaps = &other != &entry &&
                                  other.structOffset < entry.structOffset + entry.width &&
                                  entry.structOffset < other.structOffset + other.width;
            if (overlaps) return false;
        }
        covered += entry.width;
    }
    return covered == size;
}

// The tables keep one record per line, as they were transcribed.
// clang-format off
constexpr PREFERENCE_LOCATION_MAPRECORD EDTPageFormatPrefsScore_MAP_ARRAY[] = {
    {0, '1', '4', 0, 0, 0, 0, 4, MAPCONV_HIGHLOW},
    {0, '1', '5', 0, 0, 4, 2, 4, MAPCONV_HIGHLOW},
    {0, '3', '9', 0, 0, 8, 2, 2, MAPCONV_NONE},
    {0, '1', '6', 0, 0, 10, 0, 2, MAPCONV_NONE},
    {0, '1', '6', 0, 0, 12, 1, 2, MAPCONV_NONE},
    {0, '1', '6', 0, 0, 14, 2, 2, MAPCONV_NONE},
    {0, '1', '6', 0, 0, 16, 3, 2, MAPCONV_NONE},
    {0, '0', '2', 0, 0, 18, 0, 2, MAPCONV_NONE},
    {0, '0', '2', 0, 0, 20, 1, 2, MAPCONV_NONE},
    {0, '0', '2', 0, 0, 22, 2, 2, MAPCONV_NONE},
    {0, '0', '2', 0, 0, 24, 3, 2, MAPCONV_NONE},
    {0, '1', '7', 0, 0, 26, 0, 2, MAPCONV_NONE},
    {0, '1', '7', 0, 0, 28, 1, 2, MAPCONV_NONE},
    {0, '1', '7', 0, 0, 30, 3, 2, MAPCONV_NONE},
    {0, '1', '7', 0, 0, 32, 2, 2, MAPCONV_NONE},
    {0, '0', '1', 0, 0, 34, 4, 2, MAPCONV_NONE},
    {0, '0', '2', 0, 0, 36, 4, 2, MAPCONV_NONE},
    {0, '1', '3', 0, 0, 38, 5, 2, MAPCONV_NONE},
    {0, '1', '3', 0, 0, 40, 4, 2, MAPCONV_NONE},
    {0, '0', '2', 0, 0, 42, 5, 2, MAPCONV_NONE},
    {0, '0', '3', 0, 0, 44, 0, 2, MAPCONV_NONE},
    {0, '0', '3', 0, 0, 46, 1, 2, MAPCONV_NONE},
};
// Two fields of 4 bytes and twenty of 2 bytes make up the 48 bytes.
static_assert(isCompleteMap(EDTPageFormatPrefsScore_MAP_ARRAY, 48), "EDTPageFormatPrefsScore_MAP_ARRAY");

// After the leading 0 a row gives the two tag letters, item, incidence, structure offset, word
// index, width and conversion. The first row thus moves word 1 of incidence 4 to offset 0. Word 0
// of that same record belongs to EDTDistancePrefs_MAP_ARRAY. Offsets do not follow raw order
// throughout: 42 and 44 come from incidence 8, while 46 and 48 come from incidence 7.
constexpr PREFERENCE_LOCATION_MAPRECORD EDTExtractPrefs_MAP_ARRAY[] = {
    {0, '7', '7', 0, 4, 0, 1, 2, MAPCONV_NONE},
    {0, '7', '7', 0, 4, 2, 2, 2, MAPCONV_NONE},
    {0, '7', '7', 0, 4, 4, 3, 2, MAPCONV_NONE},
    {0, '7', '7', 0, 4, 6, 4, 2, MAPCONV_NONE},
    {0, '7', '7', 0, 4, 8, 5, 2, MAPCONV_NONE},
    {0, '7', '7', 0, 5, 10, 0, 2, MAPCONV_NONE},
    {0, '7', '7', 0, 5, 12, 1, 2, MAPCONV_NONE},
    {0, '7', '7', 0, 5, 14, 2, 2, MAPCONV_NONE},
    {0, '7', '7', 0, 5, 16, 3, 2, MAPCONV_NONE},
    {0, '7', '7', 0, 5, 18, 4, 2, MAPCONV_NONE},
    {0, '7', '7', 0, 5, 20, 5, 2, MAPCONV_NONE},
    {0, '7', '7', 0, 6, 22, 0, 2, MAPCONV_NONE},
    {0, '7', '7', 0, 6, 24, 1, 2, MAPCONV_NONE},
    {0, '7', '7', 0, 6, 26, 2, 2, MAPCONV_NONE},
    {0, '7', '7', 0, 6, 28, 3, 2, MAPCONV_NONE},
    {0, '7', '7', 0, 6, 30, 4, 2, MAPCONV_NONE},
    {0, '7', '7', 0, 6, 32, 5, 2, MAPCONV_NONE},
    {0, '7', '7', 0, 7, 34, 0, 2, MAPCONV_NONE},
    {0, '7', '7', 0, 7, 36, 1, 2, MAPCONV_NONE},
    {0, '7', '7', 0, 7, 38, 2, 2, MAPCONV_NONE},
    {0, '7', '7', 0, 7, 40, 3, 2, MAPCONV_NONE},
    {0, '7', '7', 0, 7, 46, 4, 2, MAPCONV_NONE},
    {0, '7', '7', 0, 7, 48, 5, 2, MAPCONV_NONE},
    {0, '7', '7', 0, 8, 42, 0, 2, MAPCONV_NONE},
    {0, '7', '7', 0, 8, 44, 1, 2, MAPCONV_NONE},
};
static_assert(isCompleteMap(EDTExtractPrefs_MAP_ARRAY, 50), "EDTExtractPrefs_MAP_ARRAY");

// Raw records are shared between structures. Of record '13' this map owns word 1, the page format
// map words 4 and 5, the distance map word 3 and the miscellaneous map words 0 and 2. A save
// therefore has to load the record first and change its own words alone, or it would wipe out the
// settings of the others.
constexpr PREFERENCE_LOCATION_MAPRECORD EDTPlaybackPrefs_MAP_ARRAY[] = {
    {0, '1', '3', 0, 0, 0, 1, 2, MAPCONV_NONE},
    {0, '3', '9', 0, 0, 2, 3, 2, MAPCONV_NONE},
    {0, '3', '6', 0, 0, 4, 0, 2, MAPCONV_NONE},
    {0, '3', '6', 0, 0, 6, 5, 2, MAPCONV_NONE},
    {0, '3', '7', 0, 0, 8, 0, 2, MAPCONV_NONE},
    {0, '3', '7', 0, 0, 10, 1, 2, MAPCONV_NONE},
    {0, '3', '7', 0, 0, 12, 2, 2, MAPCONV_NONE},
};
static_assert(isCompleteMap(EDTPlaybackPrefs_MAP_ARRAY, 14), "EDTPlaybackPrefs_MAP_ARRAY");

// The 'FI' rows name items 11 and 12 themselves instead of leaving the item at 0. In the LOWBYTE
// rows a load keeps the low byte and a save extends its sign: raw 0xFF85 loads as 0x0085, and
// saving that gives 0xFF85 again, so the record counts as unchanged.
constexpr PREFERENCE_LOCATION_MAPRECORD EDTSmartShapePrefs_MAP_ARRAY[] = {
    {0, '9', '2', 0, 0, 0, 0, 2, MAPCONV_NONE},
    {0, '9', '2', 0, 0, 2, 1, 2, MAPCONV_NONE},
    {0, '9', '2', 0, 0, 4, 2, 2, MAPCONV_NONE},
    {0, '9', '2', 0, 0, 6, 3, 2, MAPCONV_NONE},
    {0, 'F', 'I', 11, 0, 8, 0, 2, MAPCONV_NONE},
    {0, 'F', 'I', 11, 0, 10, 1, 2, MAPCONV_NONE},
    {0, 'F', 'I', 12, 0, 12, 4, 2, MAPCONV_NONE},
    {0, 'F', 'I', 11, 0, 14, 4, 2, MAPCONV_NONE},
    {0, 'F', 'I', 12, 0, 16, 0, 4, MAPCONV_HIGHLOW},
    {0, 'F', 'I', 12, 0, 20, 2, 4, MAPCONV_HIGHLOW},
    {0, 'F', 'I', 11, 0, 24, 2, 2, MAPCONV_NONE},
    {0, 'F', 'I', 11, 0, 26, 5, 2, MAPCONV_NONE},
    {0, '1', '2', 0, 0, 28, 5, 2, MAPCONV_LOWBYTE},
    {0, '1', '1', 0, 0, 30, 5, 2, MAPCONV_LOWBYTE},
    {0, '6', '9', 0, 0, 32, 4, 2, MAPCONV_LOWBYTE},
    {0, '6', '9', 0, 0, 34, 5, 2, MAPCONV_LOWBYTE},
    {0, '6', '9', 0, 0, 36, 2, 2, MAPCONV_LOWBYTE},
    {0, '6', '9', 0, 0, 38, 3, 2, MAPCONV_LOWBYTE},
    {0, '5', '1', 0, 0, 40, 5, 2, MAPCONV_NONE},
    {0, '5', '3', 0, 0, 42, 5, 2, MAPCONV_NONE},
    {0, '5', '1', 0, 0, 44, 4, 2, MAPCONV_NONE},
    {0, '5', '3', 0, 0, 46, 4, 2, MAPCONV_NONE},
    {0, '5', '0', 0, 0, 48, 4, 2, MAPCONV_NONE},
    {0, '5', '3', 0, 1, 50, 0, 2, MAPCONV_NONE},
    {0, '5', '3', 0, 1, 52, 1, 2, MAPCONV_NONE},
    {0, '5', '3', 0, 1, 54, 2, 2, MAPCONV_NONE},
    {0, '5', '3', 0, 1, 56, 3, 2, MAPCONV_NONE},
    {0, '5', '1', 0, 0, 58, 0, 4, MAPCONV_HIGHLOW},
    {0, '5', '1', 0, 0, 62, 2, 4, MAPCONV_HIGHLOW},
    {0, '5', '3', 0, 0, 66, 2, 2, MAPCONV_NONE},
    {0, '5', '3', 0, 0, 68, 0, 2, MAPCONV_NONE},
    {0, '5', '3', 0, 0, 70, 1, 2, MAPCONV_NONE},
    {0, '9', '3', 0, 0, 72, 0, 4, MAPCONV_HIGHLOW},
    {0, '5', '3', 0, 0, 76, 3, 2, MAPCONV_NONE},
    {0, '5', '0', 0, 0, 78, 5, 2, MAPCONV_NONE},
    {0, '5', '0', 0, 0, 80, 0, 2, MAPCONV_NONE},
    {0, '5', '0', 0, 0, 82, 1, 2, MAPCONV_NONE},
    {0, '5', '0', 0, 0, 84, 2, 2, MAPCONV_NONE},
    {0, '5', '0', 0, 0, 86, 3, 2, MAPCONV_NONE},
    {0, '9', '7', 0, 1, 88, 0, 2, MAPCONV_NONE},
    {0, '9', '7', 0, 1, 90, 1, 2, MAPCONV_NONE},
    {0, '9', '7', 0, 1, 92, 2, 2, MAPCONV_NONE},
    {0, '9', '7', 0, 1, 94, 3, 2, MAPCONV_NONE},
};
static_assert(isCompleteMap(EDTSmartShapePrefs_MAP_ARRAY, 96), "EDTSmartShapePrefs_MAP_ARRAY");

// Eleven fields of 4 bytes give the 44 bytes. One raw record can feed places far apart: words 0, 2
// and 4 of record '60' go to offsets 28, 4 and 12.
constexpr PREFERENCE_LOCATION_MAPRECORD EDTPianoBracePrefs_MAP_ARRAY[] = {
    {0, '6', '5', 0, 0, 0, 2, 4, MAPCONV_HIGHLOW},
    {0, '6', '0', 0, 0, 4, 2, 4, MAPCONV_HIGHLOW},
    {0, '6', '5', 0, 0, 8, 4, 4, MAPCONV_HIGHLOW},
    {0, '6', '0', 0, 0, 12, 4, 4, MAPCONV_HIGHLOW},
    {0, '6', '1', 0, 0, 16, 0, 4, MAPCONV_HIGHLOW},
    {0, '6', '1', 0, 0, 20, 2, 4, MAPCONV_HIGHLOW},
    {0, '6', '1', 0, 0, 24, 4, 4, MAPCONV_HIGHLOW},
    {0, '6', '0', 0, 0, 28, 0, 4, MAPCONV_HIGHLOW},
    {0, '6', '4', 0, 0, 32, 2, 4, MAPCONV_HIGHLOW},
    {0, '4', '5', 0, 0, 36, 2, 4, MAPCONV_HIGHLOW},
    {0, '4', '5', 0, 0, 40, 4, 4, MAPCONV_HIGHLOW},
};
static_assert(isCompleteMap(EDTPianoBracePrefs_MAP_ARRAY, 44), "EDTPianoBracePrefs_MAP_ARRAY");

// Records '70', '71' and '72' are used whole, which gives 18 fields; word 3 of '05' and word 2 of
// '76' bring the count to 20, or 40 bytes.
constexpr PREFERENCE_LOCATION_MAPRECORD EDTRepeatPrefs_MAP_ARRAY[] = {
    {0, '7', '0', 0, 0, 0, 0, 2, MAPCONV_NONE},
    {0, '7', '0', 0, 0, 2, 1, 2, MAPCONV_NONE},
    {0, '7', '0', 0, 0, 4, 2, 2, MAPCONV_NONE},
    {0, '7', '0', 0, 0, 6, 3, 2, MAPCONV_NONE},
    {0, '7', '0', 0, 0, 8, 4, 2, MAPCONV_NONE},
    {0, '7', '0', 0, 0, 10, 5, 2, MAPCONV_NONE},
    {0, '7', '1', 0, 0, 12, 0, 2, MAPCONV_NONE},
    {0, '7', '1', 0, 0, 14, 1, 2, MAPCONV_NONE},
    {0, '7', '1', 0, 0, 16, 2, 2, MAPCONV_NONE},
    {0, '7', '1', 0, 0, 18, 3, 2, MAPCONV_NONE},
    {0, '7', '1', 0, 0, 20, 4, 2, MAPCONV_NONE},
    {0, '7', '1', 0, 0, 22, 5, 2, MAPCONV_NONE},
    {0, '0', '5', 0, 0, 24, 3, 2, MAPCONV_NONE},
    {0, '7', '2', 0, 0, 26, 0, 2, MAPCONV_NONE},
    {0, '7', '6', 0, 0, 28, 2, 2, MAPCONV_NONE},
    {0, '7', '2', 0, 0, 30, 1, 2, MAPCONV_NONE},
    {0, '7', '2', 0, 0, 32, 2, 2, MAPCONV_NONE},
    {0, '7', '2', 0, 0, 34, 3, 2, MAPCONV_NONE},
    {0, '7', '2', 0, 0, 36, 4, 2, MAPCONV_NONE},
    {0, '7', '2', 0, 0, 38, 5, 2, MAPCONV_NONE},
};
static_assert(isCompleteMap(EDTRepeatPrefs_MAP_ARRAY, 40), "EDTRepeatPrefs_MAP_ARRAY");

// The row for offset 12 is the only inverted one in these tables: a raw 0 loads as 1 and a raw 1
// as 0. The row for offset 96 shows that a 4-byte field may start at an odd word, here taking
// words 3 and 4 of incidence 1.
constexpr PREFERENCE_LOCATION_MAPRECORD EDTMiscDocPrefs_MAP_ARRAY[] = {
    {0, '3', '6', 0, 0, 0, 4, 2, MAPCONV_NONE},
    {0, '0', '3', 0, 0, 2, 4, 2, MAPCONV_NONE},
    {0, '0', '3', 0, 0, 4, 5, 2, MAPCONV_NONE},
    {0, '0', '9', 0, 0, 6, 5, 2, MAPCONV_NONE},
    {0, '3', '6', 0, 0, 8, 2, 2, MAPCONV_NONE},
    {0, '3', '6', 0, 0, 10, 3, 2, MAPCONV_NONE},
    {0, '3', '6', 0, 0, 12, 1, 2, MAPCONV_INVERTED},
    {0, '4', '1', 0, 0, 14, 0, 2, MAPCONV_NONE},
    {0, '4', '1', 0, 0, 16, 1, 2, MAPCONV_NONE},
    {0, '2', '0', 0, 0, 18, 0, 2, MAPCONV_NONE},
    {0, '2', '7', 0, 0, 20, 1, 2, MAPCONV_NONE},
    {0, '0', '1', 0, 0, 22, 0, 2, MAPCONV_NONE},
    {0, '1', '3', 0, 0, 24, 2, 2, MAPCONV_NONE},
    {0, '1', '5', 0, 0, 26, 4, 2, MAPCONV_NONE},
    {0, '2', '7', 0, 0, 28, 0, 2, MAPCONV_NONE},
    {0, '2', '7', 0, 0, 30, 4, 2, MAPCONV_NONE},
    {0, '4', '4', 0, 0, 32, 4, 2, MAPCONV_NONE},
    {0, '2', '7', 0, 0, 34, 2, 2, MAPCONV_NONE},
    {0, '1', '2', 0, 0, 36, 2, 2, MAPCONV_NONE},
    {0, '1', '2', 0, 0, 38, 3, 2, MAPCONV_NONE},
    {0, '1', '2', 0, 0, 40, 1, 2, MAPCONV_NONE},
    {0, '4', '1', 0, 2, 42, 1, 2, MAPCONV_NONE},
    {0, '2', '3', 0, 0, 44, 1, 2, MAPCONV_NONE},
    {0, '1', '9', 0, 0, 46, 2, 2, MAPCONV_NONE},
    {0, '1', '9', 0, 0, 48, 3, 2, MAPCONV_NONE},
    {0, '3', '1', 0, 0, 50, 5, 2, MAPCONV_NONE},
    {0, '1', '9', 0, 0, 52, 4, 2, MAPCONV_LOWBYTE},
    {0, '1', '9', 0, 0, 54, 5, 2, MAPCONV_LOWBYTE},
    {0, '4', '4', 0, 0, 56, 3, 2, MAPCONV_NONE},
    {0, '0', '5', 0, 0, 58, 4, 2, MAPCONV_NONE},
    {0, '0', '5', 0, 0, 60, 5, 2, MAPCONV_NONE},
    {0, '1', '3', 0, 0, 62, 0, 2, MAPCONV_NONE},
    {0, '4', '1', 0, 0, 64, 5, 2, MAPCONV_NONE},
    {0, '1', '2', 0, 0, 66, 4, 2, MAPCONV_NONE},
    {0, '0', '1', 0, 0, 68, 1, 2, MAPCONV_NONE},
    {0, '9', '3', 0, 0, 70, 4, 2, MAPCONV_NONE},
    {0, '7', '6', 0, 0, 72, 4, 2, MAPCONV_NONE},
    {0, '9', '3', 0, 0, 74, 2, 2, MAPCONV_NONE},
    {0, '7', '6', 0, 0, 76, 3, 2, MAPCONV_NONE},
    {0, '1', '7', 0, 0, 78, 5, 2, MAPCONV_NONE},
    {0, '2', '3', 0, 0, 80, 4, 2, MAPCONV_NONE},
    {0, '1', '6', 0, 0, 82, 5, 2, MAPCONV_NONE},
    {0, '6', '2', 0, 0, 84, 0, 4, MAPCONV_HIGHLOW},
    {0, '6', '2', 0, 0, 88, 2, 4, MAPCONV_HIGHLOW},
    {0, '4', '1', 0, 2, 92, 0, 2, MAPCONV_NONE},
    {0, '4', '1', 0, 0, 94, 2, 2, MAPCONV_NONE},
    {0, '4', '1', 0, 1, 96, 3, 4, MAPCONV_HIGHLOW},
    {0, '7', '6', 0, 0, 100, 5, 2, MAPCONV_NONE},
    {0, 'F', 'I', 10, 0, 102, 2, 2, MAPCONV_NONE},
};
static_assert(isCompleteMap(EDTMiscDocPrefs_MAP_ARRAY, 104), "EDTMiscDocPrefs_MAP_ARRAY");

// The structure is packed: the 4-byte field at offset 34 is not on a multiple of 4. The offsets
// must come from the table, as a plain C++ struct with natural alignment would insert padding
// there.
constexpr PREFERENCE_LOCATION_MAPRECORD EDTSizePrefs_MAP_ARRAY[] = {
    {0, '6', '7', 0, 0, 0, 2, 2, MAPCONV_NONE},
    {0, '5', '8', 0, 0, 2, 4, 2, MAPCONV_NONE},
    {0, '6', '8', 0, 0, 4, 2, 4, MAPCONV_HIGHLOW},
    {0, '6', '2', 0, 0, 8, 4, 4, MAPCONV_HIGHLOW},
    {0, '0', '3', 0, 0, 12, 3, 2, MAPCONV_NONE},
    {0, '2', '3', 0, 0, 14, 0, 2, MAPCONV_NONE},
    {0, '1', '4', 0, 0, 16, 2, 2, MAPCONV_NONE},
    {0, '6', '4', 0, 0, 18, 1, 2, MAPCONV_NONE},
    {0, '2', '7', 0, 0, 20, 3, 2, MAPCONV_NONE},
    {0, '5', '8', 0, 0, 22, 5, 2, MAPCONV_NONE},
    {0, '5', '9', 0, 0, 24, 0, 2, MAPCONV_NONE},
    {0, '5', '9', 0, 0, 26, 1, 2, MAPCONV_NONE},
    {0, '0', '1', 0, 0, 28, 2, 2, MAPCONV_NONE},
    {0, '5', '9', 0, 0, 30, 2, 2, MAPCONV_NONE},
    {0, '0', '1', 0, 0, 32, 3, 2, MAPCONV_NONE},
    {0, '9', '7', 0, 0, 34, 0, 4, MAPCONV_HIGHLOW},
    {0, '2', '0', 0, 0, 38, 4, 2, MAPCONV_NONE},
    {0, '2', '0', 0, 0, 40, 5, 2, MAPCONV_NONE},
    {0, '0', '3', 0, 0, 42, 2, 2, MAPCONV_NONE},
    {0, '2', '1', 0, 0, 44, 2, 2, MAPCONV_NONE},
    {0, '6', '4', 0, 0, 46, 5, 2, MAPCONV_NONE},
    {0, '9', '7', 0, 0, 48, 2, 4, MAPCONV_HIGHLOW},
    {0, '6', '9', 0, 0, 52, 0, 2, MAPCONV_NONE},
};
static_assert(isCompleteMap(EDTSizePrefs_MAP_ARRAY, 54), "EDTSizePrefs_MAP_ARRAY");

// Row order carries no meaning for the layout, and offset 74 stands before 72 here. It only sets
// the order in which planOf places the raw records and their steps.
constexpr PREFERENCE_LOCATION_MAPRECORD EDTDistancePrefs_MAP_ARRAY[] = {
    {0, '2', '1', 0, 0, 0, 3, 2, MAPCONV_NONE},
    {0, '2', '1', 0, 0, 2, 5, 2, MAPCONV_NONE},
    {0, '5', '9', 0, 0, 4, 3, 2, MAPCONV_NONE},
    {0, '5', '9', 0, 0, 6, 4, 2, MAPCONV_NONE},
    {0, '2', '2', 0, 0, 8, 1, 2, MAPCONV_NONE},
    {0, '2', '2', 0, 0, 10, 2, 2, MAPCONV_NONE},
    {0, '2', '2', 0, 0, 12, 3, 2, MAPCONV_NONE},
    {0, '6', '7', 0, 0, 14, 3, 2, MAPCONV_NONE},
    {0, '6', '7', 0, 0, 16, 4, 2, MAPCONV_NONE},
    {0, '6', '8', 0, 0, 18, 4, 4, MAPCONV_HIGHLOW},
    {0, '2', '0', 0, 0, 22, 1, 2, MAPCONV_NONE},
    {0, '2', '0', 0, 0, 24, 2, 2, MAPCONV_NONE},
    {0, '1', '3', 0, 0, 26, 3, 2, MAPCONV_NONE},
    {0, '1', '9', 0, 0, 28, 0, 2, MAPCONV_NONE},
    {0, '1', '9', 0, 0, 30, 1, 2, MAPCONV_NONE},
    {0, '6', '8', 0, 0, 32, 0, 2, MAPCONV_NONE},
    {0, '2', '1', 0, 0, 34, 1, 2, MAPCONV_NONE},
    {0, '6', '8', 0, 0, 36, 1, 2, MAPCONV_NONE},
    {0, '2', '1', 0, 0, 38, 0, 2, MAPCONV_NONE},
    {0, '2', '7', 0, 0, 40, 5, 2, MAPCONV_NONE},
    {0, '1', '8', 0, 0, 42, 0, 2, MAPCONV_NONE},
    {0, '1', '8', 0, 0, 44, 2, 2, MAPCONV_NONE},
    {0, '1', '8', 0, 0, 46, 1, 2, MAPCONV_NONE},
    {0, '2', '1', 0, 0, 48, 4, 2, MAPCONV_NONE},
    {0, '3', '9', 0, 0, 50, 0, 2, MAPCONV_NONE},
    {0, '3', '9', 0, 0, 52, 1, 2, MAPCONV_NONE},
    {0, '6', '5', 0, 0, 54, 0, 4, MAPCONV_HIGHLOW},
    {0, '6', '7', 0, 0, 58, 1, 2, MAPCONV_NONE},
    {0, '1', '8', 0, 0, 60, 5, 2, MAPCONV_NONE},
    {0, '6', '7', 0, 0, 62, 0, 2, MAPCONV_NONE},
    {0, '1', '8', 0, 0, 64, 3, 2, MAPCONV_NONE},
    {0, '1', '8', 0, 0, 66, 4, 2, MAPCONV_NONE},
    {0, '1', '4', 0, 0, 68, 4, 2, MAPCONV_NONE},
    {0, '1', '4', 0, 0, 70, 5, 2, MAPCONV_NONE},
    {0, '0', '1', 0, 0, 74, 5, 2, MAPCONV_NONE},
    {0, '7', '7', 0, 4, 72, 0, 2, MAPCONV_NONE},
};
static_assert(isCompleteMap(EDTDistancePrefs_MAP_ARRAY, 76), "EDTDistancePrefs_MAP_ARRAY");
// clang-format on

template <size_t N>
constexpr uint16_t structSizeOf(const PREFERENCE_LOCATION_MAPRECORD (&map)[N]) {
    // Adding up the widths gives the structure's size only because isCompleteMap has ruled out
    // gaps and overlaps for the table.
    int size = 0;
    for (const PREFERENCE_LOCATION_MAPRECORD& entry : map) size += entry.width == 4 ? 4 : 2;
    return static_cast<uint16_t>(size);
}

// The same raw record: same tag letters, item and incidence.
constexpr bool sameRawRecord(const PREFERENCE_LOCATION_MAPRECORD& a,
                             const PREFERENCE_LOCATION_MAPRECORD& b) {
    // Items are compared as the table writes them, before planOf puts RAW_PREF_ITEM in place of 0.
    return a.c1 == b.c1 && a.c2 == b.c2 && a.itemNumber == b.itemNumber &&
           a.incidence == b.incidence;
}

// Width is tested first: a 4-byte field is FourBytes whatever its conversion, and its word order
// travels separately in the step. A 2-byte field that is neither inverted nor low-byte is copied
// as a plain word.
constexpr PrefFieldKind kindOf(const PREFERENCE_LOCATION_MAPRECORD& entry) {
    if (entry.width == 4) return PrefFieldKind::FourBytes;
    if (entry.conversion == MAPCONV_INVERTED) return PrefFieldKind::InvertedWord;
    if (entry.conversion == MAPCONV_LOWBYTE) return PrefFieldKind::LowByte;
    return PrefFieldKind::Word;
}

// Both arrays have room for the worst case, in which no two entries share a raw record. The steps
// are filled completely, but only the first readCount reads are meaningful.
template <size_t N>
struct MapPlan {
    std::array<PrefRawRead, N> reads{};
    std::array<PrefFieldStep, N> steps{};
    int16_t readCount = 0;
};

// Each raw record at its first entry, followed by every later entry that
// reads it, so one pass over the plan loads each record once.
template <size_t N>
constexpr MapPlan<N> planOf(const PREFERENCE_LOCATION_MAPRECORD (&map)[N]) {
    MapPlan<N> plan;
    std::array<bool, N> placed{};
    // The next free place in steps, which is also where the steps of a newly found record begin.
    size_t next = 0;
    for (size_t i = 0; i < N; ++i) {
        if (placed[i]) continue;
        // Item 0 in a table stands for the usual item of the raw preference records; other
        // numbers, such as 10 to 12 in the 'FI' rows, are taken as they are.
        const uint16_t item =
            map[i].itemNumber == 0 ? RAW_PREF_ITEM : static_cast<uint16_t>(map[i].itemNumber);
        PrefRawRead& read = plan.reads[static_cast<size_t>(plan.readCount++)];
        // The page format map shows the grouping. Its first seven entries use four records and
        // steps 0 to 6. Record '02' then gets firstStep 7 and six steps, because the later entries
        // for offsets 36 and 42 are pulled forward, and record '17' starts at step 13. In all, 22
        // fields need nine loads.
        read = {rawPrefTag(map[i].c1, map[i].c2),
                item,
                map[i].incidence,
                static_cast<uint8_t>(next),
                0};
        // The search starts at i itself, so the entry that opened the record becomes its first
        // step. Marking entries as placed keeps the outer loop from opening the same record again.
        for (size_t j = i; j < N; ++j) {
            if (placed[j] || !sameRawRecord(map[i], map[j])) continue;
            placed[j] = true;
            plan.steps[next++] = {static_cast<uint8_t>(map[j].structOffset),
                                  static_cast<uint8_t>(map[j].wordIndex),
                                  kindOf(map[j]),
                                  static_cast<uint8_t>(map[j].conversion)};
            ++read.stepCount;
        }
    }
    return plan;
}

// The plan needs static storage because fieldMap hands out pointers into its arrays. A plan local
// to that function would be gone when it returns, and the constexpr table of maps could not hold
// its address.
template <const auto& Map>
constexpr auto planFor = planOf(Map);

template <const auto& Map>
constexpr PrefFieldMap fieldMap() {
    constexpr size_t count = std::size(Map);
    // Both limits protect the uint8_t casts in planOf, which would otherwise cut off step numbers
    // or offsets without notice. The largest structure here has 104 bytes, well below 255.
    static_assert(count <= UINT8_MAX, "steps are counted in bytes");
    static_assert(structSizeOf(Map) <= UINT8_MAX, "field offsets are bytes");
    return {Map,
            static_cast<int16_t>(count),
            structSizeOf(Map),
            planFor<Map>.reads.data(),
            planFor<Map>.readCount,
            planFor<Map>.steps.data()};
}

struct FieldMapByTag {
    uint32_t tag;
    // True for 'pfPF' alone: its field map answers item 0, while item 1 is served by a record run.
    // The other maps ignore the item number.
    bool itemZeroOnly;
    PrefFieldMap map;
};

// clang-format off
constexpr FieldMapByTag fieldMaps[] = {
    {fxtag('p', 'f', 'P', 'F'), true, fieldMap<EDTPageFormatPrefsScore_MAP_ARRAY>()},
    {fxtag('p', 'f', 'E', 'X'), false, fieldMap<EDTExtractPrefs_MAP_ARRAY>()},
    {fxtag('p', 'f', 'P', 'L'), false, fieldMap<EDTPlaybackPrefs_MAP_ARRAY>()},
    {fxtag('p', 'f', 'S', 'S'), false, fieldMap<EDTSmartShapePrefs_MAP_ARRAY>()},
    {fxtag('p', 'f', 'P', 'B'), false, fieldMap<EDTPianoBracePrefs_MAP_ARRAY>()},
    {fxtag('p', 'f', 'R', 'P'), false, fieldMap<EDTRepeatPrefs_MAP_ARRAY>()},
    {fxtag('p', 'f', 'M', 'S'), false, fieldMap<EDTMiscDocPrefs_MAP_ARRAY>()},
    {fxtag('p', 'f', 'S', 'I'), false, fieldMap<EDTSizePrefs_MAP_ARRAY>()},
    {fxtag('p', 'f', 'D', 'P'), false, fieldMap<EDTDistancePrefs_MAP_ARRAY>()},
};

// A run serves the item numbers lowItem to highItem; runs kept per item
// start at incidence item - 1, the others at incidence 0.
struct RunByTag {
    uint32_t tag;
    uint16_t lowItem;
    uint16_t highItem;
    uint32_t rawTag;
    // Consecutive raw records of 12 bytes each, so the 11 records of 'pfGG' make a structure of
    // 132 bytes.
    int16_t count;
    // Runs with this set need a lowItem of at least 1, since item 0 would give incidence -1. For
    // 'pfSN' the items 1 to 128 become incidences 0 to 127.
    bool incidencePerItem;
};

// The largest 16-bit number, so a range from 0 up to it lets every item number through.
constexpr uint16_t anyItem = 0xFFFF;

// A tag may stand here and in fieldMaps as well, as 'pfPF' does. Its two entries accept different
// items, so no request is claimed by both.
constexpr RunByTag recordRuns[] = {
    {fxtag('p', 'f', 'P', 'F'), 1, 1, fxtag('o', 't', '7', '7'), 4, false},
    {fxtag('p', 'f', 'G', 'd'), 0, anyItem, fxtag('o', 't', '8', '0'), 1, false},
    {fxtag('p', 'f', 'G', 'G'), 0, anyItem, fxtag('o', 't', '8', '8'), 11, false},
    {fxtag('p', 'f', 'G', 'b'), 1, 4, fxtag('o', 't', '9', '8'), 1, true},
    {fxtag('p', 'f', 'G', 'D'), 0, anyItem, fxtag('o', 't', '7', '9'), 1, false},
    {fxtag('p', 'f', 'G', 's'), 1, 1, fxtag('o', 't', '9', '1'), 1, false},
    {fxtag('p', 'f', 'M', 'M'), 0, anyItem, fxtag('o', 't', '2', '5'), 2, false},
    {fxtag('p', 'f', 'N', 'D'), 0, anyItem, fxtag('o', 't', '0', '4'), 1, false},
    {fxtag('p', 'f', 'N', 'd'), 0, anyItem, fxtag('o', 't', '6', '6'), 1, false},
    {fxtag('p', 'f', 'T', 'C'), 0, anyItem, fxtag('o', 't', '8', '6'), 5, false},
    {fxtag('p', 'f', 'S', 'N'), 1, 128, fxtag('o', 't', '4', '0'), 1, true},
    {fxtag('p', 'f', 'S', 'P'), 0, anyItem, fxtag('o', 't', '9', '4'), 3, false},
    {fxtag('p', 'f', 'S', 'l'), 1, 15, fxtag('o', 't', '2', '6'), 1, true},
    {fxtag('p', 'f', 'T', 'X'), 0, anyItem, fxtag('o', 't', '7', '8'), 8, false},
    {fxtag('p', 'f', 'T', 'p'), 0, anyItem, fxtag('o', 't', '8', '5'), 4, false},
    {fxtag('p', 'f', 'T', 's'), 1, 9, fxtag('o', 't', '9', '0'), 1, true},
    {fxtag('p', 'f', 'S', 'C'), 0, anyItem, fxtag('o', 't', '5', '2'), 2, false},
    {fxtag('p', 'f', 'T', 'I'), 0, anyItem, fxtag('o', 't', '8', '4'), 4, false},
};
// clang-format on

// The lookups turn away every tag that is not a preference tag before they
// scan; that is only sound while every table names preference tags alone.
template <typename Table>
constexpr bool onlyPrefTags(const Table& table) {
    for (const auto& entry : table)
        if (!isPrefTag(entry.tag)) return false;
    return true;
}
static_assert(onlyPrefTags(fieldMaps) && onlyPrefTags(recordRuns),
              "a table names a tag outside 'pf'");

// The raw loads go straight to the host's FX_LoadEData (prefmapping.h). That
// is only sound while FX_LoadEData would hand every raw record on unchanged:
// no raw tag is a preference tag or a quirky tag, nor has a version rule at
// the raw record's size.
constexpr bool plainRawRecord(uint32_t rawTag) {
    for (uint32_t quirky : kQuirkyLoadTags)
        if (rawTag == quirky) return false;
    return !isPrefTag(rawTag) && !hasVersionRule(rawTag, RAW_PREF_RECORD_SIZE);
}

// Both sources of raw tags are walked: the entries behind the field maps and the rawTag of the
// runs. A new row in either table is thus checked without further work.
constexpr bool onlyPlainRawRecords() {
    for (const FieldMapByTag& map : fieldMaps)
        for (int16_t i = 0; i < map.map.count; ++i)
            if (!plainRawRecord(rawPrefTag(map.map.entries[i].c1, map.map.entries[i].c2)))
                return false;
    for (const RunByTag& run : recordRuns)
        if (!plainRawRecord(run.rawTag)) return false;
    return true;
}
static_assert(onlyPlainRawRecords(), "a raw preference record needs more than forwarding");

// Both tables by tag in one index built by the compiler: each mapped tag
// alone in the slot its tag hashes to, with its entry in each table (-1 for
// none), so a lookup finds a tag's map and run, or that it has neither, in
// one probe.
constexpr size_t kTagSlots = 256;

// The product wraps at 32 bits and its top 8 bits are the slot, so the result is 0 to 255 and fits
// kTagSlots exactly; the shift and the slot count have to change together. Tag 1, for example,
// would land in slot 0x9E, or 158.
constexpr size_t tagSlot(uint32_t tag) { return static_cast<uint32_t>(tag * 0x9E3779B1u) >> 24; }

struct MappedTag {
    uint32_t tag; // 0 in an empty slot, which no preference tag is
    // Entry numbers are signed bytes so that -1 can mean none, which limits a table to 128
    // entries. The tables now have 9 and 18.
    int8_t fieldMap;
    int8_t recordRun;
};

struct TagIndex {
    MappedTag slot[kTagSlots];
    bool clash; // two tags hash to one slot, or a table names a tag twice
};

constexpr TagIndex tagIndex() {
    TagIndex index{};
    // Zeroed slots would claim entry 0 of both tables, so the entry numbers are set to -1 before
    // anything is placed.
    for (MappedTag& slot : index.slot) slot = {0, -1, -1};
    // The pointer to member tells which of the two entry numbers to fill, so one function serves
    // both tables.
    auto place = [&index](uint32_t tag, int8_t MappedTag::*entry, size_t at) {
        MappedTag& slot = index.slot[tagSlot(tag)];
        // Meeting the same tag again is fine when it comes from the other table: 'pfPF' finds its
        // slot taken by itself and recordRun still -1. A different tag in the slot, or a second
        // entry from the same table, is a clash and stops the build at the assertion below.
        if ((slot.tag != 0 && slot.tag != tag) || slot.*entry >= 0) index.clash = true;
        slot.tag = tag;
        slot.*entry = static_cast<int8_t>(at);
    };
    for (size_t i = 0; i < std::size(fieldMaps); ++i)
        place(fieldMaps[i].tag, &MappedTag::fieldMap, i);
    for (size_t i = 0; i < std::size(recordRuns); ++i)
        place(recordRuns[i].tag, &MappedTag::recordRun, i);
    return index;
}

constexpr TagIndex mappedTags = tagIndex();
static_assert(!mappedTags.clash,
              "two tags share a slot of the index, or a table names a tag twice");

// The index entry of a preference tag, or null when neither table has it.
const MappedTag* mappedTag(uint32_t tag) {
    // The hash only picks the slot. The comparison then turns away preference tags that are in
    // neither table but hash to an occupied slot.
    const MappedTag& slot = mappedTags.slot[tagSlot(tag)];
    return slot.tag == tag ? &slot : nullptr;
}

} // namespace

// Null means that no field map serves this tag and item; a record run may still do so.
const PrefFieldMap* mapPrefStruct(uint32_t tag, uint16_t itemNumber) {
    return prefServingOf(tag, itemNumber).map;
}

// A rawTag of 0 in the result means that no run serves this tag and item.
PrefRecordRun mapPrefTag(uint32_t tag, uint16_t itemNumber) {
    return prefServingOf(tag, itemNumber).run;
}

PrefServing prefServingOf(uint32_t tag, uint16_t itemNumber) {
    // This starting value is the answer "neither", on which LoadMappedPrefs and SaveMappedPrefs
    // pass the call to the host unchanged.
    PrefServing serving{nullptr, {0, 0, 0}};
    const MappedTag* mapped = isPrefTag(tag) ? mappedTag(tag) : nullptr;
    if (mapped == nullptr) return serving;
    if (mapped->fieldMap >= 0) {
        const FieldMapByTag& entry = fieldMaps[mapped->fieldMap];
        // The pointer leads into the constant table, so it stays valid for the whole run and the
        // caller has nothing to free.
        if (!entry.itemZeroOnly || itemNumber == 0) serving.map = &entry.map;
    }
    if (mapped->recordRun >= 0) {
        const RunByTag& run = recordRuns[mapped->recordRun];
        // Items outside the range leave the run empty. 'pfPF' with item 2 fails here and fails the
        // item 0 test above, so it goes to the host.
        if (itemNumber >= run.lowItem && itemNumber <= run.highItem) {
            // Item 3 of 'pfTs' gives incidence 2. For the runs not kept per item, the item number
            // has no influence on which records are read.
            const int16_t first = run.incidencePerItem ? static_cast<int16_t>(itemNumber - 1) : 0;
            serving.run = {run.rawTag, run.count, first};
        }
    }
    return serving;
}

// Here a is the word with the lower index. With a = 1 and b = 2, HIGHLOW gives 0x00010002 and
// LOWHIGH gives 0x00020001; other conversions give 0. Widening to unsigned before the shift keeps
// a high word of 0x8000 or more from being shifted into the sign bit of an int.
int32_t makePrefsFourbyte(uint16_t a, uint16_t b, uint32_t conversion) {
    switch (conversion) {
    case MAPCONV_HIGHLOW: return static_cast<int32_t>((static_cast<uint32_t>(a) << 16) | b);
    case MAPCONV_LOWHIGH: return static_cast<int32_t>((static_cast<uint32_t>(b) << 16) | a);
    default: return 0;
    }
}

// The inverse of makePrefsFourbyte for the two word orders: -2 with HIGHLOW gives a = 0xFFFF and b
// = 0xFFFE. With another conversion both words keep what the caller put in them, so they must be
// filled before the call.
void makePrefsTwobytes(int32_t value, uint16_t* a, uint16_t* b, uint32_t conversion) {
    const uint16_t high = static_cast<uint16_t>(static_cast<uint32_t>(value) >> 16);
    const uint16_t low = static_cast<uint16_t>(value);
    switch (conversion) {
    case MAPCONV_HIGHLOW:
        *a = high;
        *b = low;
        break;
    case MAPCONV_LOWHIGH:
        *a = low;
        *b = high;
        break;
    default: break;
    }
}
