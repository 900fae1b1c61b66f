// Host records of a small score, built and read back byte by byte.
//
// The commands are judged on the bytes they leave in the substitute host, so
// these builders fill every byte a command must carry through unchanged with
// a recognisable pattern, and the readers name only the fields a command may
// change.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <ostream>
#include <vector>

namespace cmdtest {

using Bytes = std::vector<uint8_t>;

constexpr uint32_t kMeasureTag = 0x534F4D53;      // 'SOMS'
constexpr uint32_t kSystemTag = 0x534F5353;       // 'SOSS'
constexpr uint32_t kSystemStaffTag = 0x534F4975;  // 'SOIu'
constexpr uint32_t kFreezeTag = 0x6F74464D;       // 'otFM'
constexpr uint32_t kRestTag = 0x4F025849;         // multimeasure rest
constexpr uint32_t kNumberRegionTag = 0x534F4D4E; // 'SOMN'
constexpr uint32_t kRestPrefsTag = 0x6F743235;    // 'ot25', item -2, incidences 0 and 1
constexpr uint32_t kRestFlagTag = 0x6F743833;     // 'ot83', item -2, incidence 0
constexpr uint16_t kPrefsItem = 0xFFFE;

// Little-endian fields of a record held by value.
int16_t i16(const Bytes& record, size_t offset);
uint16_t u16(const Bytes& record, size_t offset);
void put16(Bytes& record, size_t offset, uint16_t value);

// A record of `size` bytes whose every byte is (seed + its offset), so that
// a byte moved or lost shows.
Bytes patterned(size_t size, uint8_t seed);

// ---- builders: each stores its record in the current part's view ------------

struct System {
    int16_t first;
    int16_t end; // exclusive
    int16_t indent;
};
// Systems 1, 2, ... in order. Each gets its own pattern, a freeze record at its
// first measure holding its end, and a staff list of `stavesPerSystem` staves
// numbered (system number * 10 + position).
void putSystems(const std::vector<System>& systems, int stavesPerSystem = 2);
void putSystem(uint16_t number, const System& system);
Bytes systemRecord(uint16_t number, const System& system);
Bytes freezeRecord(int16_t end);
void putStaffList(uint16_t item, const std::vector<int16_t>& staves);

// Measures 1 .. count with patterned records whose three flag words are zero.
void putMeasures(int count);

struct Rest {
    int16_t first;
    int16_t end; // exclusive
};
void putRest(const Rest& rest);
Bytes restRecord(int16_t end, uint8_t seed);

struct NumberRegion {
    int16_t start;
    int16_t end; // inclusive
    int16_t startNumber;
    int16_t base = 10;
    // Where given, the texts shown before and after the number; otherwise
    // their fields keep the record's pattern.
    const char* prefix = nullptr;
    const char* suffix = nullptr;
};
// The same measures, numbers and base; prefix and suffix are only written,
// numberRegions() does not read them back.
bool operator==(const NumberRegion& a, const NumberRegion& b);
// How a failed comparison shows a region: "{start 1, end 12, number 1, base 10}".
void PrintTo(const NumberRegion& region, std::ostream* out);
// The 196-byte layout; region numbers 1, 2, ... in call order.
uint16_t putNumberRegion(const NumberRegion& region);
Bytes numberRegionRecord(const NumberRegion& region, uint8_t seed);

// The multimeasure-rest preferences: the two raw records the host keeps them
// in, and the flag record whose word 0x08 holds the flag.
void putRestPrefs();
void putRestFlag(uint16_t flagWord);

// ---- readers -----------------------------------------------------------------

std::optional<System> getSystem(uint16_t number);
// Every system of the current part in item order, numbered from 1 as stored.
std::map<uint16_t, System> systemsOfPart();
std::vector<int16_t> staffList(uint16_t item);
// The staff records of a list, as stored, and as putStaffList writes them.
std::vector<Bytes> staffRecords(uint16_t item);
std::vector<Bytes> staffRecordsFor(const std::vector<int16_t>& staves);
std::optional<int16_t> freezeEnd(int16_t firstMeasure);
std::map<int16_t, int16_t> restsOfPart(); // first -> exclusive end
struct MeasureFlags {
    uint16_t aux, me, neu;
};
std::optional<MeasureFlags> measureFlags(uint16_t measure);
std::vector<NumberRegion> numberRegions(); // in item order

// Every record of the layout and shared tags the commands touch, by part: the
// whole document as the host holds it, for "nothing changed" checks.
using Snapshot = std::map<int16_t, std::map<std::vector<uint32_t>, Bytes>>;
Snapshot snapshot();

} // namespace cmdtest
