// Selections a host can send and layouts a damaged document can hold: the
// plug-in keeps running, and the document changes no more than the command's
// own writes would change a sound one.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "tests/commands/named_cases.h"
#include "tests/commands/sweep_cases.h"
#include "tests/commands/sweep_checks.h"
#include "tests/support/plugin_under_test.h"
#include "tests/support/score_records.h"
#include "simhost/simhost.h"

namespace cmdtest {
namespace {

using Systems = std::map<uint16_t, System>;

Systems systemsAsBuilt(const std::vector<System>& systems) {
    Systems result;
    for (size_t i = 0; i < systems.size(); ++i) result[static_cast<uint16_t>(i + 1)] = systems[i];
    return result;
}

void expectSystems(const Systems& expected) {
    const Systems actual = systemsOfPart();
    ASSERT_EQ(actual.size(), expected.size());
    for (const auto& [number, system] : expected) {
        EXPECT_EQ(actual.at(number).first, system.first) << "system " << number;
        EXPECT_EQ(actual.at(number).end, system.end) << "system " << number;
        EXPECT_EQ(actual.at(number).indent, system.indent) << "system " << number;
    }
}

// Only the first measure of a selection counts for Start Rar Aveda, so a
// selection whose end lies before its start starts the piece all the same;
// Fix Indent includes no measure of it.
TEST(BadSelection, InvertedSelectionStartsAtItsFirstMeasure) {
    auto build = [] {
        sim::reset();
        putMeasures(12);
        putSystems({{1, 5, 120}, {5, 9, 0}, {9, 13, 40}});
        putNumberRegion({1, 12, 1});
    };
    build();
    EXPECT_EQ(invoke(kStartRarAveda, {7, 12}), 1);
    const Snapshot forward = snapshot();

    build();
    const Snapshot before = snapshot();
    EXPECT_EQ(invoke(kFixIndent, {7, 3}), 1);
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(invoke(kStartRarAveda, {7, 3}), 1);
    EXPECT_EQ(snapshot(), forward);
    EXPECT_NE(snapshot(), before);
}

// No piece can start at a measure the document does not have, not even just
// past its last one; Fix Indent finds no system beginning there.
TEST(BadSelection, StartsBeyondTheDocument) {
    sim::reset();
    putMeasures(12);
    putSystems({{1, 5, 120}, {5, 9, 0}, {9, 13, 40}});
    putRest({9, 13});
    const Snapshot before = snapshot();
    for (int16_t start : {int16_t{13}, int16_t{14}, int16_t{300}, int16_t{32767}}) {
        EXPECT_EQ(invoke(kStartRarAveda, {start, 32767}), 0) << start;
        EXPECT_EQ(snapshot(), before) << start;
        EXPECT_EQ(invoke(kFixIndent, {start, 32767}), 1) << start;
        EXPECT_EQ(snapshot(), before) << start;
    }
}

TEST(BadSelection, NumberRegionReachingTheLargestMeasure) {
    sim::reset();
    putMeasures(32766);
    putSystems({{1, 32767, 0}});
    putNumberRegion({1, 32766, 1});
    EXPECT_EQ(invoke(kStartRarAveda, {32766, 32766}), 1);
    const auto regions = numberRegions();
    ASSERT_EQ(regions.size(), 2u);
    EXPECT_EQ(regions[0].end, 32765);
    EXPECT_EQ(regions[1].start, 32766);
    EXPECT_EQ(regions[1].end, 32766);
}

struct LayoutCase {
    const char* name;
    std::vector<System> before;
    int16_t start;
};

// Layouts a sound host never produces: systems that do not follow on from
// each other from measure 1 to the last measure. Split or not, the result
// could not be the one Start Rar Aveda promises (every measure in one system,
// in order), so the command refuses them and changes nothing; so does Fix
// Indent, which could not tell a system it never read.
const LayoutCase kDamagedLayouts[] = {
    {"GapAroundTheStart", {{1, 5, 120}, {9, 13, 0}, {13, 17, 30}}, 7},
    {"SystemsOutOfOrder", {{1, 5, 120}, {9, 13, 0}, {5, 9, 30}, {13, 17, 0}}, 7},
    {"EmptySystemAtTheStart", {{1, 7, 120}, {7, 7, 0}, {9, 17, 30}}, 7},
    {"EndBeforeFirstBeforeTheStart", {{1, 5, 120}, {6, 2, 0}, {5, 17, 30}}, 7},
    {"OverlappingSystems", {{1, 8, 120}, {5, 9, 0}, {9, 17, 30}}, 7},
    {"EndingBeforeTheLastMeasure", {{1, 5, 120}, {5, 9, 0}, {9, 13, 30}}, 7},
    {"ReachingPastTheLastMeasure", {{1, 5, 120}, {5, 9, 0}, {9, 21, 30}}, 7},
    {"NotFromTheFirstMeasure", {{2, 5, 120}, {5, 9, 0}, {9, 17, 30}}, 7},
};

class DamagedLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(DamagedLayout, IsRefusedAndLeftAlone) {
    const LayoutCase& c = GetParam();
    sim::reset();
    putMeasures(16);
    putSystems(c.before);
    putNumberRegion({1, 16, 1});
    const Snapshot before = snapshot();
    EXPECT_EQ(invoke(kStartRarAveda, {c.start, c.start}), 0);
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(invoke(kFixIndent, {1, 16}), 0);
    EXPECT_EQ(snapshot(), before);
}

INSTANTIATE_TEST_SUITE_P(StartRarAveda,
                         DamagedLayout,
                         ::testing::ValuesIn(kDamagedLayouts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DamagedLayout, NoFirstSystemLeavesTheLayoutAlone) {
    sim::reset();
    putMeasures(12);
    putSystem(2, {1, 7, 10});
    putSystem(3, {7, 13, 20});
    const Snapshot before = snapshot();
    EXPECT_EQ(invoke(kStartRarAveda, {4, 4}), 0);
    EXPECT_EQ(invoke(kFixIndent, {1, 12}), 0);
    EXPECT_EQ(snapshot(), before);
}

TEST(DamagedLayout, NoRoomForAnotherSystemNumber) {
    sim::reset();
    putMeasures(12);
    putSystems({{1, 9, 120}});
    putSystem(0xFFFE, {9, 13, 0});
    putStaffList(0, {1, 2});
    const Snapshot before = snapshot();
    EXPECT_EQ(invoke(kStartRarAveda, {5, 5}), 0);
    EXPECT_EQ(snapshot(), before); // no list number wrapped to 0
}

// A create handed item 0xFFFF asks the host for a number of its own choosing,
// so the staff list found under the new top system 0xFFFE is not written one
// number up: it would land under whatever number the host hands out, as the
// list of a system that does not exist.
TEST(DamagedLayout, NoListIsMovedToANumberTheHostChooses) {
    sim::reset();
    putMeasures(12);
    putSystems({{1, 9, 120}});
    putSystem(0xFFFD, {9, 13, 0});
    putStaffList(0xFFFD, {20, 21});
    putStaffList(0xFFFE, {90, 91});
    EXPECT_EQ(invoke(kStartRarAveda, {5, 5}), 1);
    EXPECT_EQ(getSystem(2)->first, 5);
    EXPECT_EQ(getSystem(0xFFFE)->first, 9);
    EXPECT_EQ(staffList(2), staffList(1));
    EXPECT_EQ(staffList(0xFFFE), (std::vector<int16_t>{20, 21}));
    std::vector<uint16_t> lists;
    for (const sim::Key& key : sim::keys(kSystemStaffTag)) {
        if (lists.empty() || lists.back() != key.w0) lists.push_back(key.w0);
    }
    EXPECT_EQ(lists, (std::vector<uint16_t>{1, 2, 0xFFFD, 0xFFFE}));
}

TEST(DamagedNumbering, RegionsWithoutAUsableBaseAreStillSplit) {
    for (int16_t base : {int16_t{0}, int16_t{1}, int16_t{-3}}) {
        sim::reset();
        putMeasures(20);
        putSystems({{1, 21, 0}});
        putNumberRegion({1, 20, 1, base});
        EXPECT_EQ(invoke(kStartRarAveda, {8, 8}), 1) << base;
        const auto regions = numberRegions();
        ASSERT_EQ(regions.size(), 2u) << base;
        EXPECT_EQ(regions[0].end, 7);
        EXPECT_EQ(regions[1].start, 8);
        EXPECT_EQ(regions[1].base, base);
    }
}

TEST(DamagedNumbering, RegionEndingBeforeItStartsIsLeftAlone) {
    sim::reset();
    putMeasures(20);
    putSystems({{1, 21, 0}});
    putNumberRegion({12, 4, 1});
    const Snapshot before = snapshot();
    EXPECT_EQ(invoke(kStartRarAveda, {8, 8}), 1);
    EXPECT_EQ(snapshot().at(0).at({kNumberRegionTag, 1, 0, 0}),
              before.at(0).at({kNumberRegionTag, 1, 0, 0}));
    EXPECT_EQ(numberRegions().size(), 1u);
}

// Hosts whose walks never end: the command still finishes, visits each part
// once and leaves the user's part current; a system walk that stays put reads
// no whole layout, so nothing is split.
TEST(HostileHost, WalksThatNeverEndStillFinish) {
    sim::reset();
    putMeasures(12);
    putSystems({{1, 5, 120}, {5, 9, 0}, {9, 13, 40}});
    sim::addPart(1);
    sim::setCurrentPart(1);
    putSystems({{1, 13, 60}});
    sim::scriptNextPartIDs({1}, true);
    EXPECT_EQ(invoke(kStartRarAveda, {7, 7}), 1);
    EXPECT_EQ(sim::currentPart(), 1);
    EXPECT_EQ(getSystem(2)->first, 7); // part 1 was split once
    EXPECT_EQ(sim::keys(kSystemTag).size(), 2u);
    sim::setCurrentPart(0);
    EXPECT_EQ(sim::keys(kSystemTag).size(), 4u);

    sim::reset();
    putMeasures(12);
    putSystems({{1, 5, 120}, {5, 9, 0}, {9, 13, 40}});
    sim::stallNextEData(kSystemTag); // the host never gets past system 1
    EXPECT_EQ(invoke(kStartRarAveda, {7, 7}), 0);
    EXPECT_EQ(invoke(kFixIndent, {1, 12}), 0);
    expectSystems(systemsAsBuilt({{1, 5, 120}, {5, 9, 0}, {9, 13, 40}}));
}

// A host that refuses a write: the half-done cut must not lose what it cut.
// The document is run once to find which call to refuse, then built again.
void putRestAndNumbering() {
    sim::reset();
    putMeasures(20);
    putSystems({{1, 8, 0}, {8, 21, 0}});
    putRest({4, 12});
    putNumberRegion({1, 20, 1});
}

int32_t callsBeforeFirstOf(const char* fn, uint32_t tag) {
    putRestAndNumbering();
    invoke(kStartRarAveda, {8, 8});
    int32_t before = 0;
    for (const sim::Call& call : sim::trace()) {
        if (call.fn != fn) continue;
        if (static_cast<uint32_t>(call.args.at(0)) == tag) return before;
        ++before;
    }
    ADD_FAILURE() << fn << " never reached the tag";
    return before;
}

TEST(HostRefusal, RefusedNewRegionKeepsTheOldOneWhole) {
    const int32_t before = callsBeforeFirstOf("FX_CreateEData", kNumberRegionTag);
    putRestAndNumbering();
    const Bytes region = *sim::get(kNumberRegionTag, 1, 0);
    const Snapshot document = snapshot();
    sim::failCall("FX_CreateEData", before + 1);
    EXPECT_EQ(invoke(kStartRarAveda, {8, 8}), 0);
    EXPECT_EQ(numberRegions().size(), 1u);
    EXPECT_EQ(*sim::get(kNumberRegionTag, 1, 0), region);
    EXPECT_EQ(snapshot(), document) << "every other write put back";
}

// A host that refuses to shorten the old number region fails the command
// before the new second half is made: every measure is numbered by exactly
// one region, and the document is as it was.
TEST(HostRefusal, RefusedShorteningMakesNoSecondRegion) {
    const int32_t saves = callsBeforeFirstOf("FX_SaveEData", kNumberRegionTag);
    putRestAndNumbering();
    const Snapshot document = snapshot();
    sim::failCall("FX_SaveEData", saves + 1);
    EXPECT_EQ(invoke(kStartRarAveda, {8, 8}), 0);
    EXPECT_EQ(snapshot(), document);
    EXPECT_EQ(sim::countCalls("FX_CreateEData"), 0);
}

TEST(HostRefusal, RefusedRestCutWritesNoOverlappingRest) {
    const int32_t before = callsBeforeFirstOf("FX_SaveEData", kRestTag);
    putRestAndNumbering();
    const Snapshot document = snapshot();
    sim::failCall("FX_SaveEData", before + 1);
    EXPECT_EQ(invoke(kStartRarAveda, {8, 8}), 0);
    EXPECT_EQ(restsOfPart(), (std::map<int16_t, int16_t>{{4, 12}}));
    EXPECT_EQ(snapshot(), document) << "every other write put back";
}

// Refused reads that look like the end of the system walk: the walk is
// trusted only when its systems run from measure 1 to the document's last
// measure, so the part is not split, and no part left unsplit gets a new
// piece's marks: the command answers 0 and changes nothing.
struct RefusedReads {
    const char* name;
    std::vector<std::pair<const char*, int32_t>> refused;
};

const RefusedReads kRefusedReads[] = {
    {"TwoLoadsInARow", {{"FX_LoadEData", 4}, {"FX_LoadEData", 5}}},
    {"TwoStepsInARow", {{"FX_NextEData", 3}, {"FX_NextEData", 4}}},
    {"OneLoad", {{"FX_LoadEData", 4}}},
};

class RefusedSystemReads : public ::testing::TestWithParam<RefusedReads> {};

TEST_P(RefusedSystemReads, LeaveNoPartUnsplitUnderAnswer1) {
    const RefusedReads& c = GetParam();
    const SweepCase row{
        "HymnOlderHost", "hymn-older-host.json", kStartRarAveda, {9, 9}, 0, 0x0E000000, false};
    const SweepDocument document(row.document);
    ASSERT_TRUE(document.ok()) << document.error();
    document.restore(row.part);
    const Snapshot before = snapshot();
    for (const auto& [fn, nth] : c.refused) sim::failCall(fn, nth);
    const int32_t result = invoke(row.item, row.selection, row.hostVersion);
    if (result == 1) {
        EXPECT_EQ(fullResultFault(row, before), "");
    } else {
        EXPECT_EQ(result, 0);
        EXPECT_EQ(snapshot(), before);
    }
    EXPECT_EQ(layoutFault(layoutOfEveryPart()), "");
}

INSTANTIATE_TEST_SUITE_P(HostRefusal,
                         RefusedSystemReads,
                         ::testing::ValuesIn(kRefusedReads),
                         [](const auto& info) { return std::string(info.param.name); });

// The number regions' walk refused at its first read and the read right
// after it: two walks that agree on finding no region would leave the new
// piece numbered on from the old one. The host is asked to step in between,
// so the second walk finds the region and the command goes on, or fails
// with nothing changed.
TEST(HostRefusal, TwoRefusedReadsDoNotHideTheNumberRegions) {
    const int32_t before = callsBeforeFirstOf("FX_LoadEData", kNumberRegionTag);
    putRestAndNumbering();
    const Snapshot document = snapshot();
    sim::failCallAndTheNext("FX_LoadEData", before + 1);
    const int32_t result = invoke(kStartRarAveda, {8, 8});
    if (result == 0) {
        EXPECT_EQ(snapshot(), document);
    } else {
        const std::vector<NumberRegion> regions = numberRegions();
        ASSERT_EQ(regions.size(), 2u);
        EXPECT_EQ(regions[1].start, 8);
        EXPECT_EQ(regions[1].startNumber, 1);
    }
}

// A part the host's walk leaves out, for one refused step: the command
// counts the parts the host has and refuses instead of leaving that part
// without a system at the start.
TEST(HostRefusal, APartTheWalkMissesFailsTheCommand) {
    putRestAndNumbering();
    sim::addPart(1);
    sim::setCurrentPart(1);
    putSystems({{1, 12, 0}, {12, 21, 0}});
    sim::setCurrentPart(0);
    const Snapshot document = snapshot();
    sim::failCall("FX_GetNextPartID", 1);
    EXPECT_EQ(invoke(kStartRarAveda, {8, 8}), 0);
    EXPECT_EQ(snapshot(), document);
    sim::failCall("FX_GetNextPartID", 1);
    EXPECT_EQ(invoke(kFixIndent, {1, 20}), 0);
    EXPECT_EQ(snapshot(), document);
}

// The put-back of a failed command walks the parts again; where the host
// ignores the switch into a part, that part's records are not put back into
// whichever part is current, which would overwrite its layout with another's.
TEST(HostRefusal, NoPartIsPutBackIntoAnother) {
    auto build = [] {
        putRestAndNumbering();
        sim::addPart(1);
        sim::setCurrentPart(1);
        putSystems({{1, 12, 0}, {12, 21, 0}});
    };
    build();
    invoke(kStartRarAveda, {8, 8});
    int32_t creates = 0, switches = 0, refusedCreate = 0, putBackSwitch = 0;
    for (const sim::Call& call : sim::trace()) {
        if (call.fn == "FX_CreateEData" && ++creates &&
            static_cast<uint32_t>(call.args.at(0)) == kNumberRegionTag)
            refusedCreate = creates;
        if (call.fn == "FX_SetCurrentPartID") ++switches;
    }
    ASSERT_GT(refusedCreate, 0);
    // The switches up to the refused create, then the put-back walk's first.
    build();
    sim::failCall("FX_CreateEData", refusedCreate);
    invoke(kStartRarAveda, {8, 8});
    int32_t seen = 0;
    bool afterCreate = false;
    creates = 0;
    for (const sim::Call& call : sim::trace()) {
        if (call.fn == "FX_CreateEData" && ++creates == refusedCreate) afterCreate = true;
        if (call.fn != "FX_SetCurrentPartID") continue;
        ++seen;
        if (afterCreate && putBackSwitch == 0) putBackSwitch = seen;
    }
    ASSERT_GT(putBackSwitch, 0) << switches;

    build();
    const Snapshot document = snapshot();
    sim::failCall("FX_CreateEData", refusedCreate);
    sim::failCallsFrom("FX_SetCurrentPartID", putBackSwitch);
    EXPECT_EQ(invoke(kStartRarAveda, {8, 8}), 0);
    EXPECT_EQ(snapshot().at(1), document.at(1)) << "part 1 keeps its own layout";
}

// The FX_LoadEData calls of the run just made that read the record of tag
// at item, by their number among that function's calls from 1.
std::vector<int32_t> readsOf(uint32_t tag, uint16_t item) {
    std::vector<int32_t> reads;
    int32_t loads = 0;
    for (const sim::Call& call : sim::trace()) {
        if (call.fn != "FX_LoadEData") continue;
        ++loads;
        if (static_cast<uint32_t>(call.args.at(0)) == tag && call.args.at(1) == item)
            reads.push_back(loads);
    }
    return reads;
}

// How a case has the host withhold one record: its first `refused` reads
// refused, whichever calls they turn out to be; every call of FX_LoadEData
// failing from the record's first read on; or the record stored with only
// `delivered` of its bytes.
struct WithheldRecord {
    const char* name;
    size_t refused;
    bool forGood;
    size_t delivered; // 0: the whole record
};

const WithheldRecord kWithheldRecords[] = {
    {"OneReadRefused", 1, false, 0},
    {"TheReadAndItsSecondTryRefused", 2, false, 0},
    {"RefusedForGoodFromTheRead", 1, true, 0},
    {"StoredWithOneByte", 0, false, 1},
};

// Builds the document and stores the record of tag at item as short as the
// case says.
void prepareWithheld(const WithheldRecord& c, void (*build)(), uint32_t tag, uint16_t item) {
    build();
    if (c.delivered == 0) return;
    Bytes record = *sim::get(tag, item, 0);
    record.resize(c.delivered);
    sim::put(tag, item, 0, record);
}

// Start Rar Aveda at start on the prepared document, with the reads of the
// record of tag at item refused as the case says. Each run with the reads
// found so far refused shows the next read the command makes, for a host that
// refuses that one too. The document of the last run stays in the host.
int32_t startWithheld(
    const WithheldRecord& c, void (*build)(), uint32_t tag, uint16_t item, int16_t start) {
    std::vector<int32_t> refused;
    for (;;) {
        prepareWithheld(c, build, tag, item);
        if (c.forGood && !refused.empty()) {
            sim::failCallsFrom("FX_LoadEData", refused.front());
        } else {
            for (int32_t nth : refused) sim::failCall("FX_LoadEData", nth);
        }
        const int32_t result = invoke(kStartRarAveda, {start, start});
        if (refused.size() == c.refused) return result;
        const std::vector<int32_t> reads = readsOf(tag, item);
        const auto next = std::find_if(reads.begin(), reads.end(), [&](int32_t read) {
            return std::find(refused.begin(), refused.end(), read) == refused.end();
        });
        if (next == reads.end()) {
            ADD_FAILURE() << "the command reads the record only " << reads.size() << " times";
            return result;
        }
        refused.push_back(*next);
    }
}

class WithheldRecords : public ::testing::TestWithParam<WithheldRecord> {};

// A document that keeps its multimeasure rests whole, with systems [1,8)
// and [8,21), a rest over 4-11, and one number region.
void putRestsKeptWhole() {
    putRestAndNumbering();
    putRestPrefs();
    putRestFlag(1);
}

// The flag that keeps the rests whole, withheld: a refused read looks like a
// document without the flag, whose rests are cut. Either the host delivers
// it after all and the rest stays whole, or nothing changes.
TEST_P(WithheldRecords, TheRestFlagIsNeverTakenForClear) {
    const WithheldRecord& c = GetParam();
    prepareWithheld(c, putRestsKeptWhole, kRestFlagTag, kPrefsItem);
    const Snapshot before = snapshot();
    const int32_t result = startWithheld(c, putRestsKeptWhole, kRestFlagTag, kPrefsItem, 5);
    if (result == 1) {
        EXPECT_EQ(restsOfPart(), (std::map<int16_t, int16_t>{{4, 12}}));
        EXPECT_EQ(getSystem(2)->first, 5);
    } else {
        EXPECT_EQ(result, 0);
        EXPECT_EQ(snapshot(), before);
    }
}

// The freeze record of the system the split cuts, withheld: its end must
// follow the cut, so either the split is whole, freeze records included, or
// nothing changes.
TEST_P(WithheldRecords, TheCutSystemsFreezeRecordIsNeverLeftWhole) {
    const WithheldRecord& c = GetParam();
    prepareWithheld(c, putRestAndNumbering, kFreezeTag, 1);
    const Snapshot before = snapshot();
    const Layout layout = layoutOfEveryPart();
    const int32_t result = startWithheld(c, putRestAndNumbering, kFreezeTag, 1, 5);
    if (result == 1) {
        EXPECT_EQ(layoutFault(layout), "");
        const auto freeze = sim::get(kFreezeTag, 1, 0);
        ASSERT_TRUE(freeze && freeze->size() == before.at(0).at({kFreezeTag, 1, 0, 0}).size());
        EXPECT_EQ(freezeEnd(1), 5);
        EXPECT_EQ(freezeEnd(5), 8);
    } else {
        EXPECT_EQ(result, 0);
        EXPECT_EQ(snapshot(), before);
    }
}

INSTANTIATE_TEST_SUITE_P(HostRefusal,
                         WithheldRecords,
                         ::testing::ValuesIn(kWithheldRecords),
                         [](const auto& info) { return std::string(info.param.name); });

// A host that delivers records shorter than the fields the commands read:
// such a record counts as unreadable, so neither command changes anything,
// and each answers 0.
struct ShortRecords {
    const char* name;
    uint32_t tag;
    uint32_t size;
};

const ShortRecords kShortRecords[] = {
    {"StaffListOf0Bytes", kSystemStaffTag, 0},
    {"StaffListOf1Byte", kSystemStaffTag, 1},
    {"StaffListOf9Bytes", kSystemStaffTag, 9},
    {"SystemOf9Bytes", kSystemTag, 9},
    {"SystemOf12Bytes", kSystemTag, 12},
};

class ShortRecordsDelivered : public ::testing::TestWithParam<ShortRecords> {};

TEST_P(ShortRecordsDelivered, AreNeitherTrustedNorSavedBack) {
    const ShortRecords& c = GetParam();
    sim::reset();
    putMeasures(12);
    putSystems({{1, 5, 120}, {5, 9, 0}, {9, 13, 40}});
    putNumberRegion({1, 12, 1});
    const Snapshot before = snapshot();
    sim::overrideLoadSize(c.tag, c.size);
    EXPECT_EQ(invoke(kStartRarAveda, {7, 7}), 0);
    EXPECT_EQ(snapshot(), before);
    if (c.tag == kSystemTag) {
        EXPECT_EQ(invoke(kFixIndent, {1, 12}), 0);
        EXPECT_EQ(snapshot(), before);
    }
}

INSTANTIATE_TEST_SUITE_P(HostileHost,
                         ShortRecordsDelivered,
                         ::testing::ValuesIn(kShortRecords),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace cmdtest
