// Start Rar Aveda outside the staff layout: the marks on the two measures at
// the boundary, the multimeasure rests and the measure-number regions.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "tests/commands/named_cases.h"
#include "tests/support/plugin_under_test.h"
#include "tests/support/score_records.h"
#include "simhost/simhost.h"

namespace cmdtest {
namespace {

// Two systems of twenty measures, so the tests can start a piece in the middle of a system and
// check that the measures around the boundary change and no others do.
class PieceMarks : public ::testing::Test {
protected:
    // The marks test calls this again for every row of its table, so it begins with a reset
    // instead of building on what the last row left. System ranges end one past their last
    // measure: {1, 21} and {21, 41} together cover measures 1 to 40.
    void SetUp() override {
        sim::reset();
        putMeasures(40);
        putSystems({{1, 21, 100}, {21, 41, 0}});
    }
};

struct MarkCase {
    uint32_t hostVersion;
    uint16_t startAux; // measure M, aux word, when it started clear
};

TEST_F(PieceMarks, MarksBothMeasuresAndShowsFullNamesOnlyOnHostsThatHaveThem) {
    // The host version decides bit 0x0800 of the expected aux word: the two lower versions get
    // 0x8000 alone, kHostVersion2012 and above get 0x8800. The 0x0030 stored below is gone in
    // every row.
    const MarkCase cases[] = {
        {0x0F000200, 0x8000},
        {kHostVersion2011, 0x8000},
        {kHostVersion2012, 0x8800},
        {0x11000000, 0x8800},
    };
    for (const MarkCase& c : cases) {
        SetUp();
        // Signature display state 2 is in the aux word; the command moves it to state 1.
        Bytes start = *sim::get(kMeasureTag, 2, 0);
        put16(start, 0x08, 0x0030);
        // A value the command has no business with. The expected record is a copy of this one with
        // two words replaced, so this word and all other bytes must come through unchanged.
        put16(start, 0x10, 0x1234);
        sim::put(kMeasureTag, 2, 0, start);
        Bytes previous = *sim::get(kMeasureTag, 1, 0);
        put16(previous, 0x0A, 0x8F3A); // barline 3 among other bits
        sim::put(kMeasureTag, 1, 0, previous);

        ASSERT_EQ(invoke(kStartRarAveda, {2, 2}, c.hostVersion), 1) << std::hex << c.hostVersion;

        Bytes expectedStart = start;
        put16(expectedStart, 0x08, c.startAux);
        put16(expectedStart, 0x0A, 0x8C00);
        EXPECT_EQ(*sim::get(kMeasureTag, 2, 0), expectedStart) << std::hex << c.hostVersion;
        Bytes expectedPrevious = previous;
        put16(expectedPrevious, 0x08, 0x4000);
        // From 0x8F3A to 0xAF5A the barline goes from 3 to 5 and bit 0x2000 is added; the
        // remaining bits, 0x8F0A, are kept. Writing a whole new word instead of merging would fail
        // here.
        put16(expectedPrevious, 0x0A, 0xAF5A);
        EXPECT_EQ(*sim::get(kMeasureTag, 1, 0), expectedPrevious) << std::hex << c.hostVersion;
        // Only measures 1 and 2 may be marked. Measure 21 begins the second system and still has
        // to stay clear.
        for (uint16_t m = 3; m <= 40; ++m) EXPECT_EQ(measureFlags(m)->me, 0) << m;
    }
}

// Without the measure before the start there is no previous piece to end:
// nothing is written, not even that measure.
TEST_F(PieceMarks, AMissingMeasureBeforeTheStartRefusesTheCommand) {
    sim::erase(kMeasureTag, 9, 0);
    const Snapshot before = snapshot();
    ASSERT_EQ(invoke(kStartRarAveda, {10, 10}), 0);
    EXPECT_EQ(snapshot(), before);
}

// A rest is written as its first measure and one past its last, so {4, 12} covers 4 to 11. The
// expected map goes from first measure to end, as restsOfPart() returns it.
struct RestCase {
    const char* name;
    std::vector<Rest> before;
    int16_t start;
    std::map<int16_t, int16_t> after;
};

const RestCase kRestCases[] = {
    {"RunsAcrossTheStart", {{4, 12}}, 9, {{4, 9}, {9, 12}}},
    {"EndsJustBeforeTheStart", {{4, 9}}, 9, {{4, 9}}},
    {"StartsAtTheStart", {{9, 14}}, 9, {{9, 14}}},
    {"OnlyTheOneAcross", {{2, 6}, {8, 15}}, 10, {{2, 6}, {8, 10}, {10, 15}}},
    {"AtTheFirstMeasure", {{1, 30}}, 25, {{1, 25}, {25, 30}}},
    {"EndBeforeStart", {{8, 5}}, 6, {{8, 5}}},
    // Every rest across the start is cut; the second half of the first one
    // cut takes the start, and no rest stored there is ever overwritten.
    {"EveryOneOfOverlappingRests", {{3, 12}, {5, 14}}, 9, {{3, 9}, {5, 9}, {9, 12}}},
    {"OverlappingAcrossTheStart", {{1, 5}, {2, 6}}, 3, {{1, 3}, {2, 3}, {3, 5}}},
    {"OverlappingOneFromTheStart", {{1, 5}, {2, 6}}, 2, {{1, 2}, {2, 6}}},
};

class RestSplit : public ::testing::TestWithParam<RestCase> {};

TEST_P(RestSplit, CutsTheRestAcrossTheStartAndNoOther) {
    const RestCase& c = GetParam();
    sim::reset();
    putMeasures(40);
    putSystems({{1, 41, 0}});
    for (const Rest& rest : c.before) putRest(rest);

    ASSERT_EQ(invoke(kStartRarAveda, {c.start, c.start}), 1);

    EXPECT_EQ(restsOfPart(), c.after);
    // Both halves carry every other byte of the rest that was cut, the first
    // one across the start, unless a rest began at the start already.
    const bool restAtStart = std::any_of(
        c.before.begin(), c.before.end(), [&](const Rest& rest) { return rest.first == c.start; });
    for (const Rest& rest : c.before) {
        if (restAtStart) break;
        if (rest.first < c.start && c.start < rest.end) {
            const Bytes original = restRecord(rest.end, static_cast<uint8_t>(0x10 + rest.first));
            Bytes firstHalf = original;
            put16(firstHalf, 0x02, static_cast<uint16_t>(c.start));
            EXPECT_EQ(*sim::get(kRestTag, static_cast<uint16_t>(rest.first), 0), firstHalf);
            EXPECT_EQ(*sim::get(kRestTag, static_cast<uint16_t>(c.start), 0), original);
            break;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(StartRarAveda,
                         RestSplit,
                         ::testing::ValuesIn(kRestCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The flag lives in word 0x08 of 'ot83'. The preferences it belongs to are
// served from a run of 'ot25' records, which loads whatever of the run is stored.
struct PrefsCase {
    const char* name;
    bool prefsStored;
    // nullopt stores no flag record at all, which differs from a stored word of 0; both let the
    // rests be cut.
    std::optional<uint16_t> flagWord;
    bool restsCut;
};

// Rests stay whole only when the preferences are stored and the flag word is not zero. 0x0100
// shows that the whole word counts, not just its low bit, and the last row that a flag without
// stored preferences is ignored.
const PrefsCase kPrefsCases[] = {
    {"FlagSet", true, 1, false},
    {"AnyNonZeroFlag", true, 0x0100, false},
    {"FlagClear", true, 0, true},
    {"NoFlagRecord", true, std::nullopt, true},
    {"FlagWithoutStoredPreferences", false, 1, false},
};

class RestPrefs : public ::testing::TestWithParam<PrefsCase> {};

// Preferences and flag are stored once, while the score is current, yet they must decide for part
// 1 as well. Its rest {2, 16} differs from the score's {4, 12}, so a mix-up between the parts
// would show.
TEST_P(RestPrefs, DecideWhetherRestsAreCut) {
    const PrefsCase& c = GetParam();
    sim::reset();
    putMeasures(20);
    putSystems({{1, 21, 0}});
    if (c.prefsStored) putRestPrefs();
    if (c.flagWord) putRestFlag(*c.flagWord);
    putRest({4, 12});
    sim::addPart(1);
    sim::setCurrentPart(1);
    putSystems({{1, 21, 0}});
    putRest({2, 16});
    sim::setCurrentPart(0);

    ASSERT_EQ(invoke(kStartRarAveda, {9, 9}), 1);

    using Rests = std::map<int16_t, int16_t>;
    EXPECT_EQ(restsOfPart(), c.restsCut ? (Rests{{4, 9}, {9, 12}}) : (Rests{{4, 12}}));
    // restsOfPart() reads the current part, so the switch has to come before the second check.
    sim::setCurrentPart(1);
    EXPECT_EQ(restsOfPart(), c.restsCut ? (Rests{{2, 9}, {9, 16}}) : (Rests{{2, 16}}));
    // Everything else happens either way.
    EXPECT_EQ(sim::keys(kSystemTag).size(), 2u);
    EXPECT_EQ(measureFlags(9)->me, 0x8C00);
}

INSTANTIATE_TEST_SUITE_P(StartRarAveda,
                         RestPrefs,
                         ::testing::ValuesIn(kPrefsCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct NumberingCase {
    const char* name;
    std::vector<NumberRegion> before;
    int16_t start;
    std::vector<NumberRegion> after; // in item order: the new regions come last
};

const NumberingCase kNumberingCases[] = {
    {"RegionAcrossTheStart", {{1, 40, 1}}, 17, {{1, 16, 1}, {17, 40, 1}}},
    // A region that already begins at the start keeps its measures; it only
    // numbers them from 1.
    {"RegionFromTheStart", {{17, 40, 1}}, 17, {{17, 40, 1}}},
    {"RegionFromTheStartNumberedOtherwise",
     {{1, 16, 1}, {17, 40, 5}},
     17,
     {{1, 16, 1}, {17, 40, 1}}},
    {"RegionBeforeTheStart", {{1, 16, 5}}, 17, {{1, 16, 5}}},
    {"TwoRegionsContainingTheStart",
     {{1, 30, 1}, {10, 40, 3}},
     17,
     {{1, 16, 1}, {10, 16, 3}, {17, 30, 1}, {17, 40, 1}}},
    {"CountingFromAnotherNumber", {{5, 40, 101}}, 12, {{5, 11, 101}, {12, 40, 1}}},
};

class NumberingSplit : public ::testing::TestWithParam<NumberingCase> {};

TEST_P(NumberingSplit, StartsNumberingAgainAtOne) {
    const NumberingCase& c = GetParam();
    sim::reset();
    putMeasures(40);
    putSystems({{1, 41, 0}});
    for (const NumberRegion& region : c.before) putNumberRegion(region);

    ASSERT_EQ(invoke(kStartRarAveda, {c.start, c.start}), 1);

    EXPECT_EQ(numberRegions(), c.after);
}

INSTANTIATE_TEST_SUITE_P(StartRarAveda,
                         NumberingSplit,
                         ::testing::ValuesIn(kNumberingCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The new region is a copy: every byte but its start measure and start number.
TEST(StartRarAvedaNumbering, NewRegionKeepsEveryOtherByte) {
    sim::reset();
    putMeasures(40);
    putSystems({{1, 41, 0}});
    putNumberRegion({1, 40, 1});
    const Bytes original = *sim::get(kNumberRegionTag, 1, 0);

    // Only the first measure of the selection sets the boundary: the new region runs on to measure
    // 40, not to 20.
    ASSERT_EQ(invoke(kStartRarAveda, {17, 20}), 1);

    Bytes shortened = original;
    put16(shortened, 0x86, 17); // last measure 16
    EXPECT_EQ(*sim::get(kNumberRegionTag, 1, 0), shortened);
    Bytes copy = original;
    put16(copy, 0x84, 17);
    put16(copy, 0x8C, 0); // start number 1
    EXPECT_EQ(*sim::get(kNumberRegionTag, 2, 0), copy);
}

// Hosts before 0x0F000000 keep regions in their older, 88-byte layout.
TEST(StartRarAvedaNumbering, OlderHostsSplitRegionsOfTheOlderLayout) {
    sim::reset();
    putMeasures(40);
    putSystems({{1, 41, 0}});
    // The pattern gives the remaining bytes recognisable values, so a copy that lost any of them
    // would differ.
    Bytes legacy = patterned(88, 0x21);
    put16(legacy, 0x06, 1);  // start measure
    put16(legacy, 0x08, 41); // last measure 40
    put16(legacy, 0x10, 0);  // start number 1
    sim::put(kNumberRegionTag, 1, 0, legacy);

    ASSERT_EQ(invoke(kStartRarAveda, {17, 17}, 0x0E000000), 1);

    Bytes shortened = legacy;
    put16(shortened, 0x08, 17);
    EXPECT_EQ(*sim::get(kNumberRegionTag, 1, 0), shortened);
    // The start number word is already 0, so the start measure is the one word in which the copy
    // differs from the original.
    Bytes copy = legacy;
    put16(copy, 0x06, 17);
    EXPECT_EQ(*sim::get(kNumberRegionTag, 2, 0), copy);
}

// The first run leaves a system, a rest and a number region beginning at the
// start, so running it again finds everything done: no region is emptied
// and no record changes.
TEST(StartRarAvedaNumbering, SecondRunChangesNothing) {
    sim::reset();
    putMeasures(40);
    putSystems({{1, 41, 0}});
    putRest({10, 30});
    putNumberRegion({1, 40, 1});
    ASSERT_EQ(invoke(kStartRarAveda, {17, 17}), 1);
    const Snapshot afterFirst = snapshot();
    for (int run = 2; run <= 4; ++run) {
        ASSERT_EQ(invoke(kStartRarAveda, {17, 17}), 1) << run;
        EXPECT_EQ(snapshot(), afterFirst) << run;
    }
    EXPECT_EQ((std::map<int16_t, int16_t>{{10, 17}, {17, 30}}), restsOfPart());
    EXPECT_EQ(numberRegions().size(), 2u);
}

// Measures numbered 1 2 1 2 (two regions, the second from the start): the
// region from the start stays as it is, run after run.
TEST(StartRarAvedaNumbering, ARegionFromTheStartIsNeverEmptied) {
    sim::reset();
    putMeasures(4);
    putSystems({{1, 5, 0}});
    putNumberRegion({1, 2, 1});
    putNumberRegion({3, 4, 1});
    const Bytes second = *sim::get(kNumberRegionTag, 2, 0);
    for (int run = 1; run <= 4; ++run) {
        ASSERT_EQ(invoke(kStartRarAveda, {3, 3}), 1) << run;
        EXPECT_EQ(numberRegions().size(), 2u) << run;
        EXPECT_EQ(*sim::get(kNumberRegionTag, 2, 0), second) << run;
    }
}

// The numbers shown at measures 1 ... count, as the regions give them: the
// prefix, the number, the suffix; "-" where no region holds the measure.
std::vector<std::string> shownNumbers(int16_t count) {
    std::vector<std::string> shown;
    for (int16_t measure = 1; measure <= count; ++measure) {
        std::string text = "-";
        for (const sim::Key& key : sim::keys(kNumberRegionTag)) {
            const Bytes record = *sim::get(kNumberRegionTag, key.w0, key.w1, key.w2);
            const int16_t first = i16(record, 0x84);
            if (measure < first || measure >= i16(record, 0x86)) continue;
            const auto text24 = [&](size_t at) {
                std::string field(record.begin() + at, record.begin() + at + 24);
                return field.substr(0, field.find('\0'));
            };
            text = text24(0x8E) + std::to_string(i16(record, 0x8C) + 1 + (measure - first)) +
                   text24(0xA6);
            break;
        }
        shown.push_back(text);
    }
    return shown;
}

struct ContinuedNumbering {
    const char* name;
    std::vector<NumberRegion> before;
    int16_t start;
    std::vector<std::string> shown;
};

// Regions after the start that only went on counting from the one split
// there move with the new piece, up to the first that restarts or jumps.
const ContinuedNumbering kContinuedNumberings[] = {
    {"TwoRegionsForTheirFormatting",
     {{1, 4, 1, 10, "", ""}, {5, 9, 5, 10, "", ""}},
     3,
     {"1", "2", "1", "2", "3", "4", "5", "6", "7"}},
    {"ARepeatedNumberWithASuffix",
     {{1, 4, 1, 10, "", ""}, {5, 5, 4, 10, "", "a"}, {6, 9, 5, 10, "", ""}},
     3,
     {"1", "2", "1", "2", "2a", "3", "4", "5", "6"}},
    {"AnUncountedMeasure",
     {{1, 4, 1, 10, "", ""}, {5, 5, 1, 10, "X", ""}, {6, 9, 5, 10, "", ""}},
     3,
     {"1", "2", "1", "2", "X1", "3", "4", "5", "6"}},
    {"AThirdPieceKeepsItsNumbers",
     {{1, 4, 1, 10, "", ""}, {5, 6, 5, 10, "", ""}, {7, 9, 1, 10, "", ""}},
     3,
     {"1", "2", "1", "2", "3", "4", "1", "2", "3"}},
    {"AJumpStaysWhereItIs",
     {{1, 4, 1, 10, "", ""}, {5, 9, 20, 10, "", ""}},
     3,
     {"1", "2", "1", "2", "20", "21", "22", "23", "24"}},
    {"AGapEndsTheRun",
     {{1, 4, 1, 10, "", ""}, {6, 9, 6, 10, "", ""}},
     3,
     {"1", "2", "1", "2", "-", "6", "7", "8", "9"}},
};

class ContinuedNumberingMoves : public ::testing::TestWithParam<ContinuedNumbering> {};

TEST_P(ContinuedNumberingMoves, WithTheNewPiece) {
    const ContinuedNumbering& c = GetParam();
    sim::reset();
    putMeasures(9);
    putSystems({{1, 10, 0}});
    for (const NumberRegion& region : c.before) putNumberRegion(region);
    ASSERT_EQ(invoke(kStartRarAveda, {c.start, c.start}), 1);
    EXPECT_EQ(shownNumbers(9), c.shown);
}

INSTANTIATE_TEST_SUITE_P(StartRarAveda,
                         ContinuedNumberingMoves,
                         ::testing::ValuesIn(kContinuedNumberings),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace cmdtest
