// The version each record function hands the host, fitted to the record size.
#include <gtest/gtest.h>

#include <functional>

#include "tests/support/bindingkit.h"
#include "hostbinding/finalepdk.h"

namespace {

// Each case sends one tag, size and version through the plug-in's record functions and then reads
// the simulated host's trace to see which version arrived. The two tables are crossed, so the
// functions that load, save, create and walk records must all agree on every row. The later tests
// cover what the tables leave out: a load with no capacity, deletes, and whether results and bytes
// come back intact. All of them share the simulator's global state, so it has to be reset before
// each scenario.
const char* const textBlockWarning =
    "Warning to plug-in developer: EDTTextBlock2004 used with wrong version parameter";
const char* const shapeWarning =
    "Warning to plug-in developer: EDTShapeExpression2004 used with wrong version parameter";
const char* const gfholdWarning =
    "Warning to plug-in developer: EDTGfhold2004 used with wrong version parameter";

// One row of the table. With tag 0x534F4D53 and size 26, a given 0x09000000 must arrive as
// 0x0A000000, while 0x0F000200 is already high enough and stays. With size 24, both 0x01000000 and
// 0x0F000200 become 0x09000000.
struct VersionCase {
    uint32_t tag;
    uint32_t size;
    uint32_t given;
    uint32_t seen;
    // Null means the case must raise no alert at all; otherwise this is the exact text of the
    // single alert expected.
    const char* warning;
};

// Each layout on both sides of its boundary, and sizes no layout has.
const VersionCase versionCases[] = {
    {0x534F4D53, 26, 0x09000000, 0x0A000000, nullptr},
    {0x534F4D53, 26, 0x0F000200, 0x0F000200, nullptr},
    {0x534F4D53, 24, 0x0F000200, 0x09000000, nullptr},
    {0x534F4D53, 24, 0x01000000, 0x09000000, nullptr},
    {0x534F5353, 28, 0x05000000, 0x0A000000, nullptr},
    {0x534F5353, 28, 0x0F000200, 0x0F000200, nullptr},
    {0x4F025353, 28, 0x00000000, 0x0A000000, nullptr},
    {0x4F025353, 28, 0x0B000000, 0x0B000000, nullptr},
    {0x534F5353, 24, 0x01000000, 0x06000000, nullptr},
    {0x534F5353, 24, 0x0F000200, 0x0F000200, nullptr},
    {0x4F025353, 24, 0x05FFFFFF, 0x06000000, nullptr},
    {0x4F025353, 24, 0x06000001, 0x06000001, nullptr},
    {0x534F5353, 22, 0x0F000200, 0x05000000, nullptr},
    {0x534F5353, 22, 0x00000000, 0x05000000, nullptr},
    {0x4F025353, 22, 0xFFFFFFFF, 0x05000000, nullptr},
    {0x534F4953, 66, 0x0F000200, 0x05000000, nullptr},
    {0x534F4953, 66, 0x01000000, 0x05000000, nullptr},
    {0x534F4953, 102, 0x0F000200, 0x08000000, nullptr},
    {0x534F4953, 102, 0x00000000, 0x08000000, nullptr},
    {0x534F5458, 48, 0x0F000200, 0x08000000, nullptr},
    {0x534F5458, 48, 0x07000000, 0x07000000, nullptr},
    {0x534F5458, 26, 0x08000000, 0x09000000, textBlockWarning},
    {0x534F5458, 26, 0x09000000, 0x09000000, nullptr},
    {0x534F5458, 26, 0x0F000200, 0x0F000200, nullptr},
    {0x6F74444F, 12, 0x0F000200, 0x08000000, nullptr},
    {0x6F74444F, 12, 0x05000000, 0x05000000, nullptr},
    {0x6F74444F, 34, 0x00000000, 0x09000000, shapeWarning},
    {0x6F74444F, 34, 0x0A000000, 0x0A000000, nullptr},
    {0x53444746, 12, 0x08000001, 0x08000000, nullptr},
    {0x53444746, 12, 0x08000000, 0x08000000, nullptr},
    {0x53444746, 10, 0x08FFFFFF, 0x09000000, gfholdWarning},
    {0x53444746, 10, 0x09000000, 0x09000000, nullptr},
    {0x534F4953, 114, 0x0F000200, 0x0F000200, nullptr},
    {0x534F4D53, 25, 0x01000000, 0x01000000, nullptr},
    {0x534F5458, 34, 0x01000000, 0x01000000, nullptr},
};

// The name is more than a label: the test looks up the traced host call by it, so it must match
// the host function that the lambda reaches.
struct RecordFunction {
    const char* name;
    std::function<void(const VersionCase&, uint8_t* block, uint8_t* data)> call;
};

const RecordFunction recordFunctions[] = {
    {"FX_LoadEData",
     [](const VersionCase& c, uint8_t* block, uint8_t* data) {
         // The load takes its capacity through a pointer, so the const case needs a local copy to
         // point at.
         uint32_t capacity = c.size;
         FX_LoadEData(c.tag, block, data, &capacity, c.given);
     }},
    {"FX_SaveEData",
     [](const VersionCase& c, uint8_t* block, uint8_t* data) {
         FX_SaveEData(c.tag, block, data, c.size, c.given);
     }},
    {"FX_CreateEData",
     [](const VersionCase& c, uint8_t* block, uint8_t* data) {
         FX_CreateEData(c.tag, block, data, c.size, c.given);
     }},
    {"FX_NextEData",
     [](const VersionCase& c, uint8_t* block, uint8_t*) {
         // With null in place of the buffer, the version can only be fitted from the tag and the
         // size, yet the same rows must hold.
         FX_NextEData(c.tag, block, nullptr, c.size, c.given);
     }},
    {"FX_PreviousEData",
     [](const VersionCase& c, uint8_t* block, uint8_t*) {
         FX_PreviousEData(c.tag, block, nullptr, c.size, c.given);
     }},
};

TEST(RecordVersion, EveryRecordFunctionFitsTheVersionToTheSize) {
    for (const RecordFunction& function : recordFunctions) {
        for (const VersionCase& c : versionCases) {
            SCOPED_TRACE(testing::Message()
                         << function.name << " tag " << std::hex << c.tag << " size " << std::dec
                         << c.size << " version " << std::hex << c.given);
            sim::reset();
            kit::Block block = kit::itemBlock(1);
            // Must be at least as large as the biggest size in the table, which is 114.
            uint8_t data[128] = {};
            function.call(c, block.data(), data);

            // Filtering by name leaves out the alert call that the warning cases add to the trace.
            const std::vector<sim::Call> calls = kit::callsOf(function.name);
            ASSERT_EQ(calls.size(), 1u);
            EXPECT_EQ(calls[0].args[0], c.tag);
            EXPECT_EQ(calls[0].version, c.seen);
            if (c.warning == nullptr) {
                EXPECT_TRUE(sim::alerts().empty());
                continue;
            }
            EXPECT_EQ(sim::alerts(), std::vector<std::string>{c.warning});
            // The warning goes first, through the host's alert, and does not stop the call.
            ASSERT_EQ(sim::trace().size(), 2u);
            const sim::Call& alert = sim::trace()[0];
            EXPECT_EQ(alert.fn, "FX_AlertMessage");
            EXPECT_EQ(alert.args, (std::vector<int64_t>{0, 0, 0}));
            // The alert carries its own version, not the one from the case: a text block given
            // 0x08000000 still warns with 0x0F000200.
            EXPECT_EQ(alert.version, 0x0F000200u);
        }
    }
}

// A capacity of zero matches no layout, so 0x01000000 must arrive as given, even for tag
// 0x534F4D53, where sizes 24 and 26 would change it.
TEST(RecordVersion, LoadWithCapacityZeroKeepsTheVersion) {
    const uint32_t tags[] = {
        0x534F4D53, 0x534F5353, 0x4F025353, 0x534F4953, 0x534F5458, 0x6F74444F, 0x53444746};
    for (uint32_t tag : tags) {
        SCOPED_TRACE(tag);
        sim::reset();
        kit::Block block = kit::itemBlock(1);
        uint32_t capacity = 0;
        FX_LoadEData(tag, block.data(), nullptr, &capacity, 0x01000000);
        ASSERT_EQ(sim::countCalls("FX_LoadEData"), 1);
        EXPECT_EQ(sim::trace()[0].version, 0x01000000u);
        EXPECT_TRUE(sim::alerts().empty());
    }
}

// A delete has no size argument, so there is nothing to fit the version to.
TEST(RecordVersion, DeleteForwardsEveryVersionUnchanged) {
    const uint32_t versions[] = {0, 0x01000000, 0x08000000, 0x0F000200, 0xFFFFFFFF};
    for (uint32_t version : versions) {
        for (uint32_t tag : {0x534F4D53u, 0x534F5458u, 0x534F4953u}) {
            sim::reset();
            // The record is put back for each version because the previous pass deleted it.
            sim::put(tag, 1, 0, std::vector<uint8_t>(26, 1));
            kit::Block block = kit::itemBlock(1);
            EXPECT_EQ(FX_DeleteEData(tag, block.data(), version), 1);
            ASSERT_EQ(sim::trace().size(), 1u);
            EXPECT_EQ(sim::trace()[0].version, version);
            EXPECT_FALSE(sim::get(tag, 1, 0).has_value());
        }
    }
}

TEST(RecordVersion, ResultsAndRecordsPassThrough) {
    sim::reset();
    std::vector<uint8_t> measure(26);
    // Bytes 1 to 26 all differ, so a shifted or shortened copy would show in the comparison.
    for (size_t i = 0; i < measure.size(); ++i) measure[i] = static_cast<uint8_t>(i + 1);
    kit::Block block = kit::itemBlock(4);
    EXPECT_EQ(FX_SaveEData(0x534F4D53, block.data(), measure.data(), 26, FRAMEWORK_VERSION), 1);
    uint8_t loaded[26] = {};
    uint32_t size = sizeof loaded;
    EXPECT_EQ(FX_LoadEData(0x534F4D53, block.data(), loaded, &size, FRAMEWORK_VERSION), 1);
    EXPECT_EQ(size, 26u);
    EXPECT_EQ(std::vector<uint8_t>(loaded, loaded + 26), measure);
    kit::Block missing = kit::itemBlock(5);
    // Nothing was saved under item 5, so the host's 0 must come back unchanged.
    EXPECT_EQ(FX_LoadEData(0x534F4D53, missing.data(), loaded, &size, FRAMEWORK_VERSION), 0);
}

} // namespace
