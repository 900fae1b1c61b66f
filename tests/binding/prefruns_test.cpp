// Preference tags served as runs of whole raw preference records.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/support/bindingkit.h"
#include "hostbinding/finalepdk.h"
#include "hostbinding/prefmaps.h"

namespace {

// Tests preference tags whose data is simply a row of twelve-byte raw records. mapPrefTag turns a
// tag and an item into a raw tag, a record count and a first incidence, and FX_LoadEData and
// FX_SaveEData then make one host call per record at item 0xFFFE. The table runCases states the
// expected runs, and record builds distinct contents for the simulated host. Later tests cover
// short and null buffers, missing records, and items without a run, which go to the host under the
// caller's own tag.
const uint32_t tagMM = 0x70664D4D;
// The characters 'ot25' as bytes, the first one highest.
const uint32_t rawMM = 0x6F743235;

// One expected mapping; outside low to high the tag has no run. With perItem set the item selects
// the record, so item 5 reads incidence 4. Otherwise the run starts at incidence 0 for every item
// served.
struct RunCase {
    uint32_t tag;
    uint16_t low; // item numbers served; 0 to 0xFFFF for any
    uint16_t high;
    uint32_t rawTag;
    int16_t count;
    bool perItem; // first incidence item - 1, else 0
};

// pfPF is listed for item 1 alone, because its item 0 is assembled through a field map.
const RunCase runCases[] = {
    {0x70665046, 1, 1, 0x6F743737, 4, false},
    {0x70664764, 0, 0xFFFF, 0x6F743830, 1, false},
    {0x70664747, 0, 0xFFFF, 0x6F743838, 11, false},
    {0x70664762, 1, 4, 0x6F743938, 1, true},
    {0x70664744, 0, 0xFFFF, 0x6F743739, 1, false},
    {0x70664773, 1, 1, 0x6F743931, 1, false},
    {0x70664D4D, 0, 0xFFFF, 0x6F743235, 2, false},
    {0x70664E44, 0, 0xFFFF, 0x6F743034, 1, false},
    {0x70664E64, 0, 0xFFFF, 0x6F743636, 1, false},
    {0x70665443, 0, 0xFFFF, 0x6F743836, 5, false},
    {0x7066534E, 1, 128, 0x6F743430, 1, true},
    {0x70665350, 0, 0xFFFF, 0x6F743934, 3, false},
    {0x7066536C, 1, 15, 0x6F743236, 1, true},
    {0x70665458, 0, 0xFFFF, 0x6F743738, 8, false},
    {0x70665470, 0, 0xFFFF, 0x6F743835, 4, false},
    {0x70665473, 1, 9, 0x6F743930, 1, true},
    {0x70665343, 0, 0xFFFF, 0x6F743532, 2, false},
    {0x70665449, 0, 0xFFFF, 0x6F743834, 4, false},
};

// Puts the seed in the high half of each byte and the position in the low half: record(2) is 0x20
// to 0x2B. Seeds up to 15 fit, and the longest run needs 11.
std::vector<uint8_t> record(uint8_t seed) {
    std::vector<uint8_t> bytes(12);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(seed * 16 + i);
    return bytes;
}

class RecordRuns : public ::testing::Test {
protected:
    void SetUp() override { sim::reset(); }
};

TEST_F(RecordRuns, RunsAreChosenByTagAndItemCondition) {
    for (const RunCase& c : runCases) {
        SCOPED_TRACE(c.tag);
        // Takes both ends and the middle of the range, for pfSN 1, 128 and 64. The sum is formed
        // in int, so it does not overflow at 0xFFFF.
        for (uint16_t item : {c.low, c.high, static_cast<uint16_t>((c.low + c.high) / 2)}) {
            const PrefRecordRun run = mapPrefTag(c.tag, item);
            EXPECT_EQ(run.rawTag, c.rawTag);
            EXPECT_EQ(run.count, c.count);
            EXPECT_EQ(run.firstIncidence, c.perItem ? item - 1 : 0);
        }
        // The guards here and below prevent a wrap: 0 - 1 would become 0xFFFF and 0xFFFF + 1 would
        // become 0, both of them items that an unlimited run serves.
        if (c.low > 0) {
            const PrefRecordRun below = mapPrefTag(c.tag, static_cast<uint16_t>(c.low - 1));
            // A raw tag of 0 says that there is no run; the other two members are then 0 as well.
            EXPECT_EQ(below.rawTag, 0u);
            EXPECT_EQ(below.count, 0);
            EXPECT_EQ(below.firstIncidence, 0);
        }
        if (c.high < 0xFFFF) {
            EXPECT_EQ(mapPrefTag(c.tag, static_cast<uint16_t>(c.high + 1)).rawTag, 0u);
        }
    }
    EXPECT_EQ(mapPrefTag(0x534F4D53, 0).rawTag, 0u);
}

TEST_F(RecordRuns, LoadCopiesEveryRecordOfTheRunInIncidenceOrder) {
    for (const RunCase& c : runCases) {
        SCOPED_TRACE(c.tag);
        sim::reset();
        // Item 7 shows for the unlimited tags that the item does not shift the first incidence.
        // Limited tags use their upper end, so pfSN item 128 reads incidence 127.
        const uint16_t item = c.high == 0xFFFF ? 7 : c.high;
        const int16_t first = c.perItem ? static_cast<int16_t>(item - 1) : 0;
        for (int16_t k = 0; k < c.count; ++k) {
            const uint16_t incidence = static_cast<uint16_t>(first + k);
            sim::put(c.rawTag, 0xFFFE, incidence, record(static_cast<uint8_t>(k + 1)));
        }
        // The longest run, pfGG with 11 records, takes 132 bytes.
        const uint32_t runSize = static_cast<uint32_t>(c.count) * 12;
        std::vector<uint8_t> buffer(runSize, 0xAA);
        uint32_t size = runSize;
        kit::Block block = kit::itemBlock(item);
        EXPECT_EQ(FX_LoadEData(c.tag, block.data(), buffer.data(), &size, FRAMEWORK_VERSION), 1);
        EXPECT_EQ(size, runSize);
        for (int16_t k = 0; k < c.count; ++k) {
            EXPECT_EQ(std::vector<uint8_t>(buffer.begin() + 12 * k, buffer.begin() + 12 * (k + 1)),
                      record(static_cast<uint8_t>(k + 1)));
            const std::vector<sim::Call> loads = kit::recordCalls(
                "FX_LoadEData", c.rawTag, 0xFFFE, static_cast<uint16_t>(first + k));
            ASSERT_EQ(loads.size(), 1u);
            EXPECT_EQ(loads[0].args[5], 12);
            EXPECT_EQ(loads[0].version, 0x0F000200u);
        }
        // With one call found for each incidence, this total leaves no room for any other host
        // call.
        EXPECT_EQ(sim::trace().size(), static_cast<size_t>(c.count));
    }
}

TEST_F(RecordRuns, MultimeasureRestPreferencesCapacities) {
    sim::put(rawMM, 0xFFFE, 0, record(1));
    sim::put(rawMM, 0xFFFE, 1, record(2));
    kit::Block block = kit::itemBlock(3);

    uint8_t buffer[24];
    uint32_t size = 24;
    EXPECT_EQ(FX_LoadEData(tagMM, block.data(), buffer, &size, FRAMEWORK_VERSION), 1);
    EXPECT_EQ(size, 24u);
    EXPECT_EQ(std::vector<uint8_t>(buffer, buffer + 12), record(1));
    EXPECT_EQ(std::vector<uint8_t>(buffer + 12, buffer + 24), record(2));

    sim::clearTrace();
    std::fill(std::begin(buffer), std::end(buffer), 0xAA);
    // One byte less than two records is refused before the host is asked, and neither the size nor
    // the buffer changes.
    size = 23;
    EXPECT_EQ(FX_LoadEData(tagMM, block.data(), buffer, &size, FRAMEWORK_VERSION), 0);
    EXPECT_EQ(size, 23u);
    EXPECT_TRUE(
        std::all_of(std::begin(buffer), std::end(buffer), [](uint8_t b) { return b == 0xAA; }));
    EXPECT_TRUE(sim::trace().empty());

    // With a null buffer the starting size does not matter: the call reports 2 * 12 = 24 without
    // reading a record.
    size = 0;
    EXPECT_EQ(FX_LoadEData(tagMM, block.data(), nullptr, &size, FRAMEWORK_VERSION), 1);
    EXPECT_EQ(size, 24u);
    EXPECT_TRUE(sim::trace().empty());
}

TEST_F(RecordRuns, MissingRecordsOfARunReadAsZeros) {
    sim::put(rawMM, 0xFFFE, 0, record(1));
    kit::Block block = kit::itemBlock(0);
    uint8_t buffer[24];
    std::fill(std::begin(buffer), std::end(buffer), 0xAA);
    uint32_t size = 24;
    // The load succeeds although the second record is missing. The 0xAA fill would still be there
    // if its slice were skipped instead of zeroed.
    EXPECT_EQ(FX_LoadEData(tagMM, block.data(), buffer, &size, FRAMEWORK_VERSION), 1);
    EXPECT_EQ(std::vector<uint8_t>(buffer, buffer + 12), record(1));
    EXPECT_TRUE(std::all_of(buffer + 12, buffer + 24, [](uint8_t b) { return b == 0; }));
}

// Item 0 is the page-format field map, item 1 a run of four records, item 2 the host.
TEST_F(RecordRuns, PageFormatRoutesByItem) {
    const uint32_t tagPF = 0x70665046;
    for (uint16_t k = 0; k < 4; ++k) sim::put(0x6F743737, 0xFFFE, k, record(5));
    uint8_t buffer[48];
    uint32_t size = sizeof buffer;
    kit::Block item0 = kit::itemBlock(0);
    EXPECT_EQ(FX_LoadEData(tagPF, item0.data(), buffer, &size, FRAMEWORK_VERSION), 1);
    EXPECT_EQ(size, 48u);
    // The map and the run both deliver 48 bytes, so the size cannot tell them apart. The raw tags
    // in the trace do: item 0 reads 'ot14' and leaves 'ot77' alone.
    EXPECT_EQ(kit::recordCalls("FX_LoadEData", 0x6F743737, 0xFFFE, 0).size(), 0u);
    EXPECT_EQ(kit::recordCalls("FX_LoadEData", rawPrefTag('1', '4'), 0xFFFE, 0).size(), 1u);

    sim::clearTrace();
    kit::Block item1 = kit::itemBlock(1);
    EXPECT_EQ(FX_LoadEData(tagPF, item1.data(), buffer, &size, FRAMEWORK_VERSION), 1);
    EXPECT_EQ(size, 48u);
    EXPECT_EQ(sim::countCalls("FX_LoadEData"), 4);
    // The last of the four slices, bytes 36 to 47.
    EXPECT_EQ(std::vector<uint8_t>(buffer + 36, buffer + 48), record(5));

    sim::clearTrace();
    sim::put(tagPF, 2, 0, record(9));
    kit::Block item2 = kit::itemBlock(2);
    size = sizeof buffer;
    EXPECT_EQ(FX_LoadEData(tagPF, item2.data(), buffer, &size, FRAMEWORK_VERSION), 1);
    // The host's own record has twelve bytes, and that size replaces the 48 passed in.
    EXPECT_EQ(size, 12u);
    EXPECT_EQ(kit::recordCalls("FX_LoadEData", tagPF, 2, 0).size(), 1u);
    EXPECT_EQ(sim::trace().size(), 1u);
}

TEST_F(RecordRuns, StaffNamePreferencesByItem) {
    const uint32_t tagSN = 0x7066534E;
    const uint32_t rawSN = 0x6F743430;
    // Item 5 belongs to incidence 4, since the run counts from item 1.
    sim::put(rawSN, 0xFFFE, 4, record(3));
    uint8_t buffer[12];
    uint32_t size = sizeof buffer;
    kit::Block item5 = kit::itemBlock(5);
    EXPECT_EQ(FX_LoadEData(tagSN, item5.data(), buffer, &size, FRAMEWORK_VERSION), 1);
    EXPECT_EQ(std::vector<uint8_t>(buffer, buffer + 12), record(3));
    EXPECT_EQ(kit::recordCalls("FX_LoadEData", rawSN, 0xFFFE, 4).size(), 1u);
    // The items just outside 1 to 128. They reach the host under the caller's tag and item, and as
    // it holds no such record the load returns 0.
    for (uint16_t item : {0, 129}) {
        SCOPED_TRACE(item);
        sim::clearTrace();
        kit::Block block = kit::itemBlock(item);
        size = sizeof buffer;
        EXPECT_EQ(FX_LoadEData(tagSN, block.data(), buffer, &size, FRAMEWORK_VERSION), 0);
        EXPECT_EQ(kit::recordCalls("FX_LoadEData", tagSN, item, 0).size(), 1u);
        EXPECT_EQ(sim::trace().size(), 1u);
    }
}

TEST_F(RecordRuns, SaveWritesEverySliceAsItsRawRecord) {
    std::vector<uint8_t> buffer = record(1);
    const std::vector<uint8_t> second = record(2);
    buffer.insert(buffer.end(), second.begin(), second.end());
    kit::Block block = kit::itemBlock(0);
    EXPECT_EQ(FX_SaveEData(tagMM, block.data(), buffer.data(), 24, FRAMEWORK_VERSION), 1);
    // Bytes 0 to 11 go to incidence 0 and bytes 12 to 23 to incidence 1. Neither record has to
    // exist beforehand.
    EXPECT_EQ(sim::get(rawMM, 0xFFFE, 0), record(1));
    EXPECT_EQ(sim::get(rawMM, 0xFFFE, 1), record(2));
    const std::vector<sim::Call> saves = kit::callsOf("FX_SaveEData");
    ASSERT_EQ(saves.size(), 2u);
    EXPECT_EQ(saves[0].args[5], 12);
    EXPECT_EQ(saves[0].version, 0x0F000200u);

    sim::reset();
    // Both calls are refused before the first slice is written, so a short buffer cannot leave a
    // run half saved.
    EXPECT_EQ(FX_SaveEData(tagMM, block.data(), buffer.data(), 23, FRAMEWORK_VERSION), 0);
    EXPECT_EQ(FX_SaveEData(tagMM, block.data(), nullptr, 24, FRAMEWORK_VERSION), 0);
    EXPECT_TRUE(sim::trace().empty());
}

} // namespace
