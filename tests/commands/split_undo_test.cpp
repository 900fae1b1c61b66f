// Start Rar Aveda when the host refuses a write of a system split: the split
// is undone, record by record, the part's layout ends as it was read, and
// the command fails with the document as it was; when the host refuses the
// undoing too, the command fails and writes nothing more.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/commands/named_cases.h"
#include "tests/support/plugin_under_test.h"
#include "tests/support/score_records.h"
#include "simhost/simhost.h"

namespace cmdtest {
namespace {

constexpr int16_t kStart = 7;
constexpr int16_t kUsersPart = 1;

// The score's systems 1 [1,5) 2 [5,9) 3 [9,13), each with its freeze record
// and staff list; the start measure 7 cuts system 2. Part 1 already has a
// system beginning at 7. The user works in part 1.
void putTwoPartDocument() {
    sim::reset();
    putMeasures(12);
    putNumberRegion({1, 12, 1});
    putSystems({{1, 5, 120}, {5, 9, 0}, {9, 13, 40}});
    sim::addPart(kUsersPart);
    sim::setCurrentPart(kUsersPart);
    putSystems({{1, 7, 80}, {7, 13, 0}});
}

bool isLayoutTag(uint32_t tag) {
    return tag == kSystemTag || tag == kSystemStaffTag || tag == kFreezeTag;
}

// The systems, staff lists and freeze records of one part, by address.
std::map<std::vector<uint32_t>, Bytes> layoutOf(const Snapshot& snapshot, int16_t part) {
    std::map<std::vector<uint32_t>, Bytes> layout;
    for (const auto& [key, bytes] : snapshot.at(part)) {
        if (isLayoutTag(key.front())) layout[key] = bytes;
    }
    return layout;
}

// A record write the host received: its function and which call of that
// function it was, counted from the start of the run.
struct Write {
    std::string fn;
    int32_t nth;
    size_t at; // position in the trace
};

bool isWrite(const sim::Call& call) {
    return call.fn == "FX_SaveEData" || call.fn == "FX_CreateEData" || call.fn == "FX_DeleteEData";
}

// Writes of layout records in the score from trace position `from` on, up to
// the next layout update: a split's writes, or the undoing of them.
std::vector<Write> scoreLayoutWrites(const std::vector<sim::Call>& calls, size_t from) {
    std::map<std::string, int32_t> seen;
    std::vector<Write> writes;
    bool inScore = false;
    for (size_t i = 0; i < calls.size(); ++i) {
        const sim::Call& call = calls[i];
        const int32_t nth = ++seen[call.fn];
        if (i < from) continue;
        if (call.fn == "FX_UpdateLayout" && call.part == 0) {
            if (inScore || from > 0) break;
            inScore = true; // the layout the split starts with
            continue;
        }
        if (call.part == 0 && isWrite(call) && isLayoutTag(static_cast<uint32_t>(call.args.at(0))))
            writes.push_back({call.fn, nth, i});
    }
    return writes;
}

std::vector<sim::Call> run(int32_t result = 1) {
    sim::clearTrace();
    EXPECT_EQ(invoke(kStartRarAveda, {kStart, kStart}), result);
    return sim::trace();
}

// Every write of the score's split refused in turn, and with it each write
// of its undoing in turn: the retry of the refused put-back takes, so the
// document ends byte for byte as it was read, and the command fails.
TEST(SplitUndo, ARefusedPutBackIsTakenOnItsRetry) {
    putTwoPartDocument();
    const Snapshot before = snapshot();
    const std::vector<Write> split = scoreLayoutWrites(run(), 0);
    ASSERT_GT(split.size(), 8u);

    int undone = 0;
    for (const Write& refused : split) {
        putTwoPartDocument();
        sim::failCall(refused.fn, refused.nth);
        const std::vector<Write> undo = scoreLayoutWrites(run(0), refused.at + 1);
        for (const Write& putBack : undo) {
            const std::string where = refused.fn + " #" + std::to_string(refused.nth) +
                                      " refused, then " + putBack.fn + " #" +
                                      std::to_string(putBack.nth);
            putTwoPartDocument();
            sim::failCall(refused.fn, refused.nth);
            sim::failCall(putBack.fn, putBack.nth);
            sim::clearTrace();
            EXPECT_EQ(invoke(kStartRarAveda, {kStart, kStart}), 0) << where;
            EXPECT_EQ(snapshot(), before) << where;
            EXPECT_EQ(sim::currentPart(), kUsersPart) << where;
            EXPECT_EQ(sim::openEdits(), 0) << where;
            ++undone;
        }
    }
    // Every refused write has something to undo.
    EXPECT_GE(undone, static_cast<int>(split.size()));
}

// The second half's freeze record is refused (the split is undone), and the
// first half's freeze record, already written, cannot be put back at once.
struct RefusedPutBack {
    const char* name;
    int refusals;      // of the first half's freeze record as it is put back
    bool freezeAsRead; // the first half's freeze record ends as read
};

const RefusedPutBack kRefusedPutBacks[] = {
    {"RefusedOnceThenTaken", 1, true},
    {"RefusedTwiceLeftAsWritten", 2, false},
};

class SplitUndoRefused : public ::testing::TestWithParam<RefusedPutBack> {};

TEST_P(SplitUndoRefused, EveryOtherRecordIsPutBackAndTheOutcomeReported) {
    const RefusedPutBack& c = GetParam();
    const std::vector<uint32_t> firstHalfFreeze = {kFreezeTag, 5, 0, 0};
    putTwoPartDocument();
    const Snapshot before = snapshot();

    // The save of the second half's freeze record, at the start measure.
    int32_t saves = 0, secondHalfFreeze = 0;
    for (const sim::Call& call : run()) {
        if (call.fn != "FX_SaveEData") continue;
        ++saves;
        if (call.part == 0 && call.args.at(0) == kFreezeTag && call.args.at(1) == kStart)
            secondHalfFreeze = saves;
    }
    ASSERT_GT(secondHalfFreeze, 0);

    // Undone latest first: the second half's freeze record (a delete: there
    // was none), system 3, then the first half's freeze record.
    putTwoPartDocument();
    sim::clearTrace();
    sim::failCall("FX_SaveEData", secondHalfFreeze);
    for (int k = 1; k <= c.refusals; ++k) sim::failCall("FX_SaveEData", secondHalfFreeze + 1 + k);
    EXPECT_EQ(invoke(kStartRarAveda, {kStart, kStart}), 0);

    int freezeFiveSaves = 0;
    for (const sim::Call& call : sim::trace()) {
        if (call.fn == "FX_SaveEData" && call.part == 0 && call.args.at(0) == kFreezeTag &&
            call.args.at(1) == 5)
            ++freezeFiveSaves;
    }
    EXPECT_EQ(freezeFiveSaves, 3) << "the split's write, the put-back and its one retry";

    const Snapshot after = snapshot();
    auto expected = layoutOf(before, 0);
    if (!c.freezeAsRead) put16(expected[firstHalfFreeze], 0x00, kStart); // the split's value
    EXPECT_EQ(layoutOf(after, 0), expected);
    EXPECT_EQ(sim::currentPart(), kUsersPart);
    EXPECT_EQ(sim::openEdits(), 0);
    // The score was laid out again after the split either way.
    EXPECT_EQ(sim::layoutRequests(0), 2);
    // The command ended with the score: the user's part, the measures and
    // the numbering are as they were, and no final layout was asked for.
    EXPECT_EQ(after.at(kUsersPart), before.at(kUsersPart));
    EXPECT_EQ(sim::layoutRequests(kUsersPart), 0);
    EXPECT_EQ(sim::countCalls("FX_UpdateLayout"), 2);
}

INSTANTIATE_TEST_SUITE_P(StartRarAveda,
                         SplitUndoRefused,
                         ::testing::ValuesIn(kRefusedPutBacks),
                         [](const auto& info) { return std::string(info.param.name); });

// A damaged document holds a freeze record at the start measure, inside the
// system to be cut. Whichever write of the split the host refuses, the undo
// puts that record back byte for byte, with the rest of the layout.
TEST(SplitUndo, AStrayFreezeRecordAtTheStartIsPutBack) {
    auto build = [] {
        putTwoPartDocument();
        sim::setCurrentPart(0);
        sim::put(kFreezeTag, kStart, 0, patterned(12, 0x70));
        sim::setCurrentPart(kUsersPart);
    };
    build();
    const Snapshot before = snapshot();
    const std::vector<Write> split = scoreLayoutWrites(run(), 0);
    ASSERT_GT(split.size(), 8u);
    for (const Write& refused : split) {
        const std::string where = refused.fn + " #" + std::to_string(refused.nth) + " refused";
        build();
        sim::failCall(refused.fn, refused.nth);
        EXPECT_EQ(invoke(kStartRarAveda, {kStart, kStart}), 0) << where;
        const auto score = layoutOf(snapshot(), 0);
        EXPECT_EQ(score, layoutOf(before, 0)) << where;
        const auto stray = score.find({kFreezeTag, kStart, 0, 0});
        ASSERT_NE(stray, score.end()) << where;
        EXPECT_EQ(stray->second, patterned(12, 0x70)) << where;
    }
}

} // namespace
} // namespace cmdtest
