// The host's trace: complete and in order however often it is read, bounded
// or switched off for long runs without losing count or faults, and keeping
// the records handed in when asked to.
#include <string>
#include <vector>

#include "tests/simhost/hostfixture.h"

namespace {

using Bytes = std::vector<uint8_t>;

class TraceTest : public HostTest {};

// Four calls of different shapes: record arguments, a text, no arguments, two words.
void makeFourCalls() {
    Block b = block(4, 0);
    Bytes data{5, 6, 7};
    FX_SaveEData(kSOMS, b.data(), data.data(), 3, kVer);
    FX_AlertMessage(1, 2, 3, "careful", kVer);
    FX_StartFinaleEdit("", kVer);
    FX_UpdateLayout(0, 1, 0x0A000000);
}

TEST_F(TraceTest, ReadingBetweenCallsKeepsEveryCallWithItsOwnArgumentsAndText) {
    Block b = block(4, 0);
    Bytes data{5, 6, 7};
    FX_SaveEData(kSOMS, b.data(), data.data(), 3, kVer);
    // Reading here, with three calls still to come, is the point of the test: a read that emptied
    // or froze the trace would break the count of four below.
    ASSERT_EQ(sim::trace().size(), 1u);
    FX_AlertMessage(1, 2, 3, "careful", kVer);
    FX_StartFinaleEdit("undo me", kVer);
    FX_UpdateLayout(0, 1, 0x0A000000);

    const std::vector<sim::Call>& calls = sim::trace();
    ASSERT_EQ(calls.size(), 4u);
    // The trace holds a pointer argument as its numeric address, so data must stay alive and
    // unresized between the call and this line.
    const int64_t dataAddress = static_cast<int64_t>(reinterpret_cast<uintptr_t>(data.data()));
    // The version is held apart from the arguments, so FX_UpdateLayout(0, 1, 0x0A000000) gives {0,
    // 1}. A save's block expands to its three words, here 4, 0, 0, which makes six arguments.
    const struct {
        const char* fn;
        std::vector<int64_t> args;
        std::string text;
        uint32_t version;
    } expected[] = {
        {"FX_SaveEData", {kSOMS, 4, 0, 0, dataAddress, 3}, "", kVer},
        {"FX_AlertMessage", {1, 2, 3}, "careful", kVer},
        {"FX_StartFinaleEdit", {}, "undo me", kVer},
        {"FX_UpdateLayout", {0, 1}, "", 0x0A000000},
    };
    for (size_t i = 0; i < calls.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(calls[i].fn, expected[i].fn);
        EXPECT_EQ(calls[i].args, expected[i].args);
        EXPECT_EQ(calls[i].text, expected[i].text);
        EXPECT_EQ(calls[i].version, expected[i].version);
        EXPECT_EQ(calls[i].part, 0);
    }
    EXPECT_EQ(sim::countCalls("FX_AlertMessage"), 1);
    EXPECT_EQ(sim::callsArrived(), 4u);

    sim::clearTrace();
    EXPECT_TRUE(sim::trace().empty());
    EXPECT_EQ(sim::callsArrived(), 0u);
    FX_UpdateLayout(2, 0, kVer);
    ASSERT_EQ(sim::trace().size(), 1u);
    EXPECT_EQ(sim::trace()[0].args, (std::vector<int64_t>{2, 0}));
}

TEST_F(TraceTest, ABoundKeepsTheFirstCallsCountsTheRestAndFaultsStillFire) {
    const struct {
        size_t bound;
        std::vector<std::string> kept;
    } cases[] = {
        {0, {}},
        {2, {"FX_SaveEData", "FX_AlertMessage"}},
        {10, {"FX_SaveEData", "FX_AlertMessage", "FX_StartFinaleEdit", "FX_UpdateLayout"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bound);
        sim::reset();
        sim::setTraceBound(c.bound);
        // The fault sits on the fourth call, which bounds 0 and 2 drop from the trace, so those
        // cases show that faults do not depend on a call being kept.
        sim::failCall("FX_UpdateLayout", 1);
        makeFourCalls();
        std::vector<std::string> kept;
        for (const sim::Call& call : sim::trace()) kept.push_back(call.fn);
        EXPECT_EQ(kept, c.kept);
        EXPECT_EQ(sim::callsArrived(), 4u);
        // The failed layout request was not counted, kept in the trace or not.
        EXPECT_EQ(sim::layoutRequests(0), 0);
        // The finale edit is the third call, past bounds 0 and 2, yet it still takes effect in the
        // host.
        EXPECT_EQ(sim::openEdits(), 1);
    }
    sim::reset();
    makeFourCalls();
    EXPECT_EQ(sim::trace().size(), 4u);
}

TEST_F(TraceTest, WrittenRecordsAreKeptBesideTheirCallsOnlyWhenAsked) {
    Bytes saved{1, 2, 3};
    Bytes created{9, 8};
    // Makes three calls, at trace indexes 0 to 2: a save, a load that hands in no record, and a
    // create. The indexes asked for below are these.
    const auto writeTwo = [&] {
        Block b = block(1, 0);
        FX_SaveEData(kSOMS, b.data(), saved.data(), 3, kVer);
        uint32_t size = 3;
        uint8_t buffer[3];
        FX_LoadEData(kSOMS, b.data(), buffer, &size, kVer);
        Block fresh = block(0xFFFF, 0xFFFF);
        FX_CreateEData(kSOMS, fresh.data(), created.data(), 2, kVer);
    };
    writeTwo();
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(sim::writtenRecord(i), nullptr) << i;

    sim::reset();
    sim::keepWrittenRecords(true);
    writeTwo();
    // Changing the caller's buffers afterwards does not change what was kept.
    saved.assign(3, 0);
    ASSERT_NE(sim::writtenRecord(0), nullptr);
    // saved now holds three zeros in the same storage, so a kept pointer instead of a copy would
    // show them here.
    EXPECT_EQ(*sim::writtenRecord(0), (Bytes{1, 2, 3}));
    // Records are indexed by call, so the load leaves a null at 1 and the create stays at 2.
    EXPECT_EQ(sim::writtenRecord(1), nullptr);
    ASSERT_NE(sim::writtenRecord(2), nullptr);
    EXPECT_EQ(*sim::writtenRecord(2), (Bytes{9, 8}));
    EXPECT_EQ(sim::writtenRecord(3), nullptr);

    sim::clearTrace();
    EXPECT_EQ(sim::writtenRecord(0), nullptr);
    // Keeping stays switched on across clearTrace(), as the non-null record below shows; the bound
    // of 1 leaves room for the save alone.
    sim::setTraceBound(1);
    writeTwo();
    ASSERT_NE(sim::writtenRecord(0), nullptr);
    EXPECT_EQ(sim::writtenRecord(2), nullptr); // its call was not kept
}

} // namespace
