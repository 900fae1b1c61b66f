#include <vector>

#include "framework/core/basedata.h"
#include "framework/core/collection.h"
#include "framework/layout/musicregion.h"
#include "framework/notation/staff.h"
#include "tests/framework_layout/layoutfixture.h"
#include "tests/framework_layout/regionfixture.h"

namespace {

// The document-wide list holds staves 10, 20, 30, 40; system 2's list shows
// only the lower two.
class MusicRegionTest : public LayoutTest {
protected:
    // Slots count from 1, so staff 30 is slot 3 in list 0 but slot 1 in list 2. Many expected
    // values below rest on this difference; changing either list changes them too.
    void SetUp() override {
        LayoutTest::SetUp();
        PutList(0, {10, 20, 30, 40});
        PutList(2, {30, 40});
    }
};

TEST_F(MusicRegionTest, ReadsTheHostLayout) {
    // Slot, measure and position differ between the two ends, so a getter that reads the field of
    // the wrong end fails. Both ends use list 2, so that pair is not told apart here.
    EREGION record = MakeRegion(2, 1, 3, 480, 2, 2, 5, 960);
    FCMusicRegion region(&record);
    EXPECT_STREQ(region.ClassName(), "FCMusicRegion");
    EXPECT_EQ(region.GetStartInstrumentList(), 2);
    EXPECT_EQ(region.GetStartSlot(), 1);
    EXPECT_EQ(region.GetStartMeasure(), 3);
    EXPECT_EQ(region.GetStartMeasurePos(), 480);
    EXPECT_EQ(region.GetEndInstrumentList(), 2);
    EXPECT_EQ(region.GetEndSlot(), 2);
    EXPECT_EQ(region.GetEndMeasure(), 5);
    EXPECT_EQ(region.GetEndMeasurePos(), 960);
    EXPECT_FALSE(region.IsEmpty());
    EXPECT_TRUE(region.IsCurrentDocument());
    EXPECT_EQ(region.GetUserData(), nullptr);
    // A region built without a record starts with all 20 bytes zero and counts as empty, instead
    // of holding leftover memory.
    FCMusicRegion blank;
    EXPECT_TRUE(blank.IsEmpty());
    EXPECT_EQ(Bytes(blank.GetEnigmaRegion()->bytes, blank.GetEnigmaRegion()->bytes + 20),
              Zeros(20));
}

struct PositionCase {
    int32_t measure, position;
    bool within;
};

// One region with the points to try on it. The partial flag is the expected IsPartial answer: true
// as soon as either end stops inside its measure.
struct PositionTable {
    const char* name;
    EREGION region;
    bool partial;
    std::vector<PositionCase> cases;
};

class MusicRegionPositions : public MusicRegionTest,
                             public ::testing::WithParamInterface<PositionTable> {};

TEST_P(MusicRegionPositions, IncludeBothEnds) {
    const PositionTable& t = GetParam();
    EREGION record = t.region;
    FCMusicRegion region(&record);
    EXPECT_EQ(region.IsPartial(), t.partial);
    // One row makes several checks, so the failure message must carry the measure and position to
    // show which point failed.
    for (const PositionCase& c : t.cases)
        EXPECT_EQ(region.IsMeasurePosWithin(c.measure, c.position), c.within)
            << "measure " << c.measure << " position " << c.position;
}

// Position limits apply only in the end measures: with a start at measure 3, position 480, the
// point (4, 0) is inside although 0 is below 480. When both ends lie in measure 7, both limits
// apply there, so 100 and 200 are inside while 99 and 201 are not. An end of kToEnd accepts even
// position 100000.
const PositionTable kPositions[] = {
    {"wholeMeasures",
     Span(0, 1, 4, 3, 5),
     false,
     {{3, 0, true}, {5, 100000, true}, {4, 0, true}, {6, 0, false}, {2, 4000, false}}},
    {"partialStart",
     MakeRegion(0, 1, 3, 480, 0, 4, 5, kToEnd),
     true,
     {{3, 479, false}, {3, 480, true}, {4, 0, true}}},
    {"partialEnd",
     MakeRegion(0, 1, 3, 0, 0, 4, 5, 1023),
     true,
     {{5, 1023, true}, {5, 1024, false}, {3, 0, true}}},
    {"oneMeasure",
     MakeRegion(0, 1, 7, 100, 0, 1, 7, 200),
     true,
     {{7, 99, false}, {7, 100, true}, {7, 200, true}, {7, 201, false}}},
};

INSTANTIATE_TEST_SUITE_P(Cases, MusicRegionPositions, ::testing::ValuesIn(kPositions), ByName());

TEST_F(MusicRegionTest, StaffInclusionCountsSlotsOfTheStartList) {
    // Slots 2 to 3 of list 0 are staves 20 and 30. Staff 99 is in no list and is simply not
    // included; measures are tested without regard to staves.
    EREGION record = Span(0, 2, 3, 1, 4);
    FCMusicRegion region(&record);
    EXPECT_FALSE(region.IsStaffIncluded(10));
    EXPECT_TRUE(region.IsStaffIncluded(20));
    EXPECT_TRUE(region.IsStaffIncluded(30));
    EXPECT_FALSE(region.IsStaffIncluded(40));
    EXPECT_FALSE(region.IsStaffIncluded(99));
    EXPECT_TRUE(region.IsMeasureIncluded(1));
    EXPECT_TRUE(region.IsMeasureIncluded(4));
    EXPECT_FALSE(region.IsMeasureIncluded(5));

    EREGION lower = Span(2, 1, 1, 1, 4); // slot 1 of system 2 is staff 30
    FCMusicRegion system(&lower);
    EXPECT_TRUE(system.IsStaffIncluded(30));
    EXPECT_FALSE(system.IsStaffIncluded(20));

    // The end list takes no part: slots 1..2 are counted in system 2's list.
    EREGION mixed = MakeRegion(2, 1, 1, 0, 0, 2, 4, kToEnd);
    FCMusicRegion both(&mixed);
    EXPECT_TRUE(both.IsStaffIncluded(30));
    EXPECT_TRUE(both.IsStaffIncluded(40));
    EXPECT_FALSE(both.IsStaffIncluded(10));
}

TEST_F(MusicRegionTest, CellPositionNeedsMeasurePositionAndStaff) {
    // Slots 2 to 3 stand for staves 20 and 30. Each refused cell breaks one condition: the early
    // one is the accepted cell at position 479 instead of 480, and the other has the right time
    // but staff 10.
    EREGION record = MakeRegion(0, 2, 3, 480, 0, 3, 5, kToEnd);
    FCMusicRegion region(&record);
    FCCell inside(3, 20), otherStaff(3, 10), early(3, 20);
    EXPECT_TRUE(region.IsCellPosWithin(&inside, 480));
    EXPECT_FALSE(region.IsCellPosWithin(&early, 479));
    EXPECT_FALSE(region.IsCellPosWithin(&otherStaff, 480));
}

struct OverlapCase {
    const char* name;
    EREGION a, b;
    bool overlapping;
};

class MusicRegionOverlap : public MusicRegionTest,
                           public ::testing::WithParamInterface<OverlapCase> {};

TEST_P(MusicRegionOverlap, NeedsSharedTimeAndStaff) {
    // The row is copied because GetParam returns a const reference, while the regions are built
    // from the addresses of writable records. The copy must outlive both regions' use of it.
    OverlapCase c = GetParam();
    FCMusicRegion a(&c.a), b(&c.b);
    EXPECT_EQ(a.IsOverlapping(&b), c.overlapping);
    // Overlap has to be symmetric, so every row is also asked the other way round.
    EXPECT_EQ(b.IsOverlapping(&a), c.overlapping);
}

// Regions are compared by staff, not by slot number: slot 3 of list 0 and slot 1 of list 2 are
// both staff 30, so they meet in measures 2 to 3. Both ends are inclusive, so an end at position
// 1000 touches a start at 1000, while an end at 999 does not. In the last end-list row, slot 1 is
// staff 30 in the start list; reading it in list 0 would give staff 10 and a false overlap.
const OverlapCase kOverlaps[] = {
    {"sameSpan", Span(0, 1, 4, 1, 5), Span(0, 1, 4, 1, 5), true},
    {"disjointStaves", Span(0, 1, 2, 1, 5), Span(0, 3, 4, 3, 8), false},
    {"disjointMeasures", Span(0, 1, 4, 1, 5), Span(0, 1, 4, 6, 8), false},
    {"sameStaffThroughAnotherList", Span(0, 3, 3, 1, 5), Span(2, 1, 1, 2, 3), true},
    {"touchAtOrAfterStart",
     MakeRegion(0, 2, 1, 0, 0, 2, 3, 1000),
     MakeRegion(0, 2, 3, 1000, 0, 2, 5, kToEnd),
     true},
    {"touchBeforeStart",
     MakeRegion(0, 2, 1, 0, 0, 2, 3, 999),
     MakeRegion(0, 2, 3, 1000, 0, 2, 5, kToEnd),
     false},
    // Each region's slots are counted in its start list, whatever its end list.
    {"endListTakesNoPart", MakeRegion(2, 1, 1, 0, 0, 1, 5, kToEnd), Span(0, 3, 3, 1, 5), true},
    {"endListTakesNoPartApart",
     MakeRegion(2, 1, 1, 0, 0, 1, 5, kToEnd),
     Span(0, 1, 1, 1, 5),
     false},
    // Slots beyond every list name no staff, so they share none.
    {"slotsWithoutStaves", Span(0, 7, 8, 1, 5), Span(2, 5, 6, 1, 5), false},
};

INSTANTIATE_TEST_SUITE_P(Cases, MusicRegionOverlap, ::testing::ValuesIn(kOverlaps), ByName());

struct DurationCase {
    const char* name;
    EREGION region;
    int32_t duration;
};

class MusicRegionDuration : public MusicRegionTest,
                            public ::testing::WithParamInterface<DurationCase> {};

TEST_P(MusicRegionDuration, SumsTheMeasureLengths) {
    DurationCase c = GetParam();
    // Measures 1 to 3 need stored records before their lengths are asked for. Measures 1 and 2
    // keep the length of 4096 that the expected sums use; measure 3 is shortened so that a sum
    // assuming equal measures fails.
    for (uint16_t m = 1; m <= 3; ++m) sim::put(0x534F4D53, m, 0, Zeros(26));
    sim::setMeasureDuration(3, 3072);
    FCMusicRegion region(&c.region);
    EXPECT_EQ(region.CalcDuration(), c.duration);
}

// The end position is itself part of the region: ending at 1023 adds 1024, giving 4096 + 1024 =
// 5120. A start at 480 drops 480 from the first measure, giving 3616 + 4096 = 7712. Measure 0 at
// both ends means an empty region and a duration of 0.
const DurationCase kDurations[] = {
    {"twoWholeMeasures", Span(0, 1, 1, 1, 2), 8192},
    {"endPositionIncluded", MakeRegion(0, 1, 1, 0, 0, 1, 2, 1023), 5120},
    {"startPositionSkipped", MakeRegion(0, 1, 1, 480, 0, 1, 2, kToEnd), 4096 - 480 + 4096},
    {"shorterMeasure", Span(0, 1, 1, 2, 3), 4096 + 3072},
    {"empty", MakeRegion(0, 1, 0, 0, 0, 1, 0, kToEnd), 0},
};

INSTANTIATE_TEST_SUITE_P(Cases, MusicRegionDuration, ::testing::ValuesIn(kDurations), ByName());

TEST_F(MusicRegionTest, DurationIsMeasuredOnTheStartSlotsStaff) {
    // Slot 2 of list 2 is staff 40, whereas slot 2 of list 0 is staff 20, so the first argument of
    // the host call shows which list was used. One measure in the region means exactly one such
    // call.
    EREGION record = Span(2, 2, 2, 1, 1);
    FCMusicRegion region(&record);
    sim::clearTrace();
    region.CalcDuration();
    ASSERT_EQ(sim::countCalls("FX_GetMeasureDuration"), 1);
    for (const sim::Call& call : sim::trace()) {
        if (call.fn == "FX_GetMeasureDuration") {
            EXPECT_EQ(call.args[0], 40);
        }
    }
}

TEST_F(MusicRegionTest, FullMeasureStackTakesEveryStaff) {
    // Slots 2 to 3 widen to 1 to 4, the full length of list 0. The measures and the partial
    // positions 480 and 960 must survive, since only the staff range is replaced.
    EREGION record = MakeRegion(0, 2, 3, 480, 0, 3, 5, 960);
    FCMusicRegion region(&record);
    ASSERT_TRUE(region.SetFullMeasureStack());
    EXPECT_EQ(region.GetStartSlot(), 1);
    EXPECT_EQ(region.GetEndSlot(), 4);
    EXPECT_EQ(region.GetStartMeasure(), 3);
    EXPECT_EQ(region.GetEndMeasure(), 5);
    EXPECT_EQ(region.GetStartMeasurePos(), 480);
    EXPECT_EQ(region.GetEndMeasurePos(), 960);

    FCMusicRegion empty;
    EXPECT_FALSE(empty.SetFullMeasureStack());
    EREGION unlisted = Span(5, 1, 1, 1, 2); // list 5 holds no staff
    FCMusicRegion nowhere(&unlisted);
    EXPECT_FALSE(nowhere.SetFullMeasureStack());
    // A refused call leaves the region as it was: the end slot is still 1, not 0 for the empty
    // list.
    EXPECT_EQ(nowhere.GetEndSlot(), 1);
}

TEST_F(MusicRegionTest, ConvertsSlotsIntoTheGlobalList) {
    // Staves 30 and 40 are slots 1 and 2 in system 2's list but slots 3 and 4 in the global one.
    // The staves stay the same while the numbers naming them change.
    EREGION record = Span(2, 1, 2, 1, 4);
    FCMusicRegion region(&record);
    region.ConvertToGlobalInstrumentList();
    EXPECT_EQ(region.GetStartInstrumentList(), 0);
    EXPECT_EQ(region.GetEndInstrumentList(), 0);
    EXPECT_EQ(region.GetStartSlot(), 3);
    EXPECT_EQ(region.GetEndSlot(), 4);

    // Here each end is read in its own list: slot 1 of system 2 is staff 30,
    // slot 2 of the global list staff 20.
    EREGION mixed = MakeRegion(2, 1, 1, 0, 0, 2, 4, kToEnd);
    FCMusicRegion both(&mixed);
    both.ConvertToGlobalInstrumentList();
    // The conversion does not sort the ends, so the start slot may come out above the end slot, as
    // 3 and 2 do here. This differs from staff inclusion, which reads both slots in the start
    // list.
    EXPECT_EQ(both.GetStartSlot(), 3);
    EXPECT_EQ(both.GetEndSlot(), 2);
}

TEST_F(MusicRegionTest, TakesTheHostsSelectionAndWholeDocument) {
    // The document needs measures before SetFullDocument, since a document without them would
    // leave nothing to span.
    for (uint16_t m = 1; m <= 6; ++m) sim::put(0x534F4D53, m, 0, Zeros(26));
    EREGION chosen = MakeRegion(0, 2, 3, 0, 0, 3, 4, kToEnd);
    sim::setSelection(SimRegion(chosen));

    FCMusicRegion region;
    EXPECT_TRUE(region.SetCurrentSelection());
    EXPECT_EQ(SimRegion(*region.GetEnigmaRegion()), SimRegion(chosen));
    EXPECT_TRUE(region.IsCurrentDocument());

    EXPECT_TRUE(region.SetFullDocument());
    EXPECT_EQ(SimRegion(*region.GetEnigmaRegion()), sim::wholeDocument());

    // Nothing selected: the host's empty selection is taken all the same.
    sim::setSelection(sim::Region{});
    // False reports that nothing is selected, yet the region is still overwritten: it held the
    // whole document a moment ago and is empty now. A caller cannot rely on the old range after a
    // false answer.
    EXPECT_FALSE(region.SetCurrentSelection());
    EXPECT_TRUE(region.IsEmpty());
    EXPECT_TRUE(region.SetFullDocument());
    EXPECT_FALSE(region.IsEmpty());
}

TEST_F(MusicRegionTest, SelectionTakesTheHostsCurrentDocument) {
    // A region remembers the document that was current when it was filled. Taking the selection
    // while the second document is current ties it to that one, so going back to document 1 makes
    // it foreign.
    int16_t other = sim::addDocument();
    ASSERT_TRUE(sim::setCurrentDocument(other));
    sim::setSelection(SimRegion(Span(0, 1, 1, 1, 1)));
    FCMusicRegion region;
    region.SetCurrentSelection();
    EXPECT_TRUE(region.IsCurrentDocument());
    ASSERT_TRUE(sim::setCurrentDocument(1));
    EXPECT_FALSE(region.IsCurrentDocument());
    EREGION record = Span(0, 1, 1, 2, 2);
    // Setting a new record also takes the current document afresh, so the same object belongs to
    // document 1 from here on.
    region.SetEnigmaRegion(&record);
    EXPECT_TRUE(region.IsCurrentDocument());
}

// Every host call the region makes carries the framework's version word.
TEST_F(MusicRegionTest, EveryHostCallCarriesTheFrameworkVersion) {
    for (uint16_t m = 1; m <= 4; ++m) sim::put(0x534F4D53, m, 0, Zeros(26));
    // The running version is set to a value other than the expected version word, so a call that
    // passed the running host's version by mistake would show.
    RunningFinaleVersion = 0x11000000;
    EREGION record = MakeRegion(2, 1, 1, 0, 0, 2, 4, kToEnd);
    FCMusicRegion region(&record), other(&record);
    FCCell cell(2, 30);
    region.IsStaffIncluded(30);
    region.IsCellPosWithin(&cell, 0);
    region.IsOverlapping(&other);
    region.CalcDuration();
    region.SetInDocument();
    // The order matters: a held clipboard token blocks a further copy or cut, so the release
    // before CutMusic is what lets the cut reach the host and enter the trace.
    region.CopyMusic();
    region.PasteMusic();
    region.ReleaseMusic();
    region.CutMusic();
    region.ReleaseMusic();
    region.SetFullMeasureStack();
    region.ConvertToGlobalInstrumentList();
    region.SetCurrentSelection();
    region.SetFullDocument();
    // Without this floor the loop below would pass on an empty or nearly empty trace and prove
    // nothing.
    ASSERT_GE(sim::trace().size(), 20u);
    for (const sim::Call& call : sim::trace()) EXPECT_EQ(call.version, 0x0F000200u) << call.fn;
}

TEST_F(MusicRegionTest, SetInDocumentOnlyInItsOwnDocument) {
    EREGION record = Span(0, 1, 2, 3, 4);
    FCMusicRegion region(&record);
    EXPECT_TRUE(region.SetInDocument());
    EXPECT_EQ(sim::selection(), SimRegion(record));

    EREGION later = Span(0, 1, 1, 7, 8);
    // Built before the switch, so it belongs to the first document. The trace is cleared later
    // because the earlier, accepted SetInDocument already made the call that is counted at the
    // end.
    FCMusicRegion elsewhere(&later);
    int16_t other = sim::addDocument();
    ASSERT_TRUE(sim::setCurrentDocument(other));
    sim::clearTrace();
    EXPECT_FALSE(elsewhere.IsCurrentDocument());
    EXPECT_FALSE(elsewhere.SetInDocument());
    EXPECT_EQ(sim::countCalls("FX_SetCurERegion"), 0);
}

TEST_F(MusicRegionTest, ClipboardHoldsOneTokenUntilReleased) {
    EREGION record = Span(0, 1, 4, 1, 2);
    FCMusicRegion region(&record);
    // Before the first copy there is no token, so paste and release both refuse.
    EXPECT_FALSE(region.PasteMusic());
    EXPECT_FALSE(region.ReleaseMusic());

    ASSERT_TRUE(region.CopyMusic());
    EXPECT_EQ(sim::liveClipTokens(), 1);
    // The region's fields, then the clipboard record's two trailing words.
    const std::vector<int64_t> regionFields = {0, 1, 1, 0, 0, 4, 2, kToEnd, 1, 1};
    // While a token is held, copy and cut refuse without asking the host, which is why the count
    // stays at 1. A second token would otherwise replace the first, which could then no longer be
    // released.
    EXPECT_FALSE(region.CopyMusic());
    EXPECT_FALSE(region.CutMusic());
    EXPECT_EQ(sim::countCalls("FX_CopyCutMusic"), 1);

    // Pasting does not use up the token; it can be repeated until the release, after which both
    // paste and release refuse again.
    EXPECT_TRUE(region.PasteMusic());
    EXPECT_TRUE(region.PasteMusic());
    EXPECT_TRUE(region.ReleaseMusic());
    EXPECT_EQ(sim::liveClipTokens(), 0);
    EXPECT_FALSE(region.ReleaseMusic());
    EXPECT_FALSE(region.PasteMusic());

    ASSERT_TRUE(region.CutMusic());
    EXPECT_TRUE(region.ReleaseMusic());

    // Copy sends mode 1, cut mode 2, paste mode 1 with the token; each with
    // the whole clipboard record.
    std::vector<std::vector<int64_t>> sent;
    // The trace has not been cleared, so it covers the whole test. Four calls remain: one copy,
    // two pastes and one cut; the refused attempts left nothing.
    for (const sim::Call& call : sim::trace()) {
        if (call.fn == "FX_CopyCutMusic" || call.fn == "FX_InsertMergeMusic") {
            sent.push_back(call.args);
            EXPECT_EQ(call.version, 0x0F000200u);
        }
    }
    // Puts the leading arguments before the ten record fields. A copy thus has 11 values, a paste
    // 12 because it also sends its token. The head is taken by value so that it can be extended
    // and returned.
    auto with = [&](std::vector<int64_t> head) {
        head.insert(head.end(), regionFields.begin(), regionFields.end());
        return head;
    };
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(sent[0], with({1}));
    EXPECT_EQ(sent[1], with({1, 1}));
    EXPECT_EQ(sent[2], with({1, 1}));
    EXPECT_EQ(sent[3], with({2}));
}

TEST_F(MusicRegionTest, EmptyRegionRefusesTheClipboard) {
    FCMusicRegion region;
    // Clearing after the region is built leaves just the calls of copy and cut in the trace; an
    // empty region must be refused before any host call.
    sim::clearTrace();
    EXPECT_FALSE(region.CopyMusic());
    EXPECT_FALSE(region.CutMusic());
    EXPECT_TRUE(sim::trace().empty());
}

TEST_F(MusicRegionTest, FailedCopyHoldsNoToken) {
    EREGION record = Span(0, 1, 4, 1, 2);
    FCMusicRegion region(&record);
    // The first copy call fails. Had the region kept a token anyway, the release would succeed and
    // the second copy would be refused, so the next expectations catch both signs of it.
    sim::failCall("FX_CopyCutMusic", 1);
    EXPECT_FALSE(region.CopyMusic());
    EXPECT_FALSE(region.ReleaseMusic());
    EXPECT_TRUE(region.CopyMusic());
    EXPECT_TRUE(region.ReleaseMusic());
}

struct DocumentEndCase {
    const char* name;
    EREGION region;
    bool lastEnd;
    bool fullWidth;
};

class DocumentEndTest : public MusicRegionTest,
                        public ::testing::WithParamInterface<DocumentEndCase> {};

// A ten-measure document.
TEST_P(DocumentEndTest, ComparesTheRegionWithTheDocumentsMeasures) {
    const DocumentEndCase& c = GetParam();
    for (uint16_t measure = 1; measure <= 10; ++measure)
        sim::put(0x534F4D53, measure, 0, Zeros(26));
    EREGION record = c.region;
    FCMusicRegion region(&record);
    // The end measure must equal the last one: 10 counts, 9 and 11 do not. Its position is
    // ignored, so a region ending at 960 in measure 10 still passes. Full width also needs a start
    // at measure 1, position 0, and an end at kToEnd; the staff range plays no part in either
    // answer.
    EXPECT_EQ(region.IsLastEndMeasure(), c.lastEnd);
    EXPECT_EQ(region.IsFullDocumentWidth(), c.fullWidth);
}

INSTANTIATE_TEST_SUITE_P(
    TenMeasures,
    DocumentEndTest,
    ::testing::Values(
        DocumentEndCase{"WholeDocument", Span(0, 1, 4, 1, 10), true, true},
        DocumentEndCase{"OneStaffWholeDocument", Span(0, 2, 2, 1, 10), true, true},
        DocumentEndCase{"StartsAtTwo", Span(0, 1, 4, 2, 10), true, false},
        DocumentEndCase{"EndsAtNine", Span(0, 1, 4, 1, 9), false, false},
        DocumentEndCase{"EndsPastTheDocument", Span(0, 1, 4, 1, 11), false, false},
        DocumentEndCase{"PartialStart", MakeRegion(0, 1, 1, 480, 0, 4, 10, kToEnd), true, false},
        DocumentEndCase{"PartialEnd", MakeRegion(0, 1, 1, 0, 0, 4, 10, 960), true, false}),
    ByName());

// What the handler saw of one staff.
struct SeenStaff {
    bool loaded;
    uint16_t number;
    bool operator==(const SeenStaff& o) const { return loaded == o.loaded && number == o.number; }
};

class StaffRecorder : public FCIteratorHandler {
public:
    explicit StaffRecorder(size_t stopAfter) : _stopAfter(stopAfter) {}
    bool Iterate(__FCBase* element) override {
        FCStaff* staff = static_cast<FCStaff*>(element);
        // A staff without a stored record is still handed over, but unloaded, so its number is
        // read only after this check and recorded as 0 otherwise.
        const bool loaded = staff->GetLoadedSize() > 0;
        seen.push_back({loaded, loaded ? staff->GetItemNo() : uint16_t(0)});
        // Returning false ends the walk. The staff that stops it still counts: stopping on the
        // first gives 1, unlike FCParts::ForEachWithScope, which leaves the stopping part out of
        // its count.
        return seen.size() < _stopAfter;
    }
    std::vector<SeenStaff> seen;

private:
    size_t _stopAfter;
};

TEST_F(MusicRegionTest, ForEachStaffHandsOverTheStavesOfTheSlots) {
    // Staves 20 and 40 get records and 30 does not, so the walks meet both loaded and unloaded
    // staves.
    sim::put(0x534F4953, 20, 0, Zeros(114));
    sim::put(0x534F4953, 40, 0, Zeros(114));
    struct Case {
        const char* name;
        EREGION region;
        size_t stopAfter;
        int32_t handed;
        std::vector<SeenStaff> seen;
    };
    // A slot past the list still produces a call: slots 4 to 5 of list 0 give staff 40, then an
    // unloaded staff, for a count of 2. A start slot above the end slot gives no calls at all.
    for (const Case& c :
         {Case{"AllSlots", Span(0, 2, 4, 1, 3), 99, 3, {{true, 20}, {false, 0}, {true, 40}}},
          Case{"StopsOnTheFirst", Span(0, 2, 4, 1, 3), 1, 1, {{true, 20}}},
          Case{"SystemList", Span(2, 1, 2, 1, 3), 99, 2, {{false, 0}, {true, 40}}},
          Case{"SlotBeyondTheList", Span(0, 4, 5, 1, 3), 99, 2, {{true, 40}, {false, 0}}},
          Case{"ReversedSlots", Span(0, 3, 2, 1, 3), 99, 0, {}}}) {
        SCOPED_TRACE(c.name);
        EREGION record = c.region;
        FCMusicRegion region(&record);
        StaffRecorder recorder(c.stopAfter);
        EXPECT_EQ(region.ForEachStaff(&recorder), c.handed);
        EXPECT_EQ(recorder.seen, c.seen);
    }
    FCMusicRegion region;
    // With an empty region and no handler the answer is 0.
    EXPECT_EQ(region.ForEachStaff(nullptr), 0);
}

} // namespace
