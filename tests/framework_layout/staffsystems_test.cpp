#include <memory>
#include <vector>

#include "framework/layout/musicregion.h"
#include "framework/layout/staffsystems.h"
#include "tests/framework_layout/layoutfixture.h"

namespace {

const uint32_t kSystemTag = 0x534F5353;
const uint32_t kStaffTag = 0x534F4975;
const uint32_t kFreezeTag = 0x6F74464D;
const uint32_t kMeasureTag = 0x534F4D53;

// Cases fill this by position, so moving a member changes the meaning of the brace lists below.
// The end measure is exclusive: first 5 and end 9 mean measures 5 to 8.
struct SystemWords {
    int16_t top, indent, bottom, first;
    uint16_t flags;
    int16_t end, scaleA, scaleB;
};

// The 28 bytes start from a pattern, so bytes that no member covers, such as those at 0x04 and
// 0x0E, hold known values and a stray write to them shows when whole records are compared.
Bytes SystemRecord(const SystemWords& w) {
    Bytes record = Pattern(28);
    Put16(record, 0x00, static_cast<uint16_t>(w.top));
    Put16(record, 0x02, static_cast<uint16_t>(w.indent));
    Put16(record, 0x06, static_cast<uint16_t>(w.bottom));
    Put16(record, 0x08, static_cast<uint16_t>(w.first));
    Put16(record, 0x0A, w.flags);
    Put16(record, 0x0C, static_cast<uint16_t>(w.end));
    Put16(record, 0x12, static_cast<uint16_t>(w.scaleA));
    Put16(record, 0x16, static_cast<uint16_t>(w.scaleB));
    return record;
}

// Puts one record per staff, with the staff number at 0x00 and the vertical position at 0x08. The
// index is the staff's place in the list, top staff first, and positions grow more negative
// further down, as in {{4, 0}, {1, -300}}.
void PutStaffList(uint16_t item, const std::vector<std::pair<int16_t, int32_t>>& staves) {
    for (size_t i = 0; i < staves.size(); ++i) {
        Bytes record = Pattern(24);
        Put16(record, 0x00, static_cast<uint16_t>(staves[i].first));
        Put32(record, 0x08, static_cast<uint32_t>(staves[i].second));
        sim::put(kStaffTag, item, static_cast<uint16_t>(i), record);
    }
}

class StaffSystemTest : public LayoutTest {
protected:
    // Loads system `item` after storing it with the given words.
    void LoadSystem(uint16_t item, const SystemWords& words) {
        sim::put(kSystemTag, item, 0, SystemRecord(words));
        ASSERT_TRUE(system.Load(item));
    }
    FCStaffSystem system;
};

// The flags are clear, so whether this system has a staff list of its own rests on the host
// version alone.
const SystemWords kPlain = {0, 0, 0, 5, 0, 9, 0, 0};

TEST_F(StaffSystemTest, AccessorsReadAndWriteTheirWordsOnly) {
    LoadSystem(2, {-10, 120, -20, 5, 0, 9, 100, 6144});
    EXPECT_EQ(system.GetIndent(), 120);
    EXPECT_EQ(system.GetFirstMeasure(), 5);
    EXPECT_EQ(system.GetEndMeasure(), 9);
    system.SetIndent(-7);
    system.SetFirstMeasure(6);
    system.SetEndMeasure(11);
    ASSERT_TRUE(system.Save());
    // Compares all 28 bytes: the three changed words must hold the new values, -7 being stored as
    // 0xFFF9, and the rest must be as they were loaded.
    EXPECT_EQ(Stored(kSystemTag, 2), SystemRecord({-10, -7, -20, 6, 0, 11, 100, 6144}));
}

TEST_F(StaffSystemTest, CalcRegionCoversTheSystem) {
    RunningFinaleVersion = 0x10000000;
    LoadSystem(2, kPlain);
    // Slots follow the place in the list and not the staff number: staves 4, 1 and 9 take slots 1,
    // 2 and 3.
    PutStaffList(2, {{4, 0}, {1, -300}, {9, -600}});
    FCMusicRegion region;
    ASSERT_TRUE(system.CalcRegion(&region));
    EXPECT_EQ(region.GetStartInstrumentList(), 2);
    EXPECT_EQ(region.GetEndInstrumentList(), 2);
    EXPECT_EQ(region.GetStartSlot(), 1);
    EXPECT_EQ(region.GetEndSlot(), 3);
    EXPECT_EQ(region.GetStartMeasure(), 5);
    // The record's end measure is exclusive and a region's is inclusive, so 9 becomes 8.
    EXPECT_EQ(region.GetEndMeasure(), 8);
    EXPECT_EQ(region.GetStartMeasurePos(), 0);
    EXPECT_EQ(region.GetEndMeasurePos(), 0x7FFFFFFF);
    EXPECT_TRUE(region.IsCurrentDocument());
}

struct RefusedRegion {
    const char* name;
    uint32_t version;
    SystemWords words;
    bool withStaves;
};

class StaffSystemRegionRefused : public StaffSystemTest,
                                 public ::testing::WithParamInterface<RefusedRegion> {};

// A refusal must return false and may not leave a half-filled region behind for the caller.
TEST_P(StaffSystemRegionRefused, LeavesTheRegionAlone) {
    const RefusedRegion& c = GetParam();
    RunningFinaleVersion = c.version;
    LoadSystem(2, c.words);
    if (c.withStaves) PutStaffList(2, {{4, 0}});
    EREGION before = {};
    // Gives the 20 bytes the different values 1 to 20, so that clearing or changing a single field
    // shows.
    for (int i = 0; i < 20; ++i) before.bytes[i] = static_cast<uint8_t>(i + 1);
    FCMusicRegion region(&before);
    EXPECT_FALSE(system.CalcRegion(&region));
    EXPECT_EQ(Bytes(region.GetEnigmaRegion()->bytes, region.GetEnigmaRegion()->bytes + 20),
              Bytes(before.bytes, before.bytes + 20));
}

// Each row breaks one condition and meets the others. In the first, a host below 0x10000000 and a
// clear 0x4000 flag mean the system has no list of its own, even though records for item 2 exist.
// In the last, the system is entitled to its own list but the list is empty.
const RefusedRegion kRefusals[] = {
    {"sharedStaffList", 0x0F000200, kPlain, true},
    {"firstMeasureZero", 0x10000000, {0, 0, 0, 0, 0, 9, 0, 0}, true},
    {"endMeasureZero", 0x10000000, {0, 0, 0, 5, 0, 0, 0, 0}, true},
    {"noStaves", 0x10000000, kPlain, false},
};

INSTANTIATE_TEST_SUITE_P(Cases, StaffSystemRegionRefused, ::testing::ValuesIn(kRefusals), ByName());

TEST_F(StaffSystemTest, OwnStaffListFlagCountsOnOlderHosts) {
    RunningFinaleVersion = 0x0F000200;
    // This is the host version that sharedStaffList is refused on; the 0x4000 flag alone turns the
    // answer round.
    LoadSystem(2, {0, 0, 0, 5, 0x4000, 9, 0, 0});
    PutStaffList(2, {{4, 0}});
    FCMusicRegion region;
    EXPECT_TRUE(system.CalcRegion(&region));
    EXPECT_EQ(region.GetEndMeasure(), 8);
}

// The expected values follow from optimized: true means the list of item 2 is read, false that of
// item 0.
struct StaffListCase {
    const char* name;
    uint32_t version;
    uint16_t flags;
    bool optimized;
};

class StaffListChoice : public StaffSystemTest,
                        public ::testing::WithParamInterface<StaffListCase> {};

// The document-wide list (item 0) holds staff 11 on top, the system's own
// list (item 2) staff 22: what is read shows which list was chosen.
TEST_P(StaffListChoice, ReadsTheListTheHostVersionAndFlagName) {
    const StaffListCase& c = GetParam();
    RunningFinaleVersion = c.version;
    LoadSystem(2, {0, 0, 0, 5, c.flags, 9, 0, 0});
    PutStaffList(0, {{11, 0}, {12, -200}});
    PutStaffList(2, {{22, 0}, {23, -300}, {24, -900}});

    EXPECT_EQ(system.IsOptimized(), c.optimized);
    // The caller owns the returned collection, hence the unique_ptr.
    std::unique_ptr<FCSystemStaves> staves(system.CreateSystemStaves());
    ASSERT_NE(staves, nullptr);
    EXPECT_STREQ(staves->ClassName(), "FCSystemStaves");
    ASSERT_EQ(staves->GetCount(), c.optimized ? 3 : 2);
    auto* top = static_cast<FCSystemStaff*>(staves->GetItemAt(0));
    EXPECT_STREQ(top->ClassName(), "FCSystemStaff");
    EXPECT_EQ(top->GetLoadedSize(), 24);
    // Block word 0 holds the item number the staff was read from, so it names the chosen list
    // directly.
    EXPECT_EQ(top->GetBlockWord(0), c.optimized ? 2 : 0);
    // Staff lists are read per system only.
    EXPECT_FALSE(top->LoadFirst());
    EXPECT_EQ(top->GetStaff(), c.optimized ? 22 : 11);
    EXPECT_EQ(system.GetTopStaff(), c.optimized ? 22 : 11);
    // The span is the last staff's position with its sign turned: -900 in the system's own list,
    // -200 in the shared one.
    EXPECT_EQ(system.CalcStavesSpan(), c.optimized ? 900 : 200);
}

// A system uses its own list when the version is 0x10000000 or higher or when flag 0x4000 is set.
// 0x0FFFFFFF is the last version on the older side of that limit.
const StaffListCase kStaffLists[] = {
    {"olderHostShared", 0x0F000200, 0x0000, false},
    {"olderHostOwnList", 0x0F000200, 0x4000, true},
    {"boundaryHost", 0x0FFFFFFF, 0x0000, false},
    {"newerHostAlwaysOwn", 0x10000000, 0x0000, true},
};

INSTANTIATE_TEST_SUITE_P(Cases, StaffListChoice, ::testing::ValuesIn(kStaffLists), ByName());

TEST_F(StaffSystemTest, StavesSpanIsTheLastStaffsDistance) {
    RunningFinaleVersion = 0x10000000;
    LoadSystem(1, kPlain);
    // With no staff records both answers are 0. The list put in below counts without another Load,
    // so it is not cached with the system.
    EXPECT_EQ(system.CalcStavesSpan(), 0);
    EXPECT_EQ(system.GetTopStaff(), 0);
    PutStaffList(1, {{1, 0}, {2, -1440}});
    EXPECT_EQ(system.CalcStavesSpan(), 1440);
}

struct HeightCase {
    const char* name;
    SystemWords words;
    int32_t lastStaffPos;
    int32_t scaled, unscaled;
};

class StaffSystemHeight : public StaffSystemTest,
                          public ::testing::WithParamInterface<HeightCase> {};

// The height starts from v, the negated bottom word minus the last staff's position. If scaling is
// asked for and flag 0x0002 is set, v becomes v * scaleA * scaleB / 614400; the negated top word
// is added last. For halfScale, 1200 * 50 * 6144 / 614400 is 600, and 100 more gives 700, while
// the unscaled height is 1200 + 100.
TEST_P(StaffSystemHeight, Computes) {
    const HeightCase& c = GetParam();
    RunningFinaleVersion = 0x10000000;
    LoadSystem(3, c.words);
    PutStaffList(3, {{1, 0}, {2, c.lastStaffPos}});
    EXPECT_EQ(system.CalcHeight(true), c.scaled);
    EXPECT_EQ(system.CalcHeight(false), c.unscaled);
}

// Both the scaled quotient and its sum with the top word are held to the 32-bit range. The
// unscaled sum wraps: in saturatesLowWithTopWord, -2147483647 - 100 comes out as 2147483549. In
// negationWraps v is 10, and 10 - 32768 gives -32758.
const HeightCase kHeights[] = {
    // v = 1000 + 200; 1200 * 6144 * 100 / 614400 = 1200; + 100.
    {"example", {-100, 0, -200, 1, 0x0002, 5, 100, 6144}, -1000, 1300, 1300},
    {"halfScale", {-100, 0, -200, 1, 0x0002, 5, 50, 6144}, -1000, 700, 1300},
    {"withoutScalingFlag", {-100, 0, -200, 1, 0x0000, 5, 50, 6144}, -1000, 1300, 1300},
    // 1200 / 614400 truncates to 0.
    {"truncatesSmall", {-100, 0, -200, 1, 0x0002, 5, 1, 1}, -1000, 100, 1300},
    // v = -200: -200 * 300 / 614400 = -0.098 truncates toward zero, not down.
    {"truncatesTowardZero", {-100, 0, 200, 1, 0x0002, 5, 100, 3}, 0, 100, -100},
    // 100000 * 30000 * 30000 is far beyond 32 bits; the quotient is not.
    {"wideProduct", {0, 0, 0, 1, 0x0002, 5, 30000, 30000}, -100000, 146484375, 100000},
    // Quotients beyond the 32-bit range are held at its ends.
    {"saturatesHigh", {0, 0, 100, 1, 0x0002, 5, 32767, 32767}, -2147483647, 2147483647, 2147483547},
    {"saturatesLow",
     {0, 0, 0, 1, 0x0002, 5, 32767, 32767},
     2147483647,
     -2147483647 - 1,
     -2147483647},
    // A held height stays held when the top word is added to it.
    {"saturatesHighWithTopWord",
     {-100, 0, 100, 1, 0x0002, 5, 32767, 32767},
     -2147483647,
     2147483647,
     2147483647},
    {"saturatesLowWithTopWord",
     {100, 0, 0, 1, 0x0002, 5, 32767, 32767},
     2147483647,
     -2147483647 - 1,
     2147483549},
    // The 16-bit negation of -32768 is -32768 again.
    {"negationWraps", {-32768, 0, 0, 1, 0x0000, 5, 0, 0}, -10, -32758, -32758},
};

INSTANTIATE_TEST_SUITE_P(Cases, StaffSystemHeight, ::testing::ValuesIn(kHeights), ByName());

TEST_F(StaffSystemTest, PageBreakIsTheFirstMeasuresNewWordBit) {
    LoadSystem(1, kPlain);
    EXPECT_FALSE(system.HasPageBreak()); // measure 5 has no record
    Bytes measure = Zeros(26);
    // The page break is bit 0x0800 of the word at 0x10 in the measure record, found through the
    // system's first measure, 5.
    Put16(measure, 0x10, 0x0800);
    sim::put(kMeasureTag, 5, 0, measure);
    EXPECT_TRUE(system.HasPageBreak());
    // Sets every bit except 0x0800, so an answer based on the word merely being nonzero would fail
    // here.
    Put16(measure, 0x10, 0xF7FF);
    sim::put(kMeasureTag, 5, 0, measure);
    EXPECT_FALSE(system.HasPageBreak());
}

TEST_F(StaffSystemTest, ExistingFreezeRecordIsLoaded) {
    LoadSystem(1, kPlain);
    // Freeze records are keyed by the system's first measure, 5, and not by its item number, 1.
    sim::put(kFreezeTag, 5, 0, Pattern(12));
    std::unique_ptr<FCFreezeSystem> freeze(system.CreateFreezeSystem(false));
    ASSERT_NE(freeze, nullptr);
    EXPECT_EQ(freeze->GetItemNo(), 5);
    EXPECT_EQ(freeze->GetEndMeasure(), static_cast<int16_t>(Word(Pattern(12), 0)));
}

TEST_F(StaffSystemTest, MissingFreezeRecordWithoutCreateGivesNullAndWritesNothing) {
    LoadSystem(1, kPlain);
    // Drops the calls made while loading, so the counts below cover CreateFreezeSystem alone.
    sim::clearTrace();
    EXPECT_EQ(system.CreateFreezeSystem(false), nullptr);
    EXPECT_EQ(sim::countCalls("FX_SaveEData"), 0);
    EXPECT_EQ(sim::countCalls("FX_CreateEData"), 0);
    EXPECT_TRUE(sim::keys(kFreezeTag).empty());
}

TEST_F(StaffSystemTest, MissingFreezeRecordWithCreateGivesAnUnsavedOne) {
    LoadSystem(1, kPlain);
    sim::clearTrace();
    std::unique_ptr<FCFreezeSystem> freeze(system.CreateFreezeSystem(true));
    ASSERT_NE(freeze, nullptr);
    // The new object exists in memory only; the record appears in the store once Save is called.
    EXPECT_EQ(sim::countCalls("FX_SaveEData"), 0);
    EXPECT_TRUE(sim::keys(kFreezeTag).empty());
    EXPECT_EQ(freeze->GetItemNo(), 5);
    EXPECT_EQ(freeze->GetBlockWord(1), 0);
    ASSERT_TRUE(freeze->Save());
    Bytes expected = Zeros(12);
    // The end measure 9 is taken over from the system, and the word at 0x02 is 1 without the test
    // setting it.
    Put16(expected, 0x00, 9);
    Put16(expected, 0x02, 1);
    EXPECT_EQ(Stored(kFreezeTag, 5), expected);
}

TEST_F(StaffSystemTest, NoFreezeRecordForASystemWithoutMeasures) {
    // Freeze records are filed under the first measure, so with 0 there is no key to use and even
    // asking for creation gives null.
    LoadSystem(1, {0, 0, 0, 0, 0, 9, 0, 0});
    EXPECT_EQ(system.CreateFreezeSystem(true), nullptr);
}

// Without a usable end measure the new record ends where the measures end:
// at the first measure that has no record, the exclusive end used elsewhere.
TEST_F(StaffSystemTest, FreezeRecordWithoutEndMeasureEndsAtTheLastMeasure) {
    // The end measure of 0 turns the search to the measure records: 1 to 7 exist, so 8 is the
    // first one missing.
    LoadSystem(1, {0, 0, 0, 5, 0, 0, 0, 0});
    for (uint16_t m = 1; m <= 7; ++m) sim::put(kMeasureTag, m, 0, Zeros(26));
    std::unique_ptr<FCFreezeSystem> freeze(system.CreateFreezeSystem(true));
    ASSERT_NE(freeze, nullptr);
    EXPECT_EQ(freeze->GetEndMeasure(), 8);
}

using FreezeSystemTest = LayoutTest;

TEST_F(FreezeSystemTest, NewRecordCanBeSavedWithoutLoading) {
    FCFreezeSystem freeze;
    EXPECT_STREQ(freeze.ClassName(), "FCFreezeSystem");
    EXPECT_EQ(freeze.GetLoadedSize(), 12);
    EXPECT_FALSE(freeze.LoadFirst());
    // A fresh object is all zeros apart from the 1 at 0x02, so the end measure is the one value to
    // set before SaveAs files it under item 9.
    freeze.SetEndMeasure(13);
    ASSERT_TRUE(freeze.SaveAs(9));
    Bytes expected = Zeros(12);
    Put16(expected, 0x00, 13);
    Put16(expected, 0x02, 1);
    EXPECT_EQ(Stored(kFreezeTag, 9), expected);
}

using StaffSystemsTest = LayoutTest;

TEST_F(StaffSystemsTest, LoadAllHoldsEverySystemInOrder) {
    // Neighbouring systems share a boundary: each end measure is the next system's first, 5 and
    // then 9, which gives the 1 + 4 * i checked below.
    sim::put(kSystemTag, 1, 0, SystemRecord({0, 50, 0, 1, 0, 5, 0, 0}));
    sim::put(kSystemTag, 2, 0, SystemRecord({0, 0, 0, 5, 0, 9, 0, 0}));
    sim::put(kSystemTag, 3, 0, SystemRecord({0, 0, 0, 9, 0, 13, 0, 0}));
    FCStaffSystems systems;
    systems.LoadAll();
    EXPECT_STREQ(systems.ClassName(), "FCStaffSystems");
    ASSERT_EQ(systems.GetCount(), 3);
    for (int i = 0; i < 3; ++i) {
        auto* s = static_cast<FCStaffSystem*>(systems.GetItemAt(i));
        EXPECT_STREQ(s->ClassName(), "FCStaffSystem");
        EXPECT_EQ(s->GetItemNo(), i + 1);
        EXPECT_EQ(s->GetFirstMeasure(), 1 + 4 * i);
    }
}

TEST_F(StaffSystemsTest, FullLayoutAsksForPageOneWithoutFlag) {
    FCStaffSystems systems;
    sim::clearTrace();
    systems.UpdateFullLayout();
    ASSERT_EQ(sim::countCalls("FX_UpdateLayout"), 1);
    // Taking the last call is valid because the ASSERT above has stopped the test if none was
    // recorded.
    const sim::Call& call = sim::trace().back();
    EXPECT_EQ(call.fn, "FX_UpdateLayout");
    EXPECT_EQ(call.args, (std::vector<int64_t>{1, 0}));
    EXPECT_EQ(call.version, 0x0F000200u);
    EXPECT_EQ(sim::layoutRequests(0), 1);
}

} // namespace
