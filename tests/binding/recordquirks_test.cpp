// The three tags whose loads work around the host, hostile sizes written back
// by the host, and which saves of preference tags are mapped.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/support/bindingkit.h"
#include "hostbinding/finalepdk.h"

namespace {

const uint32_t tag48 = 0x4F044958;
const uint32_t tag108 = 0x4F096649;
const uint32_t tagSOSD = 0x534F5344;
// Only the presence of this record counts: the caller receives zeros, not its bytes.
const uint32_t tagStandIn = 0x6F745344;
const uint32_t tagMMPrefs = 0x70664D4D;
const uint32_t tagMMRaw = 0x6F743235;

// The longest record made here runs from 1 to 108, so no byte wraps round to 0 and could be taken
// for a cleared one.
std::vector<uint8_t> counting(size_t size, uint8_t first) {
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(first + i);
    return bytes;
}

// The end is exclusive, so two neighbouring checks can share the same bound.
bool allEqual(const uint8_t* from, const uint8_t* to, uint8_t value) {
    return std::all_of(from, to, [value](uint8_t b) { return b == value; });
}

class RecordQuirks : public ::testing::Test {
protected:
    void SetUp() override { sim::reset(); }
};

// A present record is loaded by two identical host calls.
TEST_F(RecordQuirks, ClearedRecordsLoadWhenPresent) {
    for (uint32_t size : {48u, 108u}) {
        const uint32_t tag = size == 48 ? tag48 : tag108;
        SCOPED_TRACE(size);
        sim::reset();
        const std::vector<uint8_t> record = counting(size, 1);
        sim::put(tag, 2, 0, record);
        kit::Block block = kit::itemBlock(2);
        std::vector<uint8_t> buffer(size, 0xAA);
        uint32_t capacity = size;
        EXPECT_EQ(FX_LoadEData(tag, block.data(), buffer.data(), &capacity, 0x0F000200), 1);
        EXPECT_EQ(buffer, record);
        EXPECT_EQ(capacity, size);
        const std::vector<sim::Call> loads = kit::callsOf("FX_LoadEData");
        ASSERT_EQ(loads.size(), 2u);
        // Equal arguments and version mean that the second call repeats the request in full, with
        // the same capacity as the first.
        EXPECT_EQ(loads[1].args, loads[0].args);
        EXPECT_EQ(loads[1].version, loads[0].version);
    }
}

TEST_F(RecordQuirks, ClearedRecordsAreZeroWhenTheHostRefuses) {
    for (uint32_t size : {48u, 108u}) {
        const uint32_t tag = size == 48 ? tag48 : tag108;
        SCOPED_TRACE(size);
        sim::reset();
        kit::Block block = kit::itemBlock(2);
        // Eight bytes more than the record, to show that clearing stops at the record's size even
        // if the caller offers more.
        std::vector<uint8_t> buffer(size + 8, 0xAA);
        uint32_t capacity = size + 8;
        EXPECT_EQ(FX_LoadEData(tag, block.data(), buffer.data(), &capacity, 0x0F000200), 0);
        EXPECT_TRUE(allEqual(buffer.data(), buffer.data() + size, 0));
        EXPECT_TRUE(allEqual(buffer.data() + size, buffer.data() + size + 8, 0xAA));
        // The repeated call follows a success only; after a refusal the host is not asked again.
        EXPECT_EQ(sim::countCalls("FX_LoadEData"), 1);
    }
}

// A caller that asks for less than the record gets no write past its capacity.
TEST_F(RecordQuirks, ClearingStaysInsideTheCallersCapacity) {
    kit::Block block = kit::itemBlock(2);
    uint8_t buffer[48];
    std::fill(std::begin(buffer), std::end(buffer), 0xAA);
    // Here the capacity is the smaller bound: of the 48 bytes in a record only the first 20 may be
    // cleared.
    uint32_t capacity = 20;
    EXPECT_EQ(FX_LoadEData(tag48, block.data(), buffer, &capacity, 0x0F000200), 0);
    EXPECT_TRUE(allEqual(buffer, buffer + 20, 0));
    EXPECT_TRUE(allEqual(buffer + 20, buffer + 48, 0xAA));
}

TEST_F(RecordQuirks, PresentSOSDLoadsByTwoHostCalls) {
    const std::vector<uint8_t> record = counting(66, 9);
    sim::put(tagSOSD, 3, 1, record);
    kit::Block block = kit::itemBlock(3, 1);
    uint8_t buffer[66] = {};
    uint32_t capacity = sizeof buffer;
    EXPECT_EQ(FX_LoadEData(tagSOSD, block.data(), buffer, &capacity, 0x0F000200), 1);
    EXPECT_EQ(std::vector<uint8_t>(buffer, buffer + 66), record);
    const std::vector<sim::Call> loads = kit::recordCalls("FX_LoadEData", tagSOSD, 3, 1);
    ASSERT_EQ(loads.size(), 2u);
    EXPECT_EQ(loads[1].args, loads[0].args);
    EXPECT_EQ(loads[1].version, loads[0].version);
    EXPECT_TRUE(kit::recordCalls("FX_LoadEData", tagStandIn, 3, 0).empty());
}

// The first min(capacity, 66) bytes become zeros; the size is left as it was.
TEST_F(RecordQuirks, MissingSOSDWithItsStandInReadsAsZeros) {
    sim::put(tagStandIn, 3, 0, counting(12, 1));
    // The values around 66 test the boundary: 67 and 66 both clear 66 bytes, 65 clears 65.
    const struct {
        uint32_t capacity;
        uint32_t cleared;
    } cases[] = {{100, 66}, {67, 66}, {66, 66}, {65, 65}, {40, 40}, {1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.capacity);
        sim::clearTrace();
        kit::Block block = kit::itemBlock(3, 5);
        uint8_t buffer[100];
        std::fill(std::begin(buffer), std::end(buffer), 0xAA);
        uint32_t capacity = c.capacity;
        EXPECT_EQ(FX_LoadEData(tagSOSD, block.data(), buffer, &capacity, 0x0F000200), 1);
        EXPECT_TRUE(allEqual(buffer, buffer + c.cleared, 0));
        EXPECT_TRUE(allEqual(buffer + c.cleared, buffer + 100, 0xAA));
        EXPECT_EQ(capacity, c.capacity);
        // The stand-in is looked for at incidence 0, 12 bytes, the framework version.
        const std::vector<sim::Call> standIn = kit::recordCalls("FX_LoadEData", tagStandIn, 3, 0);
        ASSERT_EQ(standIn.size(), 1u);
        EXPECT_EQ(standIn[0].args[5], 12);
        EXPECT_EQ(standIn[0].version, 0x0F000200u);
    }
}

TEST_F(RecordQuirks, MissingSOSDWithoutBufferReports66) {
    sim::put(tagStandIn, 3, 0, counting(12, 1));
    kit::Block block = kit::itemBlock(3);
    uint32_t capacity = 0;
    EXPECT_EQ(FX_LoadEData(tagSOSD, block.data(), nullptr, &capacity, 0x0F000200), 1);
    EXPECT_EQ(capacity, 66u);
}

TEST_F(RecordQuirks, MissingSOSDWithoutStandInFails) {
    kit::Block block = kit::itemBlock(3);
    uint8_t buffer[66];
    std::fill(std::begin(buffer), std::end(buffer), 0xAA);
    uint32_t capacity = sizeof buffer;
    EXPECT_EQ(FX_LoadEData(tagSOSD, block.data(), buffer, &capacity, 0x0F000200), 0);
    // Unlike the two cleared tags, a refused SOSD load leaves the buffer as it was.
    EXPECT_TRUE(allEqual(buffer, buffer + 66, 0xAA));
}

// Whatever size the host claims to have delivered, the binding's own copies
// stay inside its 12-byte records and the caller's buffer.
TEST_F(RecordQuirks, OversizedSizesFromTheHostAreNotTrusted) {
    sim::put(tagStandIn, 3, 0, counting(12, 1));
    sim::put(tagMMRaw, 0xFFFE, 0, counting(12, 1));
    sim::put(tagMMRaw, 0xFFFE, 1, counting(12, 13));
    // 4096 exceeds every buffer in this test, so a copy length or a reported size taken from it
    // would show.
    sim::overrideLoadSize(tagStandIn, 4096);
    sim::overrideLoadSize(tagMMRaw, 4096);

    kit::Block block = kit::itemBlock(3);
    uint8_t sosd[66];
    uint32_t capacity = sizeof sosd;
    EXPECT_EQ(FX_LoadEData(tagSOSD, block.data(), sosd, &capacity, 0x0F000200), 1);
    EXPECT_EQ(capacity, 66u);

    // The last eight bytes lie beyond the capacity passed in and must keep their fill.
    uint8_t prefs[24 + 8];
    std::fill(std::begin(prefs), std::end(prefs), 0xAA);
    capacity = 24;
    EXPECT_EQ(FX_LoadEData(tagMMPrefs, block.data(), prefs, &capacity, 0x0F000200), 1);
    EXPECT_EQ(capacity, 24u);
    EXPECT_EQ(std::vector<uint8_t>(prefs, prefs + 24), counting(24, 1));
    EXPECT_TRUE(allEqual(prefs + 24, prefs + 32, 0xAA));
}

TEST_F(RecordQuirks, PreferenceSavesBefore0x08000000GoToTheHostUnmapped) {
    const std::vector<uint8_t> prefs = counting(24, 1);
    kit::Block block = kit::itemBlock(1);
    // The limit is tested from both sides. 0x07FFFFFF is the last version sent on unchanged, under
    // the caller's tag and item, and 0x08000000 below is the first to be split into raw records.
    EXPECT_EQ(
        FX_SaveEData(tagMMPrefs, block.data(), const_cast<uint8_t*>(prefs.data()), 24, 0x07FFFFFF),
        1);
    EXPECT_EQ(kit::recordCalls("FX_SaveEData", tagMMPrefs, 1, 0).size(), 1u);
    EXPECT_EQ(sim::trace().size(), 1u);

    sim::reset();
    EXPECT_EQ(
        FX_SaveEData(tagMMPrefs, block.data(), const_cast<uint8_t*>(prefs.data()), 24, 0x08000000),
        1);
    EXPECT_TRUE(kit::recordCalls("FX_SaveEData", tagMMPrefs, 1, 0).empty());
    // The bytes 1 to 24 are cut in half, so the second record starts with 13.
    EXPECT_EQ(sim::get(tagMMRaw, 0xFFFE, 0), counting(12, 1));
    EXPECT_EQ(sim::get(tagMMRaw, 0xFFFE, 1), counting(12, 13));
}

TEST_F(RecordQuirks, PreferenceLoadsAreMappedWhateverTheVersion) {
    sim::put(tagMMRaw, 0xFFFE, 0, counting(12, 1));
    kit::Block block = kit::itemBlock(1);
    // Loads have no such limit: even version 0, and the value just below the one for saves, go to
    // the raw records.
    for (uint32_t version : {0u, 0x07FFFFFFu, 0x0F000200u}) {
        sim::clearTrace();
        uint8_t prefs[24];
        uint32_t capacity = sizeof prefs;
        EXPECT_EQ(FX_LoadEData(tagMMPrefs, block.data(), prefs, &capacity, version), 1);
        EXPECT_TRUE(kit::recordCalls("FX_LoadEData", tagMMPrefs, 1, 0).empty());
        // One call for each record of the run. Only the first record exists, yet the load returns
        // 1.
        EXPECT_EQ(kit::callsOf("FX_LoadEData").size(), 2u);
    }
}

} // namespace
