// Start Rar Aveda in the staff layout: the system running across the start
// measure is cut there, later systems, staff lists and freeze records follow,
// and the system that begins the piece takes the first system's indent.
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

// The record a system should hold: the bytes it was built from (its pattern
// follows the system it came from) with the given measures and indent.
struct ExpectedSystem {
    uint16_t from;
    System fields;
};

struct SplitCase {
    const char* name;
    int16_t start;
    std::map<uint16_t, ExpectedSystem> systems;
    std::map<uint16_t, std::vector<int16_t>> staffLists;
    std::map<int16_t, int16_t> freezeEnds; // first measure -> end
    int layoutUpdates;                     // the splitter's, then the dispatch's
};

// Systems 1 [1,5) 2 [5,9) 3 [9,13); system 1 has the indent every piece starts with.
const std::vector<System> kThreeSystems = {{1, 5, 120}, {5, 9, 0}, {9, 13, 40}};

const SplitCase kSplitCases[] = {
    {"InsideSecondSystem",
     7,
     {{1, {1, {1, 5, 120}}}, {2, {2, {5, 7, 0}}}, {3, {2, {7, 9, 120}}}, {4, {3, {9, 13, 40}}}},
     {{1, {10, 11}}, {2, {20, 21}}, {3, {20, 21}}, {4, {30, 31}}},
     {{1, 5}, {5, 7}, {7, 9}, {9, 13}},
     3},
    {"WhereASystemStarts",
     9,
     {{1, {1, {1, 5, 120}}}, {2, {2, {5, 9, 0}}}, {3, {3, {9, 13, 120}}}},
     {{1, {10, 11}}, {2, {20, 21}}, {3, {30, 31}}},
     {{1, 5}, {5, 9}, {9, 13}},
     3},
    {"InsideTheFirstSystem",
     3,
     {{1, {1, {1, 3, 120}}}, {2, {1, {3, 5, 120}}}, {3, {2, {5, 9, 0}}}, {4, {3, {9, 13, 40}}}},
     {{1, {10, 11}}, {2, {10, 11}}, {3, {20, 21}}, {4, {30, 31}}},
     {{1, 3}, {3, 5}, {5, 9}, {9, 13}},
     3},
};

class SystemSplit : public ::testing::TestWithParam<SplitCase> {
protected:
    void SetUp() override {
        sim::reset();
        putMeasures(12);
        putSystems(kThreeSystems);
    }
};

TEST_P(SystemSplit, LeavesTheLayoutRecordsByteForByte) {
    const SplitCase& c = GetParam();
    const Snapshot before = snapshot();

    ASSERT_EQ(invoke(kStartRarAveda, {c.start, c.start}), 1);

    ASSERT_EQ(sim::keys(kSystemTag).size(), c.systems.size());
    for (const auto& [number, expected] : c.systems) {
        auto record = sim::get(kSystemTag, number, 0);
        ASSERT_TRUE(record) << "system " << number;
        EXPECT_EQ(*record, systemRecord(expected.from, expected.fields)) << "system " << number;
    }
    for (const auto& [number, staves] : c.staffLists) {
        EXPECT_EQ(staffRecords(number), staffRecordsFor(staves)) << "staff list " << number;
    }
    ASSERT_EQ(sim::keys(kFreezeTag).size(), c.freezeEnds.size());
    for (const auto& [first, end] : c.freezeEnds) {
        auto record = sim::get(kFreezeTag, static_cast<uint16_t>(first), 0);
        ASSERT_TRUE(record) << "freeze record at " << first;
        Bytes expected;
        auto old = before.at(0).find({kFreezeTag, static_cast<uint32_t>(first), 0, 0});
        if (old != before.at(0).end()) {
            expected = old->second; // an existing record changes its end only
            put16(expected, 0x00, static_cast<uint16_t>(end));
        } else {
            expected = freezeRecord(end); // a new one is exactly the end, 1 and zeros
        }
        EXPECT_EQ(*record, expected) << "freeze record at " << first;
    }
    EXPECT_EQ(sim::countCalls("FX_UpdateLayout"), c.layoutUpdates);
}

INSTANTIATE_TEST_SUITE_P(StartRarAveda,
                         SystemSplit,
                         ::testing::ValuesIn(kSplitCases),
                         [](const auto& info) { return std::string(info.param.name); });

// When system 1 cannot be read for its indent, the new piece's system cannot
// get it: the command fails and the split is put back.
TEST(StartRarAvedaSystems, UnreadableFirstSystemFailsTheCommand) {
    auto build = [] {
        sim::reset();
        putMeasures(12);
        putSystems({{1, 5, 120}, {5, 9, 33}, {9, 13, 40}});
    };
    build();
    ASSERT_EQ(invoke(kStartRarAveda, {7, 7}), 1);
    // The indent step reads the new piece's system, then system 1, then saves.
    int32_t loads = 0, indentLoad = 0;
    const auto& calls = sim::trace();
    for (size_t i = 0; i + 1 < calls.size(); ++i) {
        if (calls[i].fn != "FX_LoadEData") continue;
        ++loads;
        const bool systemOne = calls[i].args.at(0) == kSystemTag && calls[i].args.at(1) == 1;
        const bool thenSaved =
            calls[i + 1].fn == "FX_SaveEData" && calls[i + 1].args.at(0) == kSystemTag;
        if (systemOne && thenSaved) indentLoad = loads;
    }
    ASSERT_GT(indentLoad, 0);

    build();
    const Snapshot before = snapshot();
    sim::failCall("FX_LoadEData", indentLoad);
    ASSERT_EQ(invoke(kStartRarAveda, {7, 7}), 0);
    EXPECT_EQ(snapshot(), before);
}

// A start past the document's last measure, where no system reaches: no
// piece can start there, and nothing is written.
TEST(StartRarAvedaSystems, WritesNothingWhenNoSystemReachesTheStart) {
    sim::reset();
    putMeasures(12);
    putSystems(kThreeSystems);
    ASSERT_EQ(invoke(kStartRarAveda, {20, 20}), 0);
    for (const sim::Call& call : sim::trace()) {
        EXPECT_NE(call.fn, "FX_SaveEData");
        EXPECT_NE(call.fn, "FX_CreateEData");
        EXPECT_NE(call.fn, "FX_DeleteEData");
    }
}

// Each linked part has its own layout and is split by its own systems; the
// measure marks and the numbering are shared and change once.
TEST(StartRarAvedaSystems, SplitsEveryLinkedPartByItsOwnSystems) {
    sim::reset();
    putMeasures(12);
    putNumberRegion({1, 12, 1});
    putSystems(kThreeSystems);
    sim::addPart(1);
    sim::addPart(4);
    sim::setCurrentPart(1);
    putSystems({{1, 9, 90}, {9, 13, 0}});
    sim::setCurrentPart(4);
    putSystems({{1, 7, 70}, {7, 13, 5}});
    sim::setCurrentPart(1); // the user works in part 1

    ASSERT_EQ(invoke(kStartRarAveda, {7, 8}), 1);

    EXPECT_EQ(sim::currentPart(), 1);
    sim::setCurrentPart(0);
    EXPECT_EQ(getSystem(2)->end, 7);
    EXPECT_EQ(getSystem(3)->first, 7);
    EXPECT_EQ(getSystem(3)->indent, 120);
    EXPECT_EQ(sim::keys(kSystemTag).size(), 4u);
    sim::setCurrentPart(1);
    EXPECT_EQ(getSystem(1)->end, 7);
    EXPECT_EQ(getSystem(2)->first, 7);
    EXPECT_EQ(getSystem(2)->end, 9);
    EXPECT_EQ(getSystem(2)->indent, 90);
    EXPECT_EQ(getSystem(3)->first, 9);
    EXPECT_EQ(staffList(2), (std::vector<int16_t>{10, 11}));
    EXPECT_EQ(staffList(3), (std::vector<int16_t>{20, 21}));
    sim::setCurrentPart(4);
    EXPECT_EQ(sim::keys(kSystemTag).size(), 2u); // a system already starts at 7
    EXPECT_EQ(getSystem(2)->indent, 70);

    ASSERT_EQ(numberRegions().size(), 2u);
    EXPECT_EQ(measureFlags(7)->me & 0x8000, 0x8000);
    // One layout before and one after the split in each of three parts, then the final one.
    EXPECT_EQ(sim::countCalls("FX_UpdateLayout"), 7);
    for (int16_t part : {0, 1, 4}) EXPECT_EQ(sim::layoutRequests(part), part == 1 ? 3 : 2);
}

// A second run finds a system starting at the start measure: nothing more is split.
TEST(StartRarAvedaSystems, SecondRunSplitsNoFurtherSystem) {
    sim::reset();
    putMeasures(12);
    putSystems(kThreeSystems);
    ASSERT_EQ(invoke(kStartRarAveda, {7, 7}), 1);
    const auto afterFirst = systemsOfPart();
    const auto listsAfterFirst = staffRecords(4);

    ASSERT_EQ(invoke(kStartRarAveda, {7, 7}), 1);

    const auto afterSecond = systemsOfPart();
    ASSERT_EQ(afterSecond.size(), afterFirst.size());
    for (const auto& [number, system] : afterFirst) {
        EXPECT_EQ(afterSecond.at(number).first, system.first);
        EXPECT_EQ(afterSecond.at(number).end, system.end);
        EXPECT_EQ(afterSecond.at(number).indent, system.indent);
    }
    EXPECT_EQ(staffRecords(4), listsAfterFirst);
}

// Hosts before per-system staff lists keep one list for the document; a system
// flagged as having its own list still has it moved with it.
TEST(StartRarAvedaSystems, OlderHostsMoveOnlyTheListsTheyKeep) {
    sim::reset();
    putMeasures(12);
    putSystems(kThreeSystems);
    putStaffList(0, {1, 2, 3});
    Bytes own = systemRecord(3, kThreeSystems[2]);
    put16(own, 0x0A, 0x4000);
    sim::put(kSystemTag, 3, 0, own);

    ASSERT_EQ(invoke(kStartRarAveda, {7, 7}, kHostVersion2011), 1);

    EXPECT_EQ(staffList(0), (std::vector<int16_t>{1, 2, 3}));
    EXPECT_EQ(staffList(4), (std::vector<int16_t>{30, 31})); // system 3 moved up with its own list
    EXPECT_EQ(getSystem(4)->first, 9);
}

} // namespace
} // namespace cmdtest
