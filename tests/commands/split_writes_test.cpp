// The split's write journal on its own: every kind of write it makes is put
// back as it was read, a put-back the host refuses once is asked again, and
// a staff list it cannot read whole is never taken for the list.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/layout/freezesystem.h"
#include "framework/layout/staffsystems.h"
#include "plugin/splitwrites.h"
#include "plugin/systemat.h"
#include "tests/commands/named_cases.h"
#include "tests/support/score_records.h"
#include "simhost/simhost.h"

namespace cmdtest {
namespace {

// Systems 1 [1,5) 2 [5,9) 3 [9,13), with staff lists {10 11} {20 21} {30 31}
// and a freeze record at each first measure.
class SplitWritesTest : public ::testing::Test {
protected:
    void SetUp() override {
        sim::reset();
        putMeasures(12);
        putSystems({{1, 5, 120}, {5, 9, 0}, {9, 13, 40}});
        systems.LoadAll();
        ASSERT_EQ(systems.GetCount(), 3);
    }

    FCStaffSystems systems;
};

int writesArrived() {
    return sim::countCalls("FX_SaveEData") + sim::countCalls("FX_CreateEData") +
           sim::countCalls("FX_DeleteEData");
}

TEST_F(SplitWritesTest, UndoPutsBackEveryKindOfWrite) {
    const Snapshot before = snapshot();
    const std::vector<Bytes> secondList = staffRecords(2);
    const std::vector<Bytes> thirdList = staffRecords(3);
    SplitWrites writes(systems, 1);
    writes.CoverLists(4);
    for (uint16_t list : {4, 3, 2}) ASSERT_TRUE(writes.ReadList(list)) << list;

    // A system over one that is stored, and one where none was.
    FCStaffSystem* second = SystemAt(systems, 1);
    second->SetEndMeasure(7);
    ASSERT_TRUE(writes.SaveSystem(second, 2));
    ASSERT_TRUE(writes.SaveSystem(SystemAt(systems, 2), 4));
    // A freeze record over one that is stored, and one where none was.
    FCFreezeSystem* asRead = writes.ReadFreeze(5);
    ASSERT_NE(asRead, nullptr);
    FCFreezeSystem firstHalf;
    firstHalf.CloneFrom(asRead);
    firstHalf.SetEndMeasure(7);
    ASSERT_TRUE(writes.SaveFreeze(&firstHalf, 5));
    EXPECT_EQ(writes.ReadFreeze(7), nullptr);
    FCFreezeSystem secondHalf;
    secondHalf.SetEndMeasure(9);
    ASSERT_TRUE(writes.SaveFreeze(&secondHalf, 7));
    // Lists moved up, highest first, as a split moves them: onto a number
    // that held none, then onto one that held a list.
    ASSERT_TRUE(writes.MoveListUp(3));
    ASSERT_TRUE(writes.MoveListUp(2));

    EXPECT_EQ(getSystem(2)->end, 7);
    EXPECT_EQ(getSystem(4)->first, 9);
    EXPECT_EQ(freezeEnd(5), 7);
    EXPECT_EQ(freezeEnd(7), 9);
    EXPECT_EQ(staffRecords(4), thirdList);
    EXPECT_EQ(staffRecords(3), secondList);

    EXPECT_TRUE(writes.Undo());
    EXPECT_EQ(snapshot(), before);
}

TEST_F(SplitWritesTest, AMovedListReplacesALongerOneWhole) {
    putStaffList(3, {30, 31, 32});
    const Snapshot before = snapshot();
    const std::vector<Bytes> secondList = staffRecords(2);
    SplitWrites writes(systems, 1);
    writes.CoverLists(3);
    ASSERT_TRUE(writes.ReadList(3));
    ASSERT_TRUE(writes.ReadList(2));
    ASSERT_TRUE(writes.MoveListUp(2));
    EXPECT_EQ(staffRecords(3), secondList) << "no staff of the longer list may stay behind";
    EXPECT_TRUE(writes.Undo());
    EXPECT_EQ(snapshot(), before);
}

TEST_F(SplitWritesTest, AListWithAStaffDeliveredShortIsNotRead) {
    sim::overrideLoadSize(kSystemStaffTag, 9);
    SplitWrites writes(systems, 1);
    writes.CoverLists(2);
    EXPECT_FALSE(writes.ReadList(2));
}

// Each read of the lists refused twice in a row, which the framework's one
// retry does not cover: a list reported read must be the whole list, or
// moving it would lose staves.
TEST_F(SplitWritesTest, AListReportedReadIsTheWholeList) {
    const std::vector<Bytes> secondList = staffRecords(2);
    sim::clearTrace();
    {
        SplitWrites clean(systems, 1);
        clean.CoverLists(3);
        ASSERT_TRUE(clean.ReadList(3) && clean.ReadList(2));
    }
    const int reads = sim::countCalls("FX_LoadEData");
    int refusedLists = 0;
    for (int nth = 1; nth <= reads; ++nth) {
        SCOPED_TRACE("reads " + std::to_string(nth) + " and the next of " + std::to_string(reads) +
                     " refused");
        sim::reset();
        putMeasures(12);
        putSystems({{1, 5, 120}, {5, 9, 0}, {9, 13, 40}});
        SplitWrites writes(systems, 1);
        writes.CoverLists(3);
        sim::failCallAndTheNext("FX_LoadEData", nth);
        const bool read = writes.ReadList(3) && writes.ReadList(2);
        sim::clearFaults();
        if (!read) {
            ++refusedLists;
            continue;
        }
        ASSERT_TRUE(writes.MoveListUp(2));
        EXPECT_EQ(staffRecords(3), secondList);
    }
    EXPECT_GT(refusedLists, 0) << "no refused read cut a list short";
}

struct RefusedPutBack {
    const char* name;
    const char* fn;
    bool forGood;
    bool restored;      // what Undo reports
    bool secondAsRead;  // system 2 as it was read again
    bool fourthRemoved; // the system written where none was, gone again
};

const RefusedPutBack kRefusedPutBacks[] = {
    {"SaveRefusedOnce", "FX_SaveEData", false, true, true, true},
    {"SaveRefusedForGood", "FX_SaveEData", true, false, false, true},
    {"DeleteRefusedOnce", "FX_DeleteEData", false, true, true, true},
    {"DeleteRefusedForGood", "FX_DeleteEData", true, false, true, false},
};

class SplitWritesRefused : public SplitWritesTest,
                           public ::testing::WithParamInterface<RefusedPutBack> {};

// Undo puts back system 4 (by deleting it) and then system 2 (by saving it).
TEST_P(SplitWritesRefused, EachRecordIsPutBackOnItsOwn) {
    const RefusedPutBack& c = GetParam();
    const Bytes secondAsRead = *sim::get(kSystemTag, 2, 0);
    SplitWrites writes(systems, 1);
    FCStaffSystem* second = SystemAt(systems, 1);
    second->SetEndMeasure(7);
    ASSERT_TRUE(writes.SaveSystem(second, 2));
    ASSERT_TRUE(writes.SaveSystem(SystemAt(systems, 2), 4));

    if (c.forGood) {
        sim::failCallsFrom(c.fn, 1);
    } else {
        sim::failCall(c.fn, 1);
    }
    EXPECT_EQ(writes.Undo(), c.restored);
    sim::clearFaults();
    EXPECT_EQ(*sim::get(kSystemTag, 2, 0) == secondAsRead, c.secondAsRead);
    EXPECT_EQ(!sim::get(kSystemTag, 4, 0).has_value(), c.fourthRemoved);
}

INSTANTIATE_TEST_SUITE_P(SplitWrites,
                         SplitWritesRefused,
                         ::testing::ValuesIn(kRefusedPutBacks),
                         [](const auto& info) { return std::string(info.param.name); });

// The journal puts back the walk's own objects for the systems after the
// cut, so one kept beyond its walk's owner takes the walk with it.
TEST_F(SplitWritesTest, AJournalPutsBackFromTheWalkItKeeps) {
    const Snapshot before = snapshot();
    std::unique_ptr<SplitWrites> writes;
    {
        auto walk = std::make_unique<FCStaffSystems>();
        walk->LoadAll();
        writes = std::make_unique<SplitWrites>(*walk, 1);
        // Systems 2 and 3 renumbered: 3 is put back from the walk's object.
        ASSERT_TRUE(writes->SaveSystem(SystemAt(*walk, 2), 4));
        ASSERT_TRUE(writes->SaveSystem(SystemAt(*walk, 1), 3));
        writes->KeepWalk(std::move(walk));
    }
    EXPECT_TRUE(writes->Undo());
    EXPECT_EQ(snapshot(), before);
}

TEST_F(SplitWritesTest, UndoneWritesAreNotUndoneTwice) {
    SplitWrites writes(systems, 1);
    EXPECT_TRUE(writes.Undo()) << "nothing written is nothing to put back";
    ASSERT_TRUE(writes.SaveSystem(SystemAt(systems, 2), 4));
    EXPECT_TRUE(writes.Undo());
    putSystem(4, {13, 14, 0}); // a record the journal never wrote
    sim::clearTrace();
    EXPECT_TRUE(writes.Undo());
    EXPECT_EQ(writesArrived(), 0);
    EXPECT_TRUE(sim::get(kSystemTag, 4, 0).has_value());
}

} // namespace
} // namespace cmdtest
