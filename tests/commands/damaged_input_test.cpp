// Selections a host can send and layouts a damaged document can hold: the
// plug-in keeps running, and the document changes no more than the command's
// own writes would change a sound one.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "tests/commands/named_cases.h"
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

TEST(BadSelection, StartsBeyondTheDocument) {
    sim::reset();
    putMeasures(12);
    putSystems({{1, 5, 120}, {5, 9, 0}, {9, 13, 40}});
    putRest({9, 13});
    for (int16_t start : {int16_t{14}, int16_t{300}, int16_t{32767}}) {
        const Snapshot before = snapshot();
        EXPECT_EQ(invoke(kStartRarAveda, {start, 32767}), 1) << start;
        EXPECT_EQ(snapshot(), before) << start;
        EXPECT_EQ(invoke(kFixIndent, {start, 32767}), 1) << start;
        EXPECT_EQ(snapshot(), before) << start;
    }
    // Just past the last measure: that measure ends the piece, nothing else moves.
    EXPECT_EQ(invoke(kStartRarAveda, {13, 13}), 1);
    expectSystems(systemsAsBuilt({{1, 5, 120}, {5, 9, 0}, {9, 13, 40}}));
    EXPECT_EQ(restsOfPart(), (std::map<int16_t, int16_t>{{9, 13}}));
    EXPECT_EQ(measureFlags(12)->me & 0x00F0, 0x0050);
    EXPECT_FALSE(sim::get(kMeasureTag, 13, 0));
}

TEST(BadSelection, NumberRegionReachingTheLargestMeasure) {
    sim::reset();
    putMeasures(4);
    putSystems({{1, 5, 0}});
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
    Systems after;
};

// Layouts a sound host never produces. Where the start measure lies in no
// system, nothing is split and no system is renumbered: a renumbering
// without a split would leave two copies of every later system.
const LayoutCase kDamagedLayouts[] = {
    {"GapAroundTheStart",
     {{1, 5, 120}, {9, 13, 0}, {13, 17, 30}},
     7,
     systemsAsBuilt({{1, 5, 120}, {9, 13, 0}, {13, 17, 30}})},
    {"SystemsOutOfOrder",
     {{1, 5, 120}, {9, 13, 0}, {5, 9, 30}},
     7,
     systemsAsBuilt({{1, 5, 120}, {9, 13, 0}, {5, 9, 30}})},
    {"EmptySystemAtTheStart",
     {{1, 7, 120}, {7, 7, 0}, {9, 13, 30}},
     7,
     systemsAsBuilt({{1, 7, 120}, {7, 7, 0}, {9, 13, 30}})},
    {"EndBeforeFirstBeforeTheStart",
     {{1, 5, 120}, {6, 2, 0}, {5, 13, 30}},
     7,
     systemsAsBuilt({{1, 5, 120}, {6, 2, 0}, {5, 7, 30}, {7, 13, 120}})},
    {"OverlappingSystems",
     {{1, 8, 120}, {5, 9, 0}, {9, 13, 30}},
     7,
     systemsAsBuilt({{1, 7, 120}, {7, 8, 120}, {5, 9, 0}, {9, 13, 30}})},
};

class DamagedLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(DamagedLayout, SplitsOnlyASystemThatContainsTheStart) {
    const LayoutCase& c = GetParam();
    sim::reset();
    putMeasures(16);
    putSystems(c.before);
    ASSERT_EQ(invoke(kStartRarAveda, {c.start, c.start}), 1);
    expectSystems(c.after);
    // No staff list was written where no system was split.
    if (c.after.size() == c.before.size()) {
        EXPECT_FALSE(sim::get(kSystemStaffTag, static_cast<uint16_t>(c.before.size() + 1), 0));
    }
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
    EXPECT_EQ(invoke(kStartRarAveda, {4, 4}), 1);
    EXPECT_EQ(invoke(kFixIndent, {1, 12}), 1);
    const Snapshot after = snapshot();
    for (uint16_t number : {2, 3}) {
        EXPECT_EQ(after.at(0).at({kSystemTag, number, 0, 0}),
                  before.at(0).at({kSystemTag, number, 0, 0}));
    }
}

TEST(DamagedLayout, NoRoomForAnotherSystemNumber) {
    sim::reset();
    putMeasures(12);
    putSystems({{1, 9, 120}});
    putSystem(0xFFFE, {9, 13, 0});
    putStaffList(0, {1, 2});
    const Snapshot before = snapshot();
    EXPECT_EQ(invoke(kStartRarAveda, {5, 5}), 1);
    const Snapshot after = snapshot();
    for (const auto& [key, bytes] : after.at(0)) {
        if (key[0] == kSystemTag || key[0] == kSystemStaffTag || key[0] == kFreezeTag) {
            EXPECT_EQ(before.at(0).at(key), bytes);
        }
    }
    EXPECT_EQ(staffList(0), (std::vector<int16_t>{1, 2})); // no list number wrapped to 0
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
// once and leaves the user's part current.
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
    EXPECT_EQ(invoke(kStartRarAveda, {7, 7}), 1);
    EXPECT_EQ(invoke(kFixIndent, {1, 12}), 1);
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
    sim::failCall("FX_CreateEData", before + 1);
    EXPECT_EQ(invoke(kStartRarAveda, {8, 8}), 1);
    EXPECT_EQ(numberRegions().size(), 1u);
    EXPECT_EQ(*sim::get(kNumberRegionTag, 1, 0), region);
}

// A host that refuses to shorten the old number region is asked once more;
// refusing again, it gets the new second half deleted, that too asked once
// more when refused. Every measure is numbered by exactly one region.
struct ShorteningRefusal {
    const char* name;
    int32_t savesRefused;   // in a row, from the shortening on
    int32_t deletesRefused; // in a row, from the first delete of the new region on
    std::vector<NumberRegion> after;
};

const ShorteningRefusal kShorteningRefusals[] = {
    {"RefusedOnce", 1, 0, {{1, 7, 1}, {8, 20, 1}}},
    {"RefusedTwice", 2, 0, {{1, 20, 1}}},
    {"RefusedTwiceAndTheDeleteOnce", 2, 1, {{1, 20, 1}}},
};

class ShorteningRefused : public ::testing::TestWithParam<ShorteningRefusal> {};

TEST_P(ShorteningRefused, NumbersEveryMeasureOnce) {
    const ShorteningRefusal& c = GetParam();
    const int32_t saves = callsBeforeFirstOf("FX_SaveEData", kNumberRegionTag);
    const int32_t deletes = sim::countCalls("FX_DeleteEData");
    putRestAndNumbering();
    for (int32_t i = 1; i <= c.savesRefused; ++i) sim::failCall("FX_SaveEData", saves + i);
    for (int32_t i = 1; i <= c.deletesRefused; ++i) sim::failCall("FX_DeleteEData", deletes + i);
    EXPECT_EQ(invoke(kStartRarAveda, {8, 8}), 1);

    const std::vector<NumberRegion> after = numberRegions();
    ASSERT_EQ(after.size(), c.after.size());
    for (size_t i = 0; i < after.size(); ++i) {
        EXPECT_EQ(after[i].start, c.after[i].start) << "region " << i + 1;
        EXPECT_EQ(after[i].end, c.after[i].end) << "region " << i + 1;
        EXPECT_EQ(after[i].startNumber, c.after[i].startNumber) << "region " << i + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(HostRefusal,
                         ShorteningRefused,
                         ::testing::ValuesIn(kShorteningRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HostRefusal, RefusedRestCutWritesNoOverlappingRest) {
    const int32_t before = callsBeforeFirstOf("FX_SaveEData", kRestTag);
    putRestAndNumbering();
    sim::failCall("FX_SaveEData", before + 1);
    EXPECT_EQ(invoke(kStartRarAveda, {8, 8}), 1);
    EXPECT_EQ(restsOfPart(), (std::map<int16_t, int16_t>{{4, 12}}));
}

} // namespace
} // namespace cmdtest
