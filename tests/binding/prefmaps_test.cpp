// Preference structures assembled from the host's raw preference records
// through the nine field maps.
//
// Each map is written here once more in its compact form -- offset=c1c2[item].
// incidence.word, H for a 32-bit field of high and low word, ! for an inverted
// flag, & for a low byte -- and the binding's tables are checked against it
// by what the host sees.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>

#include "tests/support/bindingkit.h"
#include "hostbinding/finalepdk.h"
#include "abi/lebytes.h"
#include "hostbinding/prefmaps.h"

namespace {

// Checks the field maps behind FX_LoadEData and FX_SaveEData against a second description of the
// same maps. The notation of a MapCase is parsed into Field entries, and RawStore turns these into
// raw records with recognisable words and puts them into the simulated host. The tests then load a
// structure, compare its fields with expectedField, change it, save it, and look at the host's
// records and its call trace. That host state is shared, so records are put after a reset and the
// trace is cleared before a save whose calls are counted. The last tests call the conversion and
// lookup functions directly.
struct MapCase {
    const char* name;
    uint32_t tag;
    uint32_t size;
    const char* notation;
};

// The tag is the name's four characters as bytes, the first one highest: 'pfPF' is 0x70 0x66 0x50
// 0x46. Two tests pick pfSS and pfMS by index, 3 and 6, so inserting or reordering entries breaks
// them. Within a notation the order is free, as in pfEX, where offsets 46 and 48 come before 42
// and 44, but it decides how RawStore numbers the records.
const MapCase mapCases[] = {
    {"pfPF",
     0x70665046,
     48,
     "0=14.0.0H, 4=15.0.2H, 8=39.0.2, 10=16.0.0, 12=16.0.1, 14=16.0.2, 16=16.0.3, "
     "18=02.0.0, 20=02.0.1, 22=02.0.2, 24=02.0.3, 26=17.0.0, 28=17.0.1, 30=17.0.3, "
     "32=17.0.2, 34=01.0.4, 36=02.0.4, 38=13.0.5, 40=13.0.4, 42=02.0.5, 44=03.0.0, "
     "46=03.0.1"},
    {"pfEX",
     0x70664558,
     50,
     "0=77.4.1, 2=77.4.2, 4=77.4.3, 6=77.4.4, 8=77.4.5, 10=77.5.0, 12=77.5.1, "
     "14=77.5.2, 16=77.5.3, 18=77.5.4, 20=77.5.5, 22=77.6.0, 24=77.6.1, 26=77.6.2, "
     "28=77.6.3, 30=77.6.4, 32=77.6.5, 34=77.7.0, 36=77.7.1, 38=77.7.2, 40=77.7.3, "
     "46=77.7.4, 48=77.7.5, 42=77.8.0, 44=77.8.1"},
    {"pfPL",
     0x7066504C,
     14,
     "0=13.0.1, 2=39.0.3, 4=36.0.0, 6=36.0.5, 8=37.0.0, 10=37.0.1, 12=37.0.2"},
    {"pfSS",
     0x70665353,
     96,
     "0=92.0.0, 2=92.0.1, 4=92.0.2, 6=92.0.3, 8=FI[11].0.0, 10=FI[11].0.1, "
     "12=FI[12].0.4, 14=FI[11].0.4, 16=FI[12].0.0H, 20=FI[12].0.2H, 24=FI[11].0.2, "
     "26=FI[11].0.5, 28=12.0.5&, 30=11.0.5&, 32=69.0.4&, 34=69.0.5&, 36=69.0.2&, "
     "38=69.0.3&, 40=51.0.5, 42=53.0.5, 44=51.0.4, 46=53.0.4, 48=50.0.4, 50=53.1.0, "
     "52=53.1.1, 54=53.1.2, 56=53.1.3, 58=51.0.0H, 62=51.0.2H, 66=53.0.2, "
     "68=53.0.0, 70=53.0.1, 72=93.0.0H, 76=53.0.3, 78=50.0.5, 80=50.0.0, 82=50.0.1, "
     "84=50.0.2, 86=50.0.3, 88=97.1.0, 90=97.1.1, 92=97.1.2, 94=97.1.3"},
    {"pfPB",
     0x70665042,
     44,
     "0=65.0.2H, 4=60.0.2H, 8=65.0.4H, 12=60.0.4H, 16=61.0.0H, 20=61.0.2H, "
     "24=61.0.4H, 28=60.0.0H, 32=64.0.2H, 36=45.0.2H, 40=45.0.4H"},
    {"pfRP",
     0x70665250,
     40,
     "0=70.0.0, 2=70.0.1, 4=70.0.2, 6=70.0.3, 8=70.0.4, 10=70.0.5, 12=71.0.0, "
     "14=71.0.1, 16=71.0.2, 18=71.0.3, 20=71.0.4, 22=71.0.5, 24=05.0.3, 26=72.0.0, "
     "28=76.0.2, 30=72.0.1, 32=72.0.2, 34=72.0.3, 36=72.0.4, 38=72.0.5"},
    {"pfMS",
     0x70664D53,
     104,
     "0=36.0.4, 2=03.0.4, 4=03.0.5, 6=09.0.5, 8=36.0.2, 10=36.0.3, 12=36.0.1!, "
     "14=41.0.0, 16=41.0.1, 18=20.0.0, 20=27.0.1, 22=01.0.0, 24=13.0.2, 26=15.0.4, "
     "28=27.0.0, 30=27.0.4, 32=44.0.4, 34=27.0.2, 36=12.0.2, 38=12.0.3, 40=12.0.1, "
     "42=41.2.1, 44=23.0.1, 46=19.0.2, 48=19.0.3, 50=31.0.5, 52=19.0.4&, "
     "54=19.0.5&, 56=44.0.3, 58=05.0.4, 60=05.0.5, 62=13.0.0, 64=41.0.5, 66=12.0.4, "
     "68=01.0.1, 70=93.0.4, 72=76.0.4, 74=93.0.2, 76=76.0.3, 78=17.0.5, 80=23.0.4, "
     "82=16.0.5, 84=62.0.0H, 88=62.0.2H, 92=41.2.0, 94=41.0.2, 96=41.1.3H, "
     "100=76.0.5, 102=FI[10].0.2"},
    {"pfSI",
     0x70665349,
     54,
     "0=67.0.2, 2=58.0.4, 4=68.0.2H, 8=62.0.4H, 12=03.0.3, 14=23.0.0, 16=14.0.2, "
     "18=64.0.1, 20=27.0.3, 22=58.0.5, 24=59.0.0, 26=59.0.1, 28=01.0.2, 30=59.0.2, "
     "32=01.0.3, 34=97.0.0H, 38=20.0.4, 40=20.0.5, 42=03.0.2, 44=21.0.2, 46=64.0.5, "
     "48=97.0.2H, 52=69.0.0"},
    {"pfDP",
     0x70664450,
     76,
     "0=21.0.3, 2=21.0.5, 4=59.0.3, 6=59.0.4, 8=22.0.1, 10=22.0.2, 12=22.0.3, "
     "14=67.0.3, 16=67.0.4, 18=68.0.4H, 22=20.0.1, 24=20.0.2, 26=13.0.3, 28=19.0.0, "
     "30=19.0.1, 32=68.0.0, 34=21.0.1, 36=68.0.1, 38=21.0.0, 40=27.0.5, 42=18.0.0, "
     "44=18.0.2, 46=18.0.1, 48=21.0.4, 50=39.0.0, 52=39.0.1, 54=65.0.0H, 58=67.0.1, "
     "60=18.0.5, 62=67.0.0, 64=18.0.3, 66=18.0.4, 68=14.0.4, 70=14.0.5, 74=01.0.5, "
     "72=77.4.0"},
};

// Identifies one raw record. The ordering compares tag, then item, then incidence, so that 41.0,
// 41.1 and 41.2, which differ only in incidence, stay separate map keys.
struct RawKey {
    uint32_t tag;
    uint16_t item;
    int16_t incidence;
    bool operator<(const RawKey& other) const {
        return std::tie(tag, item, incidence) < std::tie(other.tag, other.item, other.incidence);
    }
};

// One parsed notation entry. The offset counts bytes in the structure, while word is an index from
// 0 to 5 into the raw record. For an H field it names the high word, and the low word is the one
// after it.
struct Field {
    int offset;
    RawKey raw;
    int word;
    char mark; // 'H', '!', '&' or ' '
};

// Splits the notation at commas and reads each entry with formatted extraction, which skips the
// blank after a comma. '12=FI[12].0.4' gives offset 12, tag characters F and I, item 12, incidence
// 0 and word 4.
std::vector<Field> parse(const char* notation) {
    std::vector<Field> fields;
    std::istringstream in(notation);
    std::string entry;
    while (std::getline(in, entry, ',')) {
        std::istringstream e(entry);
        Field f{};
        char c1 = 0, c2 = 0, sep = 0;
        int item = 0, incidence = 0;
        // The two tag characters are read as char, not as a number, so '02' keeps its leading
        // zero.
        e >> f.offset >> sep >> c1 >> c2;
        // Only entries with a bracket name an item. The others leave item at 0, which is turned
        // into RAW_PREF_ITEM below.
        if (e.peek() == '[') e >> sep >> item >> sep;
        e >> sep >> incidence >> sep >> f.word;
        // Without a mark the extraction that follows fails at the end of the entry and leaves the
        // char alone, so this blank remains.
        f.mark = ' ';
        e >> f.mark;
        f.raw = {rawPrefTag(static_cast<uint8_t>(c1), static_cast<uint8_t>(c2)),
                 item == 0 ? RAW_PREF_ITEM : static_cast<uint16_t>(item),
                 static_cast<int16_t>(incidence)};
        fields.push_back(f);
    }
    return fields;
}

// The raw records one map names, numbered by first appearance, each with six
// distinct words. Words behind an inverted flag hold 1 and words behind a low
// byte hold a small positive byte, so that a structure loaded and saved back
// unchanged leaves every raw word as it was.
struct RawStore {
    // Zero-based order of first appearance. Its parity decides which records putAll can leave out.
    std::map<RawKey, int> number;
    std::map<RawKey, std::array<uint16_t, 6>> words;

    explicit RawStore(const std::vector<Field>& fields) {
        for (const Field& f : fields) {
            // Several fields can share a record, which must keep the number and words it got
            // first.
            if (number.count(f.raw)) continue;
            const int n = static_cast<int>(number.size());
            number[f.raw] = n;
            std::array<uint16_t, 6>& w = words[f.raw];
            for (int i = 0; i < 6; ++i) {
                // The record number goes into the high byte and a running word count into the low
                // byte: record 2, word 3 is 0x8000 | 0x0200 | 15 = 0x820F. The top bit is set, so
                // a low word widened with its sign would spoil the high half of a 32-bit field.
                w[i] = static_cast<uint16_t>(0x8000 | (n << 8) | ((n * 6 + i) & 0xFF));
            }
        }
        // The marked words need a second pass, because the first one skips a field whose record is
        // already numbered.
        for (const Field& f : fields) {
            uint16_t& w = words[f.raw][f.word];
            if (f.mark == '!') w = 1;
            // The mask keeps bit 7 clear and the high byte zero, so sign extension on save gives
            // the same word back. Record 3, word 5 becomes 3 * 6 + 5 = 23.
            if (f.mark == '&') w = static_cast<uint16_t>((number[f.raw] * 6 + f.word) & 0x7F);
        }
    }

    // With oddToo false the records numbered 1, 3, 5 and so on are left out, so present and
    // missing records alternate in order of first appearance.
    void putAll(bool oddToo = true) const {
        for (const auto& [key, w] : words) {
            if (!oddToo && number.at(key) % 2 == 1) continue;
            sim::put(key.tag, key.item, static_cast<uint16_t>(key.incidence), kit::bytesOfWords(w));
        }
    }
};

// Works out the loaded value from the raw words without using the binding. For H, words 0x8001 and
// 0x0002 give 0x80010002. For an inverted flag any nonzero word gives 0, and for a low byte 0x12C8
// gives 200.
uint32_t expectedField(const Field& f, const std::array<uint16_t, 6>& w) {
    switch (f.mark) {
    case 'H': return (static_cast<uint32_t>(w[f.word]) << 16) | w[f.word + 1];
    case '!': return w[f.word] == 0 ? 1 : 0;
    case '&': return w[f.word] & 0xFF;
    default: return w[f.word];
    }
}

// Reads four bytes for an H field and two for the others. A low-byte field is therefore compared
// together with its upper byte, which must be zero.
uint32_t fieldAt(const std::vector<uint8_t>& structure, const Field& f) {
    const uint8_t* at = structure.data();
    return f.mark == 'H' ? le::u32(at, f.offset) : le::u16(at, f.offset);
}

// Loads one structure through the binding. The 0xAA fill keeps a field that the load never writes
// from passing for one that was read as zero. The load's own result goes out through the pointer,
// since the bytes are the return value.
std::vector<uint8_t> loadStructure(const MapCase& map, int16_t* result) {
    std::vector<uint8_t> structure(map.size, 0xAA);
    kit::Block block = kit::itemBlock(0);
    uint32_t size = map.size;
    *result = FX_LoadEData(map.tag, block.data(), structure.data(), &size, FRAMEWORK_VERSION);
    EXPECT_EQ(size, map.size);
    return structure;
}

// Uses the same item 0 as loadStructure, the only item at which page format has a field map.
int16_t saveStructure(const MapCase& map, std::vector<uint8_t>& structure) {
    kit::Block block = kit::itemBlock(0);
    return FX_SaveEData(map.tag, block.data(), structure.data(), map.size, FRAMEWORK_VERSION);
}

class FieldMaps : public ::testing::Test {
protected:
    // Runs once per test and not once per map, so the loops that put records reset the host again
    // themselves.
    void SetUp() override { sim::reset(); }
};

TEST_F(FieldMaps, EveryFieldLoadsFromItsWordAndEachRawRecordIsReadOnce) {
    for (const MapCase& map : mapCases) {
        SCOPED_TRACE(map.name);
        sim::reset();
        const std::vector<Field> fields = parse(map.notation);
        const RawStore raw(fields);
        raw.putAll();
        int16_t result = 0;
        const std::vector<uint8_t> structure = loadStructure(map, &result);
        EXPECT_EQ(result, 1);
        uint32_t widths = 0;
        for (const Field& f : fields) {
            SCOPED_TRACE(f.offset);
            EXPECT_EQ(fieldAt(structure, f), expectedField(f, raw.words.at(f.raw)));
            widths += f.mark == 'H' ? 4 : 2;
        }
        // As long as no two fields overlap, this sum shows that the map leaves no byte uncovered.
        // In pfPF two H fields and twenty plain ones give 2 * 4 + 20 * 2 = 48.
        EXPECT_EQ(widths, map.size);
        // One call per record, not per field: 16.0.0 to 16.0.3 fill four fields of pfPF from a
        // single read. The whole trace is counted, so any other host call would fail here too.
        EXPECT_EQ(sim::trace().size(), raw.words.size());
        for (const auto& [key, w] : raw.words) {
            const std::vector<sim::Call> loads = kit::recordCalls(
                "FX_LoadEData", key.tag, key.item, static_cast<uint16_t>(key.incidence));
            ASSERT_EQ(loads.size(), 1u);
            // A raw record is six 16-bit words, hence twelve bytes, whatever the size of the
            // structure.
            EXPECT_EQ(loads[0].args[5], 12);
            EXPECT_EQ(loads[0].version, 0x0F000200u);
        }
    }
}

// A raw record the host lacks reads as zeros, not as what was read before it.
TEST_F(FieldMaps, MissingRawRecordsReadAsZeros) {
    for (const MapCase& map : mapCases) {
        SCOPED_TRACE(map.name);
        sim::reset();
        const std::vector<Field> fields = parse(map.notation);
        const RawStore raw(fields);
        raw.putAll(false);
        int16_t result = 0;
        const std::vector<uint8_t> structure = loadStructure(map, &result);
        // A missing raw record does not fail the load; only the fields taken from it become zero.
        EXPECT_EQ(result, 1);
        for (const Field& f : fields) {
            SCOPED_TRACE(f.offset);
            const bool present = raw.number.at(f.raw) % 2 == 0;
            const std::array<uint16_t, 6> none{};
            EXPECT_EQ(fieldAt(structure, f),
                      expectedField(f, present ? raw.words.at(f.raw) : none));
        }
    }
}

TEST_F(FieldMaps, SavingAnUnchangedStructureWritesNothing) {
    for (const MapCase& map : mapCases) {
        SCOPED_TRACE(map.name);
        sim::reset();
        const RawStore raw(parse(map.notation));
        raw.putAll();
        int16_t result = 0;
        std::vector<uint8_t> structure = loadStructure(map, &result);
        // Drops the loads above, so that the counts below cover the save alone.
        sim::clearTrace();
        EXPECT_EQ(saveStructure(map, structure), 1);
        EXPECT_EQ(sim::countCalls("FX_SaveEData"), 0);
        // The save still reads each raw record once, because it needs the stored words to find out
        // that nothing differs.
        EXPECT_EQ(sim::countCalls("FX_LoadEData"), static_cast<int32_t>(raw.words.size()));
    }
}

// Changing one field changes exactly one word of one raw record.
TEST_F(FieldMaps, EachChangedFieldWritesExactlyItsOwnWord) {
    for (const MapCase& map : mapCases) {
        const std::vector<Field> fields = parse(map.notation);
        const RawStore raw(fields);
        for (const Field& f : fields) {
            SCOPED_TRACE(testing::Message() << map.name << " offset " << f.offset);
            // Each field needs a fresh host, since the save for the field before it has altered a
            // record.
            sim::reset();
            raw.putAll();
            int16_t result = 0;
            std::vector<uint8_t> structure = loadStructure(map, &result);
            std::array<uint16_t, 6> expected = raw.words.at(f.raw);
            const uint32_t loaded = fieldAt(structure, f);
            switch (f.mark) {
            case 'H':
                le::put32(structure.data(), f.offset, loaded ^ 1);
                // Flipping bit 0 touches only the low half, which lies in the second word. For
                // 15.0.2H that is word 3.
                expected[f.word + 1] ^= 1;
                break;
            case '!':
                // RawStore put 1 in this word, so the field loaded as 0, and setting it to 1 has
                // to store 0.
                le::put16(structure.data(), f.offset, 1);
                expected[f.word] = 0;
                break;
            case '&':
                // Bit 6 is flipped and not bit 7, because a byte of 0x80 or more would be
                // sign-extended on save and change the high byte as well.
                le::put16(structure.data(), f.offset, static_cast<uint16_t>(loaded ^ 0x40));
                expected[f.word] ^= 0x40;
                break;
            default:
                // One bit changes in each byte, so a save that carried over only half of the word
                // would fail.
                le::put16(structure.data(), f.offset, static_cast<uint16_t>(loaded ^ 0x0101));
                expected[f.word] ^= 0x0101;
            }
            sim::clearTrace();
            EXPECT_EQ(saveStructure(map, structure), 1);
            const std::vector<sim::Call> saves = kit::callsOf("FX_SaveEData");
            ASSERT_EQ(saves.size(), 1u);
            EXPECT_EQ(saves[0].args[0], f.raw.tag);
            EXPECT_EQ(saves[0].args[5], 12);
            EXPECT_EQ(saves[0].version, 0x0F000200u);
            // Comparing all twelve bytes also shows that the words which were not changed kept
            // their values.
            EXPECT_EQ(sim::get(f.raw.tag, f.raw.item, static_cast<uint16_t>(f.raw.incidence)),
                      kit::bytesOfWords(expected));
        }
    }
}

// A null buffer makes the load a size query. The trace is not cleared between maps, so its being
// empty at the end covers all of them: the size is known without asking the host.
TEST_F(FieldMaps, LoadWithoutBufferReportsTheStructureSize) {
    for (const MapCase& map : mapCases) {
        SCOPED_TRACE(map.name);
        kit::Block block = kit::itemBlock(0);
        uint32_t size = 0;
        EXPECT_EQ(FX_LoadEData(map.tag, block.data(), nullptr, &size, FRAMEWORK_VERSION), 1);
        EXPECT_EQ(size, map.size);
    }
    EXPECT_TRUE(sim::trace().empty());
}

// One byte short is enough to be refused: 47 instead of 48 for pfPF gives 0 for both load and
// save. The check comes before any host call, so no part of a structure is delivered or stored.
TEST_F(FieldMaps, BuffersSmallerThanTheStructureAreRefused) {
    for (const MapCase& map : mapCases) {
        SCOPED_TRACE(map.name);
        sim::reset();
        RawStore(parse(map.notation)).putAll();
        kit::Block block = kit::itemBlock(0);
        std::vector<uint8_t> buffer(map.size, 0xAA);
        uint32_t size = map.size - 1;
        EXPECT_EQ(FX_LoadEData(map.tag, block.data(), buffer.data(), &size, FRAMEWORK_VERSION), 0);
        EXPECT_TRUE(std::all_of(buffer.begin(), buffer.end(), [](uint8_t b) { return b == 0xAA; }));
        EXPECT_EQ(
            FX_SaveEData(map.tag, block.data(), buffer.data(), map.size - 1, FRAMEWORK_VERSION), 0);
        EXPECT_EQ(FX_SaveEData(map.tag, block.data(), nullptr, map.size, FRAMEWORK_VERSION), 0);
        EXPECT_TRUE(sim::trace().empty());
    }
}

// 'pfSS' offset 28 is the low byte of word 5 of 'ot12'.
TEST_F(FieldMaps, LowByteLoadsUnsignedAndSavesSignExtended) {
    const uint32_t raw12 = rawPrefTag('1', '2');
    // Only this record exists. The others read as zeros and compare equal on save, which is why a
    // single write is expected below.
    sim::put(raw12, RAW_PREF_ITEM, 0, kit::bytesOfWords({0, 0, 0, 0, 0, 0x12C8}));
    const MapCase& smartShapes = mapCases[3];
    ASSERT_STREQ(smartShapes.name, "pfSS");
    int16_t result = 0;
    std::vector<uint8_t> structure = loadStructure(smartShapes, &result);
    EXPECT_EQ(le::u16(structure.data(), 28), 200);
    sim::clearTrace();
    EXPECT_EQ(saveStructure(smartShapes, structure), 1);
    // The loaded byte 0xC8 is widened with its sign to 0xFFC8. That differs from the stored
    // 0x12C8, so even an unchanged structure causes a write here.
    EXPECT_EQ(sim::countCalls("FX_SaveEData"), 1);
    EXPECT_EQ(sim::get(raw12, RAW_PREF_ITEM, 0), kit::bytesOfWords({0, 0, 0, 0, 0, 0xFFC8}));
}

// 'pfMS' offset 12 is word 1 of 'ot36', inverted.
TEST_F(FieldMaps, InvertedFlagWorksBothWays) {
    const uint32_t raw36 = rawPrefTag('3', '6');
    const MapCase& misc = mapCases[6];
    ASSERT_STREQ(misc.name, "pfMS");
    // Any nonzero word loads as 0 and is saved as 1, so a stored 5 turns into 1 through a load and
    // a save, while 0 and 1 come back as they were.
    const struct {
        uint16_t word;
        uint16_t field;
        uint16_t savedWord;
    } cases[] = {{5, 0, 1}, {1, 0, 1}, {0, 1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        sim::reset();
        RawStore(parse(misc.notation)).putAll();
        // Has to follow putAll, which would otherwise overwrite this record with its own pattern.
        sim::put(raw36, RAW_PREF_ITEM, 0, kit::bytesOfWords({7, c.word, 7, 7, 7, 7}));
        int16_t result = 0;
        std::vector<uint8_t> structure = loadStructure(misc, &result);
        EXPECT_EQ(le::u16(structure.data(), 12), c.field);
        EXPECT_EQ(saveStructure(misc, structure), 1);
        const std::optional<std::vector<uint8_t>> saved = sim::get(raw36, RAW_PREF_ITEM, 0);
        ASSERT_TRUE(saved.has_value());
        // Word 1 starts at byte 2 of the record.
        EXPECT_EQ(le::u16(saved->data(), 2), c.savedWord);
    }
}

TEST(PrefConversions, FourByteValuesFromTwoWords) {
    EXPECT_EQ(makePrefsFourbyte(0x8001, 0x0002, MAPCONV_HIGHLOW), static_cast<int32_t>(0x80010002));
    // The low word must be widened without its sign, or 0xFFFF would fill the high half with ones.
    EXPECT_EQ(makePrefsFourbyte(0x0001, 0xFFFF, MAPCONV_HIGHLOW), 0x0001FFFF);
    EXPECT_EQ(makePrefsFourbyte(0x8001, 0x0002, MAPCONV_LOWHIGH), 0x00028001);
    // A conversion code other than the two named ones gives 0, whatever the words are.
    for (uint32_t other : {0u, 3u, 4u, 99u}) {
        EXPECT_EQ(makePrefsFourbyte(0x1234, 0x5678, other), 0);
    }
}

TEST(PrefConversions, FourByteValuesIntoTwoWords) {
    uint16_t a = 7, b = 9;
    makePrefsTwobytes(static_cast<int32_t>(0x80010002), &a, &b, MAPCONV_HIGHLOW);
    EXPECT_EQ(a, 0x8001);
    EXPECT_EQ(b, 0x0002);
    makePrefsTwobytes(0x12345678, &a, &b, MAPCONV_LOWHIGH);
    EXPECT_EQ(a, 0x5678);
    EXPECT_EQ(b, 0x1234);
    // An unknown conversion writes neither output. Splitting -1 would put 0xFFFF into both, so the
    // values left by the call above show that nothing was stored.
    for (uint32_t other : {0u, 3u, 4u}) {
        makePrefsTwobytes(-1, &a, &b, other);
        EXPECT_EQ(a, 0x5678);
        EXPECT_EQ(b, 0x1234);
    }
}

TEST(PrefConversions, FieldMapsAreChosenByTagAndItem) {
    for (const MapCase& map : mapCases) {
        SCOPED_TRACE(map.name);
        const PrefFieldMap* found = mapPrefStruct(map.tag, 0);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->structSize, map.size);
        // The count is the number of fields, not of raw records: an H field counts once although
        // it takes two words.
        EXPECT_EQ(static_cast<size_t>(found->count), parse(map.notation).size());
        // Only page format is limited to item 0.
        EXPECT_EQ(mapPrefStruct(map.tag, 1) == nullptr, map.tag == 0x70665046);
    }
    // The first tag is served as a run of whole records and the second does not begin with 'pf',
    // so neither has a field map.
    EXPECT_EQ(mapPrefStruct(0x70664D4D, 0), nullptr);
    EXPECT_EQ(mapPrefStruct(0x534F4D53, 0), nullptr);
}

} // namespace
