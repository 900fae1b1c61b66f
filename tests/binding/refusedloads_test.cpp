// Loads the host refuses although it wrote into the buffer. For the two
// tags whose records the host fills before it fails, the bytes decide; for
// every other tag the refusal stands. The host's FX_LoadEData is this
// suite's own, which writes one byte and answers as told.
#include <gtest/gtest.h>

#include <vector>

#include "abi/fxcall.h"
#include "hostbinding/finalepdk.h"
#include "tests/binding/hostlookups.h"

namespace {

// What the host does on its next loads: write `value` at byte `at` of the
// buffer (nothing when at is negative) and answer `result`.
struct LoadScript {
    int32_t at;
    uint8_t value;
    int16_t result;
};
LoadScript script;
int32_t hostLoads = 0;

int16_t FXCALL scriptedLoad(uint32_t, void*, void* data, uint32_t*, uint32_t) {
    ++hostLoads;
    if (data != nullptr && script.at >= 0) static_cast<uint8_t*>(data)[script.at] = script.value;
    return script.result;
}

class RefusedLoads : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        plantExport("FX_LoadEData", reinterpret_cast<void*>(&scriptedLoad));
    }
    void SetUp() override { hostLoads = 0; }
};

TEST_F(RefusedLoads, BytesWrittenIntoTheClearedRecordCountAsALoad) {
    const struct {
        uint32_t tag;
        uint32_t capacity;
        int32_t at;
        int16_t expected;
    } cases[] = {
        {0x4F044958, 48, 0, 1},
        {0x4F044958, 48, 47, 1},
        {0x4F044958, 60, 48, 0}, // past the 48 bytes that count
        {0x4F044958, 48, -1, 0},
        {0x4F096649, 108, 107, 1},
        {0x4F096649, 120, 108, 0},
        {0x4F096649, 108, -1, 0},
        {0x534F4D53, 26, 0, 0}, // any other tag: the host's answer
        {0x534F5344, 66, 5, 0}, // no stand-in either: the host refuses it too
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << std::hex << c.tag << std::dec << " byte " << c.at);
        hostLoads = 0;
        script = {c.at, 0x5A, 0};
        std::vector<uint8_t> buffer(c.capacity, 0xAA);
        uint8_t block[8] = {1, 0, 0, 0, 0, 0, 0, 0};
        uint32_t size = c.capacity;
        EXPECT_EQ(FX_LoadEData(c.tag, block, buffer.data(), &size, FRAMEWORK_VERSION), c.expected);
        EXPECT_EQ(hostLoads, c.tag == 0x534F5344 ? 2 : 1);
    }
}

// A nonzero answer is believed, and the record loaded by a second identical call.
TEST_F(RefusedLoads, AcceptedClearedRecordIsLoadedAgain) {
    for (uint32_t tag : {0x4F044958u, 0x4F096649u}) {
        SCOPED_TRACE(tag);
        hostLoads = 0;
        script = {-1, 0, 1};
        std::vector<uint8_t> buffer(108, 0xAA);
        uint8_t block[8] = {1, 0, 0, 0, 0, 0, 0, 0};
        uint32_t size = 108;
        EXPECT_EQ(FX_LoadEData(tag, block, buffer.data(), &size, FRAMEWORK_VERSION), 1);
        EXPECT_EQ(hostLoads, 2);
    }
}

} // namespace

namespace {

// The host writes the record's number into the block and the delivered size
// through the size pointer; without either it would write through null.
TEST_F(RefusedLoads, NoBlockOrNoSizeFailsWithoutAskingTheHost) {
    script = {-1, 0, 1};
    std::vector<uint8_t> block(8, 0);
    std::vector<uint8_t> data(64, 0);
    uint32_t size = 64;
    for (uint32_t tag : {0x534F4D53u, 0x4F044958u, 0x534F5344u, 0x70664D4Du}) {
        EXPECT_EQ(FX_LoadEData(tag, nullptr, data.data(), &size, FRAMEWORK_VERSION), 0) << tag;
        EXPECT_EQ(FX_LoadEData(tag, block.data(), data.data(), nullptr, FRAMEWORK_VERSION), 0)
            << tag;
        EXPECT_EQ(FX_LoadEData(tag, nullptr, nullptr, nullptr, FRAMEWORK_VERSION), 0) << tag;
    }
    EXPECT_EQ(hostLoads, 0);
    EXPECT_EQ(size, 64u);
    // With both, the same call reaches the host.
    EXPECT_EQ(FX_LoadEData(0x534F4D53, block.data(), data.data(), &size, FRAMEWORK_VERSION), 1);
    EXPECT_EQ(hostLoads, 1);
}

} // namespace
