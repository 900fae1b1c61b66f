#include <memory>

#include "framework/layout/mmrests.h"
#include "tests/framework_layout/layoutfixture.h"

namespace {

const uint32_t kRestTag = 0x4F025849;
// The host keeps the 24-byte main record as two raw 12-byte records.
const uint32_t kMainRawTag = 0x6F743235; // 'ot25'
const uint32_t kFlagTag = 0x6F743833;    // 'ot83'
// The main and flag records share this raw item number, although the preferences are loaded as
// item 1.
const uint16_t kRawItem = 0xFFFE;

// The start measure is not among these bytes. The patterned rest of the record reveals a save that
// alters more than the end measure at 0x02.
Bytes Rest(uint16_t endMeasure) {
    Bytes record = Pattern(24);
    Put16(record, 0x02, endMeasure);
    return record;
}

// The two halves differ, pattern then zeros, so a swapped or repeated half would show in the
// joined record.
void PutMainRecord() {
    sim::put(kMainRawTag, kRawItem, 0, Pattern(12));
    sim::put(kMainRawTag, kRawItem, 1, Zeros(12));
}

// The pattern around the flag word at 0x08 must survive a save, which requires changing that word
// within the existing record.
Bytes FlagRecord(uint16_t flag) {
    Bytes record = Pattern(12);
    Put16(record, 0x08, flag);
    return record;
}

using MultiMeasureRestTest = LayoutTest;

struct RestWalk {
    const char* name;
    // Start measures, in ascending order. The test gives the rests end measures 4 and 8 higher.
    uint16_t first, second;
};

class MultiMeasureRestWalk : public LayoutTest, public ::testing::WithParamInterface<RestWalk> {};

// The walk starts behind item 0, so it finds the first rest wherever it starts.
TEST_P(MultiMeasureRestWalk, LoadAllHoldsEveryRest) {
    const RestWalk& c = GetParam();
    sim::put(kRestTag, c.first, 0, Rest(static_cast<uint16_t>(c.first + 4)));
    sim::put(kRestTag, c.second, 0, Rest(static_cast<uint16_t>(c.second + 8)));
    FCMultiMeasureRests rests;
    sim::clearTrace();
    rests.LoadAll();
    EXPECT_STREQ(rests.ClassName(), "FCMultiMeasureRests");
    ASSERT_EQ(rests.GetCount(), 2);
    auto* first = static_cast<FCMultiMeasureRest*>(rests.GetItemAt(0));
    auto* second = static_cast<FCMultiMeasureRest*>(rests.GetItemAt(1));
    EXPECT_STREQ(first->ClassName(), "FCMultiMeasureRest");
    EXPECT_EQ(first->GetStartMeasure(), c.first);
    EXPECT_EQ(first->GetEndMeasure(), c.first + 4);
    EXPECT_EQ(second->GetStartMeasure(), c.second);
    EXPECT_EQ(second->GetEndMeasure(), c.second + 8);
    ASSERT_FALSE(sim::trace().empty());
    const sim::Call& start = sim::trace().front();
    EXPECT_EQ(start.fn, "FX_LoadEData");
    EXPECT_EQ(start.args[0], kRestTag);
    // Argument 1 is the item number, 0 for the start of the walk, and argument 5 the record size.
    EXPECT_EQ(start.args[1], 0);
    EXPECT_EQ(start.args[5], 24);
}

const RestWalk kRestWalks[] = {
    {"atMeasureOne", 1, 12},
    {"laterStart", 3, 12},
};

INSTANTIATE_TEST_SUITE_P(Cases, MultiMeasureRestWalk, ::testing::ValuesIn(kRestWalks), ByName());

TEST_F(MultiMeasureRestTest, LoadFirstWithoutRestsFails) {
    FCMultiMeasureRest rest;
    EXPECT_FALSE(rest.LoadFirst());
}

TEST_F(MultiMeasureRestTest, SplitWritesBothHalvesKeepingTheOtherBytes) {
    sim::put(kRestTag, 4, 0, Rest(12));
    FCMultiMeasureRest rest;
    ASSERT_TRUE(rest.Load(4));
    rest.SetEndMeasure(9);
    ASSERT_TRUE(rest.Save());
    // Changing the start measure changes the item, so the second save creates item 9 and leaves
    // the first half under item 4. The first half must be saved before this.
    rest.SetStartMeasure(9);
    rest.SetEndMeasure(12);
    ASSERT_TRUE(rest.Save());
    EXPECT_EQ(Stored(kRestTag, 4), Rest(9));
    EXPECT_EQ(Stored(kRestTag, 9), Rest(12));
}

TEST_F(MultiMeasureRestTest, SaveNewNeverCreates) {
    sim::put(kRestTag, 4, 0, Rest(12));
    FCMultiMeasureRest rest;
    ASSERT_TRUE(rest.Load(4));
    sim::clearTrace();
    EXPECT_FALSE(rest.SaveNew());
    // The refusal comes without a host call. A new rest has to be written with Save under its
    // start measure.
    EXPECT_TRUE(sim::trace().empty());
    EXPECT_EQ(sim::keys(kRestTag).size(), 1u);
}

using RestPrefsTest = LayoutTest;

TEST_F(RestPrefsTest, NonZeroFlagWordLoadsTrueAndSavesAsOne) {
    PutMainRecord();
    sim::put(kFlagTag, kRawItem, 0, FlagRecord(2));
    FCMultiMeasureRestPrefs prefs;
    EXPECT_FALSE(prefs.GetPrefsFlag());
    ASSERT_TRUE(prefs.Load(1));
    EXPECT_TRUE(prefs.GetPrefsFlag());
    // Any non-zero word counts as true, but saving writes 1, so the original 2 is not kept.
    ASSERT_TRUE(prefs.Save());
    EXPECT_EQ(Stored(kFlagTag, kRawItem), FlagRecord(1));
    EXPECT_EQ(Stored(kMainRawTag, kRawItem, 0), Pattern(12));
    EXPECT_EQ(Stored(kMainRawTag, kRawItem, 1), Zeros(12));
}

TEST_F(RestPrefsTest, ClearedFlagSavesAsZero) {
    PutMainRecord();
    sim::put(kFlagTag, kRawItem, 0, FlagRecord(1));
    FCMultiMeasureRestPrefs prefs;
    ASSERT_TRUE(prefs.Load(1));
    prefs.SetPrefsFlag(false);
    ASSERT_TRUE(prefs.Save());
    EXPECT_EQ(Stored(kFlagTag, kRawItem), FlagRecord(0));
}

// The binding serves the real main record from raw records and never
// refuses it, so a refusal is shown with a main tag the host does not have.
class UnservedPrefs : public FCMultiMeasureRestPrefs {
public:
    // Replaces the main record's tag while the flag record is still looked up under its usual one.
    uint32_t Tag() override { return 0x70665A5A; } // 'pfZZ'
};

TEST_F(RestPrefsTest, MissingMainRecordLeavesTheFlagFalse) {
    sim::put(kFlagTag, kRawItem, 0, FlagRecord(1));
    UnservedPrefs prefs;
    EXPECT_FALSE(prefs.Load(1));
    EXPECT_FALSE(prefs.GetPrefsFlag());
    // One call means that the flag record is not even requested once the main record has failed.
    EXPECT_EQ(sim::countCalls("FX_LoadEData"), 1);
}

TEST_F(RestPrefsTest, MissingFlagRecordFailsLoadAndSave) {
    PutMainRecord();
    FCMultiMeasureRestPrefs prefs;
    prefs.SetPrefsFlag(true);
    EXPECT_FALSE(prefs.Load(1));
    // The failed load keeps the flag set beforehand, so callers must check the result of Load
    // before trusting the flag.
    EXPECT_TRUE(prefs.GetPrefsFlag());
    EXPECT_FALSE(prefs.Save());
    // Save updates an existing flag record and does not create a missing one.
    EXPECT_FALSE(sim::get(kFlagTag, kRawItem, 0).has_value());
}

// A refused load of the flag fails like one of a document without the
// flag's record; the host's size answer tells the two apart.
TEST_F(RestPrefsTest, FlagStoredIsAskedOfTheHostWhateverTheLoadGot) {
    PutMainRecord();
    FCMultiMeasureRestPrefs prefs;
    EXPECT_FALSE(prefs.IsFlagStored());
    sim::put(kFlagTag, kRawItem, 0, FlagRecord(1));
    sim::failCall("FX_LoadEData", 3);
    EXPECT_FALSE(prefs.Load(1));
    EXPECT_FALSE(prefs.GetPrefsFlag());
    EXPECT_TRUE(prefs.IsFlagStored());
    // Delivered without the flag's word, the record fails the load too.
    Bytes cut = FlagRecord(0x0100);
    cut.resize(9);
    sim::put(kFlagTag, kRawItem, 0, cut);
    EXPECT_FALSE(prefs.Load(1));
    EXPECT_FALSE(prefs.GetPrefsFlag());
    EXPECT_TRUE(prefs.IsFlagStored());
}

TEST_F(RestPrefsTest, RefusedMainSaveLeavesTheFlagRecordAlone) {
    // Under this tag the main record is an ordinary 24-byte record at item 1, so it can be loaded
    // and its save made to fail.
    sim::put(0x70665A5A, 1, 0, Pattern(24));
    sim::put(kFlagTag, kRawItem, 0, FlagRecord(0));
    UnservedPrefs prefs;
    ASSERT_TRUE(prefs.Load(1));
    prefs.SetPrefsFlag(true);
    sim::failCall("FX_SaveEData", 1);
    EXPECT_FALSE(prefs.Save());
    // Had the flag been written first, it would now be 1 beside an unsaved main record.
    EXPECT_EQ(Stored(kFlagTag, kRawItem), FlagRecord(0));
}

TEST_F(RestPrefsTest, CloneCarriesRecordAndFlag) {
    PutMainRecord();
    sim::put(kFlagTag, kRawItem, 0, FlagRecord(5));
    FCMultiMeasureRestPrefs prefs;
    ASSERT_TRUE(prefs.Load(1));
    std::unique_ptr<__FCBaseData> clone(prefs.CreateClone());
    auto* copy = static_cast<FCMultiMeasureRestPrefs*>(clone.get());
    EXPECT_STREQ(copy->ClassName(), "FCMultiMeasureRestPrefs");
    EXPECT_TRUE(copy->GetPrefsFlag());
    EXPECT_EQ(copy->GetLoadedSize(), 24);
    const uint8_t* bytes = static_cast<const uint8_t*>(copy->GetDataPtr());
    // The expected bytes are the two raw halves joined: 12 patterned bytes followed by 12 zeros.
    Bytes expected = Pattern(12);
    expected.resize(24, 0);
    EXPECT_EQ(Bytes(bytes, bytes + 24), expected);
}

} // namespace
