// The misbehaviour a hostile-host test can ask for, and that reset ends it.
#include <vector>

#include "tests/simhost/hostfixture.h"

namespace {

// Asks the host for one kind of false answer at a time and checks that callers of the FX_
// functions really see it. Each hook stays in force until its script runs out or clearHooks or
// reset ends it.
class HostileTest : public HostTest {};

TEST_F(HostileTest, LoadCanReportASizeOtherThanWhatItDelivered) {
    sim::put(kSOMS, 1, 0, {1, 2, 3, 4});
    for (uint32_t forced : {0u, 1000u}) {
        sim::overrideLoadSize(kSOMS, forced);
        uint8_t buffer[2] = {0, 0};
        Block b = block(1, 0);
        uint32_t size = 2;
        ASSERT_EQ(FX_LoadEData(kSOMS, b.data(), buffer, &size, kVer), 1);
        EXPECT_EQ(size, forced);
        // Two of the four stored bytes fit, whatever size claims.
        EXPECT_EQ(buffer[1], 2); // still no more than the capacity
    }
    sim::clearHooks();
    uint8_t buffer[4];
    Block b = block(1, 0);
    uint32_t size = 4;
    FX_LoadEData(kSOMS, b.data(), buffer, &size, kVer);
    EXPECT_EQ(size, 4u);
}

TEST_F(HostileTest, ScriptedPartWalkRepeatsOrNeverEnds) {
    sim::addPart(1);
    sim::scriptNextPartIDs({1, 1, -1}, false);
    std::vector<int16_t> answers;
    for (int i = 0; i < 4; ++i) answers.push_back(FX_GetNextPartID(0, kVer));
    EXPECT_EQ(answers, (std::vector<int16_t>{1, 1, -1, 1})); // then the real walk again

    sim::scriptNextPartIDs({1, 0}, true);
    int16_t id = 0;
    // With true the script starts over when used up, so the answers run 1, 0, 1, 0 and a walk
    // waiting for -1 would not end.
    for (int i = 0; i < 50; ++i) {
        id = FX_GetNextPartID(id, kVer);
        ASSERT_NE(id, -1);
    }
}

TEST_F(HostileTest, StalledNextSucceedsWithoutMoving) {
    sim::put(kSOMS, 1, 0, {1});
    sim::put(kSOMS, 2, 0, {1});
    sim::stallNextEData(kSOMS);
    Block b = block(1, 0);
    EXPECT_EQ(FX_NextEData(kSOMS, b.data(), nullptr, 0, kVer), 1);
    EXPECT_EQ(b, block(1, 0));
    sim::reset();
    // The reset dropped the records along with the stall.
    sim::put(kSOMS, 2, 0, {1});
    EXPECT_EQ(FX_NextEData(kSOMS, b.data(), nullptr, 0, kVer), 1);
    EXPECT_EQ(b, block(2, 0));
}

} // namespace
